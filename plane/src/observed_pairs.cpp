// The unknowns of a plane network's model and its observed pairs.

#include "observed_pairs.hpp"

#include <set>

namespace plane::detail {

unknown_columns columns_in_use(const prepared_network& net, const std::vector<char>& active)
{
    std::vector<char> used(net.names.size(), 0);
    std::vector<char> set_used(net.set_names.size(), 0);
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] != 0) {
            used[net.at[i]] = used[net.from[i]] = used[net.to[i]] = 1;
            if (net.set[i] < set_used.size()) {
                set_used[net.set[i]] = 1;
            }
        }
    }
    unknown_columns columns;
    columns.point.assign(net.names.size(), not_unknown);
    columns.set.assign(net.set_names.size(), not_unknown);
    int next = 0;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (used[k] != 0 && net.fixed[k] == 0) {
            columns.point[k] = next;
            next += 2;
        }
    }
    for (std::size_t k = 0; k < net.set_names.size(); ++k) {
        if (set_used[k] != 0) {
            columns.set[k] = next++;
        }
    }
    columns.count = static_cast<std::size_t>(next);
    return columns;
}

std::vector<std::pair<std::size_t, std::size_t>> observed_pairs(const prepared_network& net,
                                                                const std::vector<char>& active)
{
    std::set<std::pair<std::size_t, std::size_t>> seen;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const auto add = [&](std::size_t a, std::size_t b) {
        if (seen.insert({std::min(a, b), std::max(a, b)}).second) {
            pairs.emplace_back(a, b);
        }
    };
    const std::vector<observation>& observations = net.source->observations;
    for (std::size_t i = 0; i < observations.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        if (observations[i].kind == observation_kind::angle) {
            add(net.at[i], net.from[i]);
            add(net.at[i], net.to[i]);
        } else {
            add(net.from[i], net.to[i]);
        }
    }
    return pairs;
}

}  // namespace plane::detail
