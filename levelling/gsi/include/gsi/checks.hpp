#pragma once
// The checks of a GSI file's levelling lines before they are adjusted: the
// instrument's own words against what the readings give, and the field
// checks against the user's tolerances.  Each finding is a warning, not an
// error: the adjustment and its tau test decide what to remove.

#include "gsi/lines.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace gsi {

enum class finding_kind {
    running_height,      // the 83 words do not follow the station's readings
    station_word,        // 571 does not agree with the station's readings
    running_distance,    // 573 or 574 do not follow the station's distances
    closure,             // 516 or 517 differ from the line's dh, or 290 from its stations
    missing_blocks,      // block numbers missing inside a line: a station removed from the file
    station_difference,  // a station's difference exceeds its tolerance
    forward_back,        // a line and its return differ by more than k sqrt(L)
    closed_line,         // a line run back to its start misses it by more than k sqrt(L)
};

struct finding {
    finding_kind kind;
    std::vector<std::size_t> lines;  // the levelling lines concerned, by number
    std::string message;             // names the lines, their benchmarks and blocks
};

// Where the file disagrees with itself.  The instrument writes its words
// rounded to their last digit and may compute from readings it holds to
// more digits than it writes; the bounds of each comparison are argued
// where it is made (instrument_checks.cpp), so that a file that agrees with
// itself raises nothing.
std::vector<finding> instrument_checks(const std::vector<level_line>& lines);

struct field_tolerances {
    double station_mm = 0.3;  // |(B1 - F1) - (B2 - F2)| of one station
    double section_mm = 4.0;  // mm per square root of km: |dh(a to b) + dh(b to a)| <= k sqrt(L)
};

// The stations and the pairs of lines run both ways that exceed their
// tolerances.
std::vector<finding> field_checks(const std::vector<level_line>& lines, const field_tolerances& tolerances);

}  // namespace gsi
