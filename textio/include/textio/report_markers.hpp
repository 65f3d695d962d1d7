#pragma once
// The marks every report of the tool shares: "-" for a value the course does
// not compute, "?" after a value that is the bisection's rather than the
// proven stop of the step-by-step search, and the note that explains "?".

#include "textio/translation.hpp"

namespace textio {

// A cell without a value ("--" in LaTeX, null in JSON).
inline constexpr const char* no_value_marker = "-";
// After a value whose search stop is not proven.
inline constexpr const char* unproven_marker = "?";
// Under a table or report holding an unproven value, and on standard error;
// looked up with tr.
inline constexpr const char* unproven_note =
    tr_noop("the bisection's value, not the proven stop of the step-by-step search");

}  // namespace textio
