#pragma once
// An input error typed by a kind of network's own problems, with the points
// concerned; each is an input_error, so the tool reports it with its usage
// status like any other bad input.

#include "textio/input_error.hpp"

#include <string>
#include <utility>
#include <vector>

namespace textio {

template <typename Problem>
class typed_input_error : public input_error {
public:
    using problem_type = Problem;

    typed_input_error(Problem kind, const std::string& message, std::vector<std::string> points = {})
        : input_error(message), kind_(kind), points_(std::move(points))
    {}

    Problem kind() const noexcept { return kind_; }
    // The points the message is about (all of them, where the message names
    // only the first few).
    const std::vector<std::string>& points() const noexcept { return points_; }

private:
    Problem kind_;
    std::vector<std::string> points_;
};

}  // namespace textio
