#pragma once
// The adjustment of a plane network written out, with its data snooping when
// there was one.
//
// text:     the steps of the iteration, the points (coordinates, sx, sy, and
//           how approximate coordinates were computed), their standard and
//           confidence ellipses, the relative ellipses when asked for, the
//           orientations, the observations largest tau first ("*" marks
//           those above the critical tau; "-" the tau and MDB of an
//           uncontrolled one), the snooping rounds and a summary.  Values in
//           the unit each was written in (a sexagesimal angle as it was
//           written); v, sigma and MDB in mm, cc or arc seconds; digits
//           decimals for those and for statistics.
// markdown: the same in sections with pipe tables.
// csv:      the observations, one line each in tau order, in metres and
//           radians with 17 significant digits; the other tables by their
//           own functions.
// json:     everything, numbers with 17 significant digits, in metres and
//           radians.

#include "plane/adjustment.hpp"
#include "plane/network.hpp"
#include "textio/output_format.hpp"

#include <string>

namespace plane {

// snooping: nullptr for an adjustment without data snooping.
std::string render_report(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping,
                          textio::output_format format, int digits);

// point,x,y,sx,sy,sxy,fixed,a,b,azimuth,a_confidence,b_confidence,computed
std::string render_points_csv(const adjustment& adjusted);
// set,orientation,sigma (radians)
std::string render_orientations_csv(const adjustment& adjusted);
// from,to,a,b,azimuth,a_confidence,b_confidence,sigma_distance,sigma_azimuth
std::string render_relative_csv(const adjustment& adjusted);
// round,removed,line,tau,critical_tau,critical_tau_proven,n,r,sigma0_hat
std::string render_snooping_csv(const network& net, const engine::snooping_record& snooping);
// quantity,value
std::string render_summary_csv(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping);

}  // namespace plane
