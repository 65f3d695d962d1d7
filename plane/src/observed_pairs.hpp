#pragma once
// The unknowns of a plane network's model by column, and the pairs of points
// its observations join, shared by the model and its results.

#include "prepared_network.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace plane::detail {

constexpr int not_unknown = -1;

struct unknown_columns {
    std::vector<int> point;  // per point: the column of its x (y follows), or not_unknown
    std::vector<int> set;    // per set: the column of its orientation, or not_unknown
    std::size_t count = 0;
};

// The points not fixed that an observation in use touches, in the points
// file's order, then the sets in use.
unknown_columns columns_in_use(const prepared_network& net, const std::vector<char>& active);

// Each pair of points that an observation in use joins (an angle joins its
// station to both its targets), once, in order of first use.
std::vector<std::pair<std::size_t, std::size_t>> observed_pairs(const prepared_network& net,
                                                                const std::vector<char>& active);

}  // namespace plane::detail
