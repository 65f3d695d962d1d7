// A design's observations, given the values that the planned coordinates
// give them: adjusted, they leave no misclosure, and r, qvv, the MDB and the
// a-priori ellipses follow from the geometry and the sigmas alone.

#include "plane_math.hpp"
#include "prepared_network.hpp"

#include "plane/adjustment.hpp"
#include "textio/translation.hpp"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace plane {

void plan_values(network& net)
{
    std::map<std::string, const point*, std::less<>> points;
    for (const point& p : net.points) {
        points.emplace(p.name, &p);
    }
    for (observation& o : net.observations) {
        const auto planned = [&](const std::string& name) -> const point& {
            const auto found = points.find(name);
            if (found == points.end()) {
                throw input_error(problem::unknown_point,
                                  textio::tr_format("{}: point {} is missing from the points file",
                                                    detail::observation_label(o), name.empty() ? "\"\"" : name),
                                  {name});
            }
            const point& p = *found->second;
            if (!p.x || !p.y) {
                throw input_error(problem::no_coordinates,
                                  textio::tr_format("point {} has no planned coordinates (line {}): a design needs "
                                                    "the planned coordinates of every point",
                                                    name, p.line),
                                  {name});
            }
            return p;
        };
        const auto bearing = [&](const point& a, const point& b) {
            const double t = detail::azimuth(*a.x, *a.y, *b.x, *b.y);
            return t < 0.0 ? t + 2.0 * std::numbers::pi : t;
        };
        const point& from = planned(o.from);
        const point& to = planned(o.to);
        switch (o.kind) {
        case observation_kind::distance:
            o.value = detail::length(*to.x - *from.x, *to.y - *from.y);
            if (!(o.value > 0.0)) {
                throw input_error(problem::bad_distance,
                                  textio::tr_format("{}: the planned points {} and {} coincide",
                                                    detail::observation_label(o), o.from, o.to),
                                  {o.from, o.to});
            }
            o.sigma += o.sigma_ppm * 1e-6 * o.value;
            o.sigma_ppm = 0;
            break;
        case observation_kind::angle: {
            const point& station = planned(o.at);
            o.value = std::fmod(bearing(station, to) - bearing(station, from) + 2.0 * std::numbers::pi,
                                2.0 * std::numbers::pi);
            break;
        }
        case observation_kind::direction:
        case observation_kind::azimuth:
            o.value = bearing(from, to);
            break;
        }
    }
}

}  // namespace plane
