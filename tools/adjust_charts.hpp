#pragma once
// The pictures of a levelling adjustment as plain chart values for workbench_svg:
// the tau of every observation as bars, or the network drawn from the
// points' positions with each line coloured by its tau.

#include "levelling/adjustment.hpp"
#include "levelling/network.hpp"
#include "levelling/snooping.hpp"
#include "workbench_svg/chart_data.hpp"

#include <vector>

namespace tool {

// One bar per observation in network order, the critical tau as the
// threshold (labelled with digits decimals).  An uncontrolled observation
// has a bar of 0; one removed by data snooping (snooping may be nullptr)
// keeps the tau it was removed for and is flagged.
workbench_svg::bar_chart tau_chart(const levelling::network& net, const levelling::adjustment& adjusted,
                                   const levelling::snooping_record* snooping, int digits);

// Every point of the adjustment at its position, every observation a line
// between its points with its tau over the critical tau; the removed ones
// flagged as above.  Throws input_error (missing_position) for a point
// without a position.
workbench_svg::network_chart network_drawing(const levelling::network& net, const levelling::adjustment& adjusted,
                                             const levelling::snooping_record* snooping,
                                             const std::vector<levelling::point_position>& positions, int digits);

}  // namespace tool
