// The typed input errors of the levelling library.

#include "levelling/input_error.hpp"

#include <utility>

namespace levelling {

input_error::input_error(problem kind, const std::string& message, std::vector<std::string> points)
    : textio::input_error(message), kind_(kind), points_(std::move(points))
{}

}  // namespace levelling
