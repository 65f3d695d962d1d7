#pragma once
// One adjustment of a prepared network over a chosen set of its
// observations, for adjust() and for each round of data snooping.

#include "levelling/adjustment.hpp"
#include "prepared_network.hpp"

#include <vector>

namespace levelling::detail {

// active[i] != 0 for the observations in use.  Throws input_error
// (unconnected_points, no_redundancy, out_of_range) and internal_error.
adjustment adjust_active(const prepared_network& net, const std::vector<char>& active,
                         const adjustment_settings& settings);

// Throws internal_error when the redundancy numbers do not add up to r
// within the tolerance.
void check_redundancy_sum(const redundancy_check& check, std::int64_t degrees_of_freedom);

}  // namespace levelling::detail
