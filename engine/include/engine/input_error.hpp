#pragma once
// A model the engine cannot adjust, by kind; and the failed check of the
// engine's own arithmetic.  Each input error is a textio::input_error, so
// a tool reports it with its usage status like any other bad input; a kind
// of network may say it again in its own words (levelling does).

#include "textio/input_error.hpp"

#include <stdexcept>
#include <string>

namespace engine {

enum class problem {
    bad_setting,    // alpha or sigma0 out of range
    no_redundancy,  // r = n - u <= 0: nothing to test
    out_of_range,   // numbers too large or too small to adjust in double precision
    not_finite,     // the results overflow: the model's numbers are too large
    datum_defect,   // the normal equations are singular and the model gives no datum, or one that does not fix it
    too_large,      // the factor of the normal equations would hold more entries than an index reaches
};

class input_error : public textio::input_error {
public:
    input_error(problem kind, const std::string& message) : textio::input_error(message), kind_(kind) {}

    problem kind() const noexcept { return kind_; }

private:
    problem kind_;
};

// A check of the adjustment's own arithmetic failed (the redundancy numbers
// do not add up to n - u): a fault of this program, not of the input.
class internal_error : public std::runtime_error {
public:
    explicit internal_error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
