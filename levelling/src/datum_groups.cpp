// Approximate heights carried along the observations from the fixed points
// and from the datum points, the groups of points that no fixed height
// reaches, and the datum defect they make explained.
//
// A levelling network measures height differences only: adding the same
// amount to the height of every point of a group joined by observations
// changes no measured difference.  A fixed height in the group takes that
// freedom away; without one, each group leaves one height offset
// undetermined, and the datum defect is the number of such groups.

#include "prepared_network.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

namespace levelling::detail {

namespace {

// The points in use: those of at least one active observation.
std::vector<char> in_use(const prepared_network& net, const std::vector<char>& active)
{
    std::vector<char> used(net.names.size(), 0);
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] != 0) {
            used[net.from[i]] = 1;
            used[net.to[i]] = 1;
        }
    }
    return used;
}

// Breadth first from the queued points along the active observations,
// each point reached once: its height carried, its number appended to
// reached in order.
void carry(const prepared_network& net, const std::vector<char>& active, std::deque<std::size_t>& queue,
           std::vector<char>& seen, std::vector<double>& height, std::vector<std::size_t>& reached)
{
    const std::vector<height_difference>& observations = net.source->observations;
    while (!queue.empty()) {
        const std::size_t k = queue.front();
        queue.pop_front();
        reached.push_back(k);
        for (std::size_t at = net.first[k]; at < net.first[k + 1]; ++at) {
            const std::size_t i = net.at_point[at];
            const bool forward = net.from[i] == k;
            const std::size_t other = forward ? net.to[i] : net.from[i];
            if (active[i] == 0 || seen[other] != 0) {
                continue;
            }
            seen[other] = 1;
            height[other] = height[k] + (forward ? observations[i].dh : -observations[i].dh);
            queue.push_back(other);
        }
    }
}

std::vector<std::string> names_of(const prepared_network& net, const std::vector<std::size_t>& points)
{
    std::vector<std::string> names;
    names.reserve(points.size());
    for (const std::size_t k : points) {
        names.push_back(net.names[k]);
    }
    return names;
}

}  // namespace

reached_heights approximate_heights(const prepared_network& net, const std::vector<char>& active)
{
    reached_heights reached;
    reached.height.assign(net.names.size(), 0.0);
    std::vector<char> seen(net.names.size(), 0);
    std::deque<std::size_t> queue;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (net.fixed[k]) {
            reached.height[k] = *net.fixed[k];
            seen[k] = 1;
            queue.push_back(k);
        }
    }
    std::vector<std::size_t> from_fixed;
    carry(net, active, queue, seen, reached.height, from_fixed);
    const std::vector<char> used = in_use(net, active);
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (seen[k] != 0 || used[k] == 0) {
            continue;
        }
        // The group of k, found first without heights, then carried from
        // its datum point.
        std::vector<std::size_t> group;
        std::vector<double> ignored(net.names.size(), 0.0);
        std::vector<char> grouped = seen;
        grouped[k] = 1;
        queue.push_back(k);
        carry(net, active, queue, grouped, ignored, group);
        std::sort(group.begin(), group.end());
        const auto first_datum = std::find_if(group.begin(), group.end(), [&](std::size_t p) {
            return net.datum[p] != 0 && net.datum_height[p].has_value();
        });
        const auto any_datum =
            std::find_if(group.begin(), group.end(), [&](std::size_t p) { return net.datum[p] != 0; });
        if (any_datum == group.end()) {
            for (const std::size_t p : group) {
                seen[p] = 1;
            }
            reached.unreached.insert(reached.unreached.end(), group.begin(), group.end());
            reached.unfixed_groups.push_back(std::move(group));
            continue;
        }
        const std::size_t start = first_datum != group.end() ? *first_datum : *any_datum;
        reached.height[start] = net.datum_height[start].value_or(0.0);
        seen[start] = 1;
        queue.push_back(start);
        std::vector<std::size_t> carried;
        carry(net, active, queue, seen, reached.height, carried);
        for (const std::size_t p : group) {
            reached.height[p] = net.datum_height[p].value_or(reached.height[p]);
        }
        reached.free_groups.push_back(std::move(group));
    }
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (seen[k] == 0) {
            reached.unreached.push_back(k);
        }
    }
    std::sort(reached.unreached.begin(), reached.unreached.end());
    return reached;
}

std::string group_list(const prepared_network& net, const std::vector<std::vector<std::size_t>>& groups)
{
    std::string list;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        list += textio::tr_format("{}group {}: {}", g == 0 ? "" : "; ", g + 1, point_list(names_of(net, groups[g])));
    }
    return list;
}

std::string defect_explanation(const prepared_network& net, const std::vector<std::vector<std::size_t>>& groups)
{
    return textio::tr_format(
        "The network has a datum defect of {}: height differences tell how much higher one point lies than "
        "another, never how high a point lies, so the heights of each group below could all be raised by the "
        "same amount without changing any measured difference ({}).",
        groups.size(), group_list(net, groups));
}

input_error unconnected_error(const prepared_network& net, const std::vector<std::size_t>& unreached,
                              const std::vector<std::vector<std::size_t>>& groups)
{
    std::vector<std::string> names = names_of(net, unreached);
    const bool none_fixed = std::none_of(net.fixed.begin(), net.fixed.end(),
                                         [](const std::optional<double>& height) { return height.has_value(); });
    std::string message = textio::tr_format(
        "{}{} {} no connection to a fixed height: {}", none_fixed ? textio::tr("no height is fixed; ") : "",
        names.size(), names.size() == 1 ? textio::tr("point has") : textio::tr("points have"), point_list(names));
    if (net.has_datum) {
        message += ". " + textio::tr_format("The datum cannot fix the defect: no datum point lies in {} {}",
                                            groups.size() == 1 ? textio::tr("this group") : textio::tr("these groups"),
                                            "(" + group_list(net, groups) + ")");
        return input_error(problem::bad_datum, message, std::move(names));
    }
    if (!groups.empty()) {
        message += ". " + defect_explanation(net, groups) + ' ' +
                   textio::tr("Fix one height in each group, or give a datum (a free network) that chooses the "
                              "heights whose corrections are kept least.");
    }
    return input_error(problem::unconnected_points, message, std::move(names));
}

}  // namespace levelling::detail
