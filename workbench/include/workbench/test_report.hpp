#pragma once
// The tau test written out: every observation, largest statistic first,
// marked where it exceeds the critical value; then the critical value and
// a one-line summary.
//
// text: aligned columns, "*" marks a gross error.
// csv:  name,v,sigma_v,tau,critical_tau,gross_error (true or false).
// json: an object with the settings, the critical value and the observations.
// Markdown and LaTeX are not offered for the test; they are written as text.

#include "textio/output_format.hpp"
#include "workbench/tau_test.hpp"

#include <string>

namespace workbench {

// The statistics and the critical value with digits decimals; the residuals
// and standard deviations as read.
std::string render_test_report(const tau_test_result& result, textio::output_format format, int digits);

// "1 of 12 observations exceeds the critical tau (*): P4", or
// "no observation exceeds the critical tau".
std::string test_summary(const tau_test_result& result);

}  // namespace workbench
