// The loops of a levelling network from one spanning forest: each
// observation outside the forest closes exactly one cycle with the forest's
// paths, and these cycles are independent (a fundamental cycle basis;
// Deo 1974, Graph theory with applications to engineering and computer
// science, section 4.3).  The fixed heights hang from one extra node, the
// datum, by edges that carry their heights: a cycle through it is a line
// from one fixed height to another.

#include "levelling/loops.hpp"

#include "prepared_network.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <deque>

namespace levelling {

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// The spanning forest over the points and the datum node (number
// names.size()), found breadth first from the datum and then from each
// point not yet reached, in order of first use.
struct spanning_forest {
    std::vector<std::size_t> parent;       // per node: the node above it, or none for a root
    std::vector<std::size_t> parent_edge;  // per node: the observation to its parent, or none (the datum's edges)
    std::vector<std::size_t> depth;
    std::vector<char> in_tree;  // per observation
};

spanning_forest forest_of(const detail::prepared_network& net)
{
    const std::size_t points = net.names.size();
    const std::size_t datum = points;
    spanning_forest forest;
    forest.parent.assign(points + 1, none);
    forest.parent_edge.assign(points + 1, none);
    forest.depth.assign(points + 1, 0);
    forest.in_tree.assign(net.from.size(), 0);
    std::vector<char> seen(points + 1, 0);
    std::deque<std::size_t> queue;
    const auto reach = [&](std::size_t node, std::size_t parent, std::size_t edge) {
        seen[node] = 1;
        forest.parent[node] = parent;
        forest.parent_edge[node] = edge;
        forest.depth[node] = parent == none ? 0 : forest.depth[parent] + 1;
        if (edge != none) {
            forest.in_tree[edge] = 1;
        }
        queue.push_back(node);
    };
    const auto spread = [&] {
        while (!queue.empty()) {
            const std::size_t k = queue.front();
            queue.pop_front();
            if (k == datum) {
                continue;
            }
            for (std::size_t at = net.first[k]; at < net.first[k + 1]; ++at) {
                const std::size_t i = net.at_point[at];
                const std::size_t other = net.from[i] == k ? net.to[i] : net.from[i];
                if (seen[other] == 0) {
                    reach(other, k, i);
                }
            }
        }
    };
    reach(datum, none, none);
    for (std::size_t k = 0; k < points; ++k) {
        if (net.fixed[k]) {
            reach(k, datum, none);
        }
    }
    spread();
    for (std::size_t k = 0; k < points; ++k) {
        if (seen[k] == 0) {
            reach(k, none, none);
            spread();
        }
    }
    return forest;
}

// The cycle that observation i closes: from its start along it to its end,
// then up the forest from there and down to its start again, as nodes.
std::vector<std::size_t> cycle_nodes(const detail::prepared_network& net, const spanning_forest& forest, std::size_t i)
{
    std::size_t up = net.to[i];
    std::size_t down = net.from[i];
    std::vector<std::size_t> rising{up};
    std::vector<std::size_t> falling{down};
    while (up != down) {
        if (forest.depth[up] >= forest.depth[down]) {
            up = forest.parent[up];
            rising.push_back(up);
        } else {
            down = forest.parent[down];
            falling.push_back(down);
        }
    }
    falling.pop_back();  // the meeting node is the last one rising
    std::vector<std::size_t> nodes{net.from[i]};
    nodes.insert(nodes.end(), rising.begin(), rising.end());
    nodes.insert(nodes.end(), falling.rbegin(), falling.rend());
    return nodes;  // closed: the last node is the start again
}

// The observation between two neighbours of the forest, in the direction run.
loop_step step_between(const detail::prepared_network& net, const spanning_forest& forest, std::size_t a, std::size_t b)
{
    const std::size_t edge = forest.parent[a] == b ? forest.parent_edge[a] : forest.parent_edge[b];
    return {edge, net.from[edge] == a};
}

loop_misclosure loop_of(const detail::prepared_network& net, const spanning_forest& forest, std::size_t i)
{
    std::vector<std::size_t> nodes = cycle_nodes(net, forest, i);
    const std::size_t datum = net.names.size();
    nodes.pop_back();
    const auto at_datum = std::find(nodes.begin(), nodes.end(), datum);
    loop_misclosure loop;
    loop.line = at_datum != nodes.end();
    if (loop.line) {
        // Start just after the datum and end just before it.
        std::rotate(nodes.begin(), at_datum + 1, nodes.end());
        nodes.pop_back();
    } else {
        nodes.push_back(nodes.front());
    }
    bool closed = false;  // observation i taken: a pair it joins again is a tree step
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        const std::size_t a = nodes[k];
        const std::size_t b = nodes[k + 1];
        const bool closing = (net.from[i] == a && net.to[i] == b) || (net.from[i] == b && net.to[i] == a);
        loop.steps.push_back(closing && !closed ? loop_step{i, net.from[i] == a} : step_between(net, forest, a, b));
        closed = closed || closing;
    }
    const std::vector<height_difference>& observations = net.source->observations;
    double length = 0;
    bool lengths = true;
    for (const loop_step& step : loop.steps) {
        const height_difference& observation = observations[step.observation];
        loop.misclosure += step.forward ? observation.dh : -observation.dh;
        lengths = lengths && observation.distance.has_value();
        length += observation.distance.value_or(0.0);
    }
    if (loop.line) {
        loop.misclosure += *net.fixed[nodes.front()] - *net.fixed[nodes.back()];
    }
    if (lengths) {
        loop.length = length;
    }
    for (const std::size_t k : nodes) {
        loop.points.push_back(net.names[k]);
    }
    return loop;
}

void check_distances(const network& net)
{
    for (const height_difference& observation : net.observations) {
        if (!observation.distance) {
            throw input_error(problem::bad_distance,
                              textio::tr_format("{} has no distance: the tolerance k sqrt(L) needs the length of "
                                                "every line (a column \"distance\", km)",
                                                detail::observation_label(observation)));
        }
    }
}

}  // namespace

loop_check loop_misclosures(const network& net, std::optional<double> k)
{
    if (k && !(*k > 0.0 && std::isfinite(*k))) {
        throw input_error(problem::bad_setting,
                          textio::tr_format("loop tolerance: must be a number greater than 0 (mm per square root "
                                            "of km), not {}",
                                            *k));
    }
    if (k) {
        check_distances(net);
    }
    const detail::prepared_network prepared = detail::prepare(net, adjustment_settings{});
    const spanning_forest forest = forest_of(prepared);
    loop_check check;
    check.k = k;
    check.points = prepared.names.size();
    std::vector<loop_misclosure> lines;
    for (std::size_t i = 0; i < prepared.from.size(); ++i) {
        if (forest.in_tree[i] != 0) {
            continue;
        }
        loop_misclosure loop = loop_of(prepared, forest, i);
        if (loop.length && k) {
            loop.tolerance = *k * 1e-3 * std::sqrt(*loop.length);
        }
        (loop.line ? lines : check.loops).push_back(std::move(loop));
    }
    check.loops.insert(check.loops.end(), lines.begin(), lines.end());
    return check;
}

}  // namespace levelling
