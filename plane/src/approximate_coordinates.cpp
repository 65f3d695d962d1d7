// Approximate coordinates of the points that have none, from the
// observations and the points already known: polar points, forward
// intersections of two bearings, and intersections of two arcs, the one of
// their two solutions chosen that fits a third observation best.

#include "plane_math.hpp"
#include "prepared_network.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

namespace plane::detail {

namespace {

using textio::tr;
using textio::tr_format;

// Two bearings closer than this (or than it from opposite) cross too
// obliquely to place a point: about 1 gon.
constexpr double least_crossing_sine = 0.015;

struct line_values {
    std::map<std::pair<std::size_t, std::size_t>, double> bearing;   // (station, target): radians
    std::map<std::pair<std::size_t, std::size_t>, double> distance;  // both ways: metres
};

// The bearings and distances that the known points give.
line_values lines_from_known(const prepared_network& net, const std::vector<char>& known)
{
    const std::vector<observation>& observations = net.source->observations;
    line_values lines;
    std::vector<std::optional<double>> orientation(net.set_names.size());
    for (std::size_t i = 0; i < observations.size(); ++i) {
        const std::size_t s = net.from[i];
        const std::size_t t = net.to[i];
        if (observations[i].kind == observation_kind::direction && known[s] != 0 && known[t] != 0) {
            orientation[net.set[i]] = azimuth(net.x[s], net.y[s], net.x[t], net.y[t]) - observations[i].value;
        }
    }
    for (std::size_t i = 0; i < observations.size(); ++i) {
        const observation& o = observations[i];
        const std::size_t s = net.at[i];
        const std::size_t b = net.from[i];
        const std::size_t t = net.to[i];
        switch (o.kind) {
        case observation_kind::distance:
            lines.distance[{b, t}] = o.value;
            lines.distance[{t, b}] = o.value;
            break;
        case observation_kind::azimuth:
            lines.bearing[{b, t}] = o.value;
            lines.bearing[{t, b}] = o.value + std::numbers::pi;
            break;
        case observation_kind::direction:
            if (orientation[net.set[i]]) {
                lines.bearing[{b, t}] = o.value + *orientation[net.set[i]];
            }
            break;
        case observation_kind::angle:
            if (known[s] != 0 && known[b] != 0) {
                lines.bearing[{s, t}] = azimuth(net.x[s], net.y[s], net.x[b], net.y[b]) + o.value;
            } else if (known[s] != 0 && known[t] != 0) {
                lines.bearing[{s, b}] = azimuth(net.x[s], net.y[s], net.x[t], net.y[t]) - o.value;
            }
            break;
        }
    }
    return lines;
}

struct placed {
    double x = 0;
    double y = 0;
    std::string how;
};

// The known stations with a bearing or a distance to point p.
std::vector<std::pair<std::size_t, double>> toward(const std::map<std::pair<std::size_t, std::size_t>, double>& values,
                                                   const std::vector<char>& known, std::size_t p)
{
    std::vector<std::pair<std::size_t, double>> found;
    for (const auto& [line, value] : values) {
        if (line.second == p && known[line.first] != 0) {
            found.emplace_back(line.first, value);
        }
    }
    return found;
}

std::optional<placed> polar(const prepared_network& net, const line_values& lines,
                            const std::vector<std::pair<std::size_t, double>>& bearings, std::size_t p)
{
    for (const auto& [s, t] : bearings) {
        const auto d = lines.distance.find({s, p});
        if (d != lines.distance.end()) {
            const auto [sine, cosine] = sine_cosine(t);
            return placed{net.x[s] + d->second * sine, net.y[s] + d->second * cosine,
                          tr_format("polar point from {}", net.names[s])};
        }
    }
    return std::nullopt;
}

std::optional<placed> intersection(const prepared_network& net,
                                   const std::vector<std::pair<std::size_t, double>>& bearings)
{
    for (std::size_t a = 0; a < bearings.size(); ++a) {
        for (std::size_t b = a + 1; b < bearings.size(); ++b) {
            const auto [s1, t1] = bearings[a];
            const auto [s2, t2] = bearings[b];
            const double cross = sine_cosine(t2 - t1).sine;
            if (s1 == s2 || std::abs(cross) < least_crossing_sine) {
                continue;
            }
            // P = S1 + d1 (sin t1, cos t1) = S2 + d2 (sin t2, cos t2): d1 sin t1
            // - d2 sin t2 = dx and d1 cos t1 - d2 cos t2 = dy, so that d1 (sin t1
            // cos t2 - cos t1 sin t2) = d1 sin(t1 - t2) = dx cos t2 - dy sin t2,
            // and sin(t1 - t2) = -cross.
            const auto [sin1, cos1] = sine_cosine(t1);
            const auto [sin2, cos2] = sine_cosine(t2);
            const double dx = net.x[s2] - net.x[s1];
            const double dy = net.y[s2] - net.y[s1];
            const double d1 = (dx * cos2 - dy * sin2) / -cross;
            return placed{net.x[s1] + d1 * sin1, net.y[s1] + d1 * cos1,
                          tr_format("intersection from {} and {}", net.names[s1], net.names[s2])};
        }
    }
    return std::nullopt;
}

// The two points at distances r1 from S1 and r2 from S2, if the arcs meet.
std::optional<std::pair<placed, placed>> arcs(const prepared_network& net, std::size_t s1, double r1, std::size_t s2,
                                              double r2)
{
    const double dx = net.x[s2] - net.x[s1];
    const double dy = net.y[s2] - net.y[s1];
    const double d = length(dx, dy);
    if (!(d > 0.0) || d > r1 + r2 || d < std::abs(r1 - r2)) {
        return std::nullopt;
    }
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double across = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double mx = net.x[s1] + along * dx / d;
    const double my = net.y[s1] + along * dy / d;
    const std::string how = tr_format("arcs from {} and {}", net.names[s1], net.names[s2]);
    return std::pair(placed{mx + across * dy / d, my - across * dx / d, how},
                     placed{mx - across * dy / d, my + across * dx / d, how});
}

// The arc solution that a third distance or a bearing fits better.
std::optional<placed> arc_intersection(const prepared_network& net,
                                       const std::vector<std::pair<std::size_t, double>>& distances,
                                       const std::vector<std::pair<std::size_t, double>>& bearings)
{
    for (std::size_t a = 0; a + 1 < distances.size(); ++a) {
        const auto [s1, r1] = distances[a];
        const auto [s2, r2] = distances[a + 1];
        const auto both = arcs(net, s1, r1, s2, r2);
        if (!both) {
            continue;
        }
        const std::size_t one = s1;  // a lambda cannot capture a structured binding in C++20
        const std::size_t other = s2;
        const auto misfit = [&](const placed& p) -> std::optional<double> {
            for (const auto& [s, r] : distances) {
                if (s != one && s != other) {
                    return std::abs(length(p.x - net.x[s], p.y - net.y[s]) - r);
                }
            }
            if (!bearings.empty()) {
                const auto& [s, t] = bearings.front();
                return std::abs(wrapped(azimuth(net.x[s], net.y[s], p.x, p.y) - t));
            }
            return std::nullopt;
        };
        const std::optional<double> first = misfit(both->first);
        if (first) {
            return *first <= *misfit(both->second) ? both->first : both->second;
        }
    }
    return std::nullopt;
}

}  // namespace

void compute_approximate_coordinates(prepared_network& net, const std::vector<char>& given)
{
    std::vector<char> known = given;
    std::vector<char> used(net.names.size(), 0);
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        used[net.at[i]] = used[net.from[i]] = used[net.to[i]] = 1;
    }
    bool missing_any = false;
    for (std::size_t p = 0; p < net.names.size(); ++p) {
        missing_any = missing_any || (known[p] == 0 && used[p] != 0);
    }
    for (bool progress = missing_any; progress;) {
        progress = false;
        const line_values lines = lines_from_known(net, known);
        for (std::size_t p = 0; p < net.names.size(); ++p) {
            if (known[p] != 0 || used[p] == 0) {
                continue;
            }
            const auto bearings = toward(lines.bearing, known, p);
            const auto distances = toward(lines.distance, known, p);
            std::optional<placed> found = polar(net, lines, bearings, p);
            found = found ? found : intersection(net, bearings);
            found = found ? found : arc_intersection(net, distances, bearings);
            if (found) {
                net.x[p] = found->x;
                net.y[p] = found->y;
                net.computed[p] = found->how;
                known[p] = 1;
                progress = true;
            }
        }
    }
    std::vector<std::string> missing;
    for (std::size_t p = 0; p < net.names.size(); ++p) {
        if (known[p] == 0 && used[p] != 0) {
            missing.push_back(net.names[p]);
        }
    }
    if (!missing.empty()) {
        throw input_error(problem::no_coordinates,
                          tr_format("no approximate coordinates for {}, and none can be computed: give them in the "
                                    "points file, or observe each such point with a distance and a direction or "
                                    "azimuth from a known point, directions from two known points, or distances "
                                    "from three",
                                    point_list(missing)),
                          missing);
    }
}

}  // namespace plane::detail
