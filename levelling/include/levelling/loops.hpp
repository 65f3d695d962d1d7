#pragma once
// The misclosures of a levelling network before any adjustment: a basis of
// its independent loops (the cycles that one spanning tree and each
// observation outside it make) and its lines from one fixed height to
// another, each against the tolerance k sqrt(L) of the field work.
//
// Conventions.  A loop's misclosure is the sum of the measured height
// differences around it, each taken with the sign of the direction the loop
// runs through it; a line's is H(start) + the sum along it - H(end).  Both
// are 0 for error-free measurements.  L is the loop's length in km, the sum
// of its observations' distances; the tolerance is k sqrt(L) mm with k in
// mm per square root of km.

#include "levelling/network.hpp"
#include "textio/output_format.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace levelling {

struct loop_step {
    std::size_t observation = 0;  // its place in network::observations
    bool forward = true;          // the loop runs from its "from" to its "to"
};

struct loop_misclosure {
    bool line = false;                // a line between two fixed heights, not a closed loop
    std::vector<std::string> points;  // in the order run; a loop repeats its first point at the end
    std::vector<loop_step> steps;
    double misclosure = 0;            // metres
    std::optional<double> length;     // km, when every observation of it has a distance
    std::optional<double> tolerance;  // metres, k sqrt(L), when k and the length are known
    bool within() const { return !tolerance || std::abs(misclosure) <= *tolerance; }
};

struct loop_check {
    std::vector<loop_misclosure> loops;  // the closed loops first, then the lines
    std::size_t points = 0;
    std::optional<double> k;  // mm per square root of km
};

// The loops and lines of the network.  With k, every observation needs its
// distance: throws input_error (bad_distance) naming the first without one,
// and (bad_setting) for k not greater than 0.  Throws what the network's
// checks throw for a conflicting or unused fixed height.
loop_check loop_misclosures(const network& net, std::optional<double> k);

// The loops written out.  text and markdown: one row per loop or line (its
// points, observations, length in km, misclosure and tolerance in mm with
// digits decimals, and "yes", "NO" or "-" for within the tolerance) and a
// summary; csv: the same rows in metres with 17 significant digits; json:
// everything.  LaTeX is written as text.
std::string render_loops(const network& net, const loop_check& check, textio::output_format format, int digits);

}  // namespace levelling
