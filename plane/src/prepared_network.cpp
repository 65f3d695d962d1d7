// The checks and the index of a plane network before its adjustment.

#include "prepared_network.hpp"
#include "plane_math.hpp"

#include "plane_datum.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace plane::detail {

namespace {

using textio::tr;
using textio::tr_format;

constexpr std::size_t listed_points = 5;

// Each point once, by name; a point given twice must be given alike.
void index_points(const network& net, prepared_network& prepared, std::vector<char>& known,
                  std::map<std::string, std::size_t>& number)
{
    for (const point& p : net.points) {
        const auto [place, added] = number.emplace(p.name, prepared.names.size());
        if (!added) {
            const std::size_t k = place->second;
            const bool same = (prepared.fixed[k] != 0) == p.fixed && known[k] == (p.x && p.y ? 1 : 0) &&
                              (!p.x || !p.y || (prepared.x[k] == *p.x && prepared.y[k] == *p.y));
            if (!same) {
                throw input_error(problem::conflicting_points,
                                  tr_format("point {} is given twice, with different coordinates or status "
                                            "(line {})",
                                            p.name, p.line),
                                  {p.name});
            }
            continue;
        }
        if (p.fixed && !(p.x && p.y)) {
            throw input_error(problem::no_coordinates,
                              tr_format("point {} is fixed but has no coordinates (line {})", p.name, p.line),
                              {p.name});
        }
        prepared.names.push_back(p.name);
        prepared.fixed.push_back(p.fixed ? 1 : 0);
        known.push_back(p.x && p.y ? 1 : 0);
        prepared.x.push_back(p.x.value_or(0.0));
        prepared.y.push_back(p.y.value_or(0.0));
        prepared.computed.emplace_back();
    }
}

std::size_t point_number(const std::map<std::string, std::size_t>& number, const std::string& name,
                         const observation& o)
{
    const auto found = number.find(name);
    if (found == number.end()) {
        throw input_error(problem::unknown_point,
                          tr_format("{}: point {} is missing from the points file", observation_label(o),
                                    name.empty() ? "\"\"" : name),
                          {name});
    }
    return found->second;
}

void check_observation(const observation& o)
{
    if (!(o.sigma > 0.0) || !std::isfinite(o.sigma)) {
        throw input_error(problem::bad_sigma,
                          tr_format("{}: the standard deviation must be greater than 0", observation_label(o)));
    }
    if (o.kind == observation_kind::distance && !(o.value > 0.0)) {
        throw input_error(problem::bad_distance,
                          tr_format("{}: the distance must be greater than 0", observation_label(o)));
    }
    const bool repeats =
        o.kind == observation_kind::angle ? (o.at == o.from || o.at == o.to || o.from == o.to) : o.from == o.to;
    if (repeats) {
        throw input_error(problem::same_point,
                          tr_format("{}: its points repeat ({})", observation_label(o),
                                    o.kind == observation_kind::angle ? fmt::format("{}, {}, {}", o.at, o.from, o.to)
                                                                      : fmt::format("{}, {}", o.from, o.to)),
                          {o.from});
    }
}

// One set per station by default, or per station and set name.
void index_sets(const network& net, prepared_network& prepared)
{
    std::map<std::pair<std::string, std::string>, std::size_t> sets;
    std::vector<std::size_t> size;
    prepared.set.assign(net.observations.size(), 0);
    for (std::size_t i = 0; i < net.observations.size(); ++i) {
        const observation& o = net.observations[i];
        if (o.kind != observation_kind::direction) {
            continue;
        }
        const std::string name = o.set.empty() ? o.from : o.set;
        const auto [place, added] = sets.emplace(std::pair(o.from, name), prepared.set_names.size());
        if (added) {
            prepared.set_names.push_back(name);
            size.push_back(0);
        }
        prepared.set[i] = place->second;
        ++size[place->second];
    }
    for (std::size_t i = 0; i < net.observations.size(); ++i) {
        const observation& o = net.observations[i];
        if (o.kind != observation_kind::direction) {
            prepared.set[i] = prepared.set_names.size();
        } else if (size[prepared.set[i]] < 2) {
            throw input_error(problem::lonely_direction,
                              tr_format("{}: the set {} at {} has this one direction; a set needs two or more, "
                                        "its orientation being unknown",
                                        observation_label(o), prepared.set_names[prepared.set[i]], o.from),
                              {o.from});
        }
    }
}

}  // namespace

std::string point_list(const std::vector<std::string>& points)
{
    if (points.size() <= listed_points) {
        return fmt::format("{}", fmt::join(points, ", "));
    }
    return tr_format("{} and {} more",
                     fmt::format("{}", fmt::join(points.begin(), points.begin() + listed_points, ", ")),
                     points.size() - listed_points);
}

std::string observation_label(const observation& o)
{
    if (o.line == 0) {
        return tr_format("observation \"{}\"", o.name);
    }
    return tr_format("observation \"{}\" (line {})", o.name, o.line);
}

double azimuth(double x1, double y1, double x2, double y2)
{
    return arc_tangent(x2 - x1, y2 - y1);
}

double wrapped(double angle)
{
    constexpr double turn = 2.0 * std::numbers::pi;
    double w = std::remainder(angle, turn);
    if (w <= -std::numbers::pi) {
        w += turn;
    }
    return w;
}

prepared_network prepare(const network& net, const adjustment_settings& settings)
{
    engine::check_settings(settings.engine);
    if (settings.iterations && *settings.iterations < 1) {
        throw input_error(problem::bad_setting,
                          tr_format("iterations: must be 1 or more, not {}", *settings.iterations));
    }
    if (net.observations.empty()) {
        throw input_error(problem::empty_file, tr("the network has no observations"));
    }
    prepared_network prepared;
    prepared.source = &net;
    std::vector<char> known;
    std::map<std::string, std::size_t> number;
    index_points(net, prepared, known, number);
    std::map<std::string, std::size_t> names;
    const double sigma0 = settings.engine.sigma0;
    for (const observation& o : net.observations) {
        if (!names.emplace(o.name, 0).second) {
            throw input_error(problem::bad_name,
                              tr_format("{}: the id is used by an earlier observation", observation_label(o)));
        }
        check_observation(o);
        prepared.at.push_back(point_number(number, station(o), o));
        prepared.from.push_back(point_number(number, o.from, o));
        prepared.to.push_back(point_number(number, o.to, o));
        const double ratio = sigma0 / o.sigma;
        prepared.weight.push_back(ratio * ratio);
        if (!(prepared.weight.back() > 0.0) || !std::isfinite(prepared.weight.back())) {
            throw input_error(
                problem::out_of_range,
                tr_format("{}: the standard deviation is too small or too large to adjust", observation_label(o)));
        }
    }
    index_sets(net, prepared);
    choose_datum(net, prepared, settings);
    compute_approximate_coordinates(prepared, known);
    return prepared;
}

}  // namespace plane::detail
