#pragma once
// A table of critical values written out.
//
// Without the exact values each level gives a grid, one row per n and one
// column per r; with them every cell gets a row of its own: alpha, n, r, the
// course's t and tau, the exact t and tau, and the difference of the two
// taus (course minus exact).  JSON always lists the cells one by one.
//
// A cell without a value shows "-" (r <= 1: the course computes nothing;
// "--" in LaTeX, null in JSON); a cell whose computation failed shows
// "error" (null and its report in JSON).  A value that is the bisection's,
// where the stop of the step-by-step search is not proven, is marked "?"
// and the table ends with a note saying so (not in CSV); in JSON its cell
// says "stop_proven": false.

#include "textio/output_format.hpp"
#include "textio/report_markers.hpp"
#include "textio/translation.hpp"
#include "workbench/critical_table.hpp"

#include <string>

namespace workbench {

inline constexpr const char* failed_marker = "error";

// Values with digits decimals (0 to max_digits).
std::string render_table(const critical_table& table, textio::output_format format, int digits);

}  // namespace workbench
