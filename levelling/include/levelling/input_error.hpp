#pragma once
// A levelling network or file that cannot be adjusted as it stands, by kind,
// with the points concerned; and the failed check of the program's own
// arithmetic.  Each input error is a textio::input_error, so the tool
// reports it with its usage status like any other bad input.

#include "engine/input_error.hpp"
#include "textio/typed_input_error.hpp"

#include <string>
#include <vector>

namespace levelling {

enum class problem {
    unreadable_file,            // a folder, a file that cannot be opened or read, or one too large
    empty_file,                 // no header, or no line after it
    malformed_file,             // quotes, UTF-8, a missing or doubled column, a line of the wrong length
    not_a_number,               // a cell that should hold a number does not
    bad_sigma,                  // a standard deviation of 0 or less
    bad_distance,               // a distance of 0 or less
    bad_name,                   // an empty point or observation name, or one used twice
    same_point,                 // an observation from a point to itself
    conflicting_fixed_heights,  // one point fixed twice at different heights
    unused_fixed_point,         // a fixed point that no observation uses
    unconnected_points,         // points without a path to a fixed height
    no_redundancy,              // r = 0: nothing to test
    bad_setting,                // alpha, sigma0 or sigma_km out of range
    out_of_range,               // numbers too large or too small to adjust in double precision
    missing_position,           // a point of the network without a position for its drawing
    bad_datum,                  // a datum point not in the network or fixed, or a datum that cannot fix the defect
};

using input_error = textio::typed_input_error<problem>;

// A check of the adjustment's own arithmetic failed (the redundancy numbers
// do not add up to n - u): a fault of this program, not of the input.
using internal_error = engine::internal_error;

}  // namespace levelling
