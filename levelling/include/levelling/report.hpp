#pragma once
// The adjustment of a levelling network written out, with its data snooping
// when there was one.
//
// text:     a table of the heights, a table of the observations, largest tau
//           first ("*" marks those above the critical tau; an uncontrolled
//           observation shows "-" for tau and MDB), the snooping rounds and a
//           summary: n, unknowns, r, sigma0_hat, the global test, the
//           critical tau and the flagged observations.  Heights and height
//           differences in metres, v, sigma and MDB in millimetres; digits
//           decimals for millimetres and statistics, digits + 3 for metres.
// markdown: the same in sections with pipe tables.
// csv:      the observations, one line each in tau order, in metres with 17
//           significant digits; render_heights_csv gives the heights.
// json:     everything, numbers with 17 significant digits.
// LaTeX is not offered; it is written as text.

#include "levelling/adjustment.hpp"
#include "levelling/network.hpp"
#include "levelling/snooping.hpp"
#include "textio/output_format.hpp"

#include <string>

namespace levelling {

// snooping: nullptr for an adjustment without data snooping.
std::string render_report(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                          textio::output_format format, int digits);

// point,height,sigma,fixed: every point of the adjustment in metres.
std::string render_heights_csv(const adjustment& adjusted);

// "1 of 12 observations exceeds the critical tau (*): L7", or "no
// observation exceeds the critical tau", or why there is no critical tau.
std::string flagged_summary(const network& net, const adjustment& adjusted);

}  // namespace levelling
