#pragma once
// A plane network or file that cannot be adjusted as it stands, by kind, with
// the points concerned.  Each is a textio::input_error, so the tool reports
// it with its usage status like any other bad input.

#include "engine/input_error.hpp"
#include "textio/typed_input_error.hpp"

#include <string>
#include <utility>
#include <vector>

namespace plane {

enum class problem {
    unreadable_file,     // a folder, a file that cannot be opened or read, or one too large
    empty_file,          // no header, or no line after it
    malformed_file,      // quotes, UTF-8, a missing or doubled column, a line of the wrong length
    not_a_number,        // a cell that should hold a number does not
    bad_kind,            // an observation kind that is none of the four
    bad_unit,            // a unit that is not known, or one that does not fit the kind
    bad_angle,           // an angle written in a way that cannot be read (123°75')
    bad_sigma,           // a standard deviation of 0 or less
    bad_distance,        // a distance of 0 or less
    bad_name,            // an empty name, or an observation id used twice
    same_point,          // an observation whose points repeat
    lonely_direction,    // a direction set with one direction
    unknown_point,       // a point observed but missing from the points file
    conflicting_points,  // the same point twice with different coordinates or status
    no_coordinates,      // a point without coordinates that none of the observations give
    datum_defect,        // not enough fixed points or orientation: translation, rotation or scale
    bad_datum,           // a datum point not in the network or fixed, or a datum with nothing to fix
    not_converging,      // the iteration does not converge
    no_redundancy,       // r = 0: nothing to test
    bad_setting,         // alpha, sigma0 or the iterations out of range
    out_of_range,        // numbers too large or too small to adjust in double precision
};

using input_error = textio::typed_input_error<problem>;

using internal_error = engine::internal_error;

}  // namespace plane
