// The checks and the indexing of a levelling network before its adjustment:
// its observations, fixed heights and datum.

#include "prepared_network.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace levelling::detail {

namespace {

// The weights an adjustment takes: their sums and products in the normal
// equations stay far from overflow and underflow, for networks of any size.
constexpr double least_weight = 1e-100;
constexpr double greatest_weight = 1e100;

void check_observation(const height_difference& observation, double sigma0)
{
    const std::string label = observation_label(observation);
    if (observation.from.empty() || observation.to.empty()) {
        throw input_error(problem::bad_name, textio::tr_format("{}: a point name is empty", label));
    }
    if (observation.from == observation.to) {
        throw input_error(problem::same_point,
                          textio::tr_format("{} goes from \"{}\" to the same point", label, observation.from),
                          {observation.from});
    }
    if (!(observation.sigma > 0.0)) {
        throw input_error(
            problem::bad_sigma,
            textio::tr_format("{}: the standard deviation must be greater than 0, not {}", label, observation.sigma));
    }
    const double weight = sigma0 * sigma0 / (observation.sigma * observation.sigma);
    if (!std::isfinite(observation.dh) || !(weight >= least_weight && weight <= greatest_weight)) {
        throw input_error(problem::out_of_range,
                          textio::tr_format("{}: dh {} with standard deviation {} is out of the range that can be "
                                            "adjusted (the weight sigma0^2/sigma^2 must lie between {} and {})",
                                            label, observation.dh, observation.sigma, least_weight, greatest_weight));
    }
}

// Heights are held in steps of one unit in the last place of their
// magnitude; the steps must stay far below the observations' standard
// deviations, or the differences between heights are lost to rounding.
constexpr double least_precision_ratio = 1000.0;

void check_height_precision(const network& net)
{
    const auto largest =
        std::max_element(net.fixed.begin(), net.fixed.end(), [](const fixed_height& a, const fixed_height& b) {
            return std::abs(a.height) < std::abs(b.height);
        });
    const auto sharpest =
        std::min_element(net.observations.begin(), net.observations.end(),
                         [](const height_difference& a, const height_difference& b) { return a.sigma < b.sigma; });
    if (largest == net.fixed.end() || sharpest == net.observations.end()) {
        return;
    }
    const double magnitude = std::abs(largest->height);
    const double step = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    if (step * least_precision_ratio > sharpest->sigma) {
        throw input_error(problem::out_of_range,
                          textio::tr_format("{}: the height {} of \"{}\" is held in steps of {} m, too coarse "
                                            "for the standard deviation {} m of {}; give the heights above a "
                                            "nearer datum",
                                            largest->source, largest->height, largest->point, step, sharpest->sigma,
                                            observation_label(*sharpest)),
                          {largest->point});
    }
}

std::size_t point_number(prepared_network& net, std::map<std::string, std::size_t, std::less<>>& numbers,
                         const std::string& name)
{
    const auto [at, added] = numbers.emplace(name, net.names.size());
    if (added) {
        net.names.push_back(name);
    }
    return at->second;
}

void add_fixed_heights(prepared_network& net, const std::map<std::string, std::size_t, std::less<>>& numbers,
                       const std::vector<fixed_height>& heights)
{
    net.fixed.assign(net.names.size(), std::nullopt);
    std::vector<const fixed_height*> given(net.names.size(), nullptr);
    std::vector<std::string> unused;
    for (const fixed_height& height : heights) {
        if (!std::isfinite(height.height)) {
            throw input_error(problem::out_of_range,
                              textio::tr_format("{}: the height of \"{}\" is not finite", height.source, height.point),
                              {height.point});
        }
        const auto number = numbers.find(height.point);
        if (number == numbers.end()) {
            unused.push_back(height.point);
            continue;
        }
        const fixed_height* earlier = given[number->second];
        if (earlier != nullptr && earlier->height != height.height) {
            throw input_error(
                problem::conflicting_fixed_heights,
                textio::tr_format("the point \"{}\" is fixed twice at different heights: {} ({}) and {} ({})",
                                  height.point, earlier->height, earlier->source, height.height, height.source),
                {height.point});
        }
        given[number->second] = &height;
        net.fixed[number->second] = height.height;
    }
    if (!unused.empty()) {
        throw input_error(problem::unused_fixed_point,
                          textio::tr_format("{} fixed {} used by no observation: {}", unused.size(),
                                            unused.size() == 1 ? textio::tr("point is") : textio::tr("points are"),
                                            point_list(unused)),
                          unused);
    }
}

void add_datum(prepared_network& net, const std::map<std::string, std::size_t, std::less<>>& numbers,
               const std::optional<free_datum>& datum)
{
    net.datum.assign(net.names.size(), 0);
    net.datum_height.assign(net.names.size(), std::nullopt);
    net.has_datum = datum.has_value();
    if (!datum) {
        return;
    }
    net.datum_all = datum->all;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        net.datum[k] = datum->all && !net.fixed[k] ? 1 : 0;
    }
    for (const datum_point& point : datum->points) {
        const auto number = numbers.find(point.point);
        if (number == numbers.end()) {
            throw input_error(problem::bad_datum,
                              textio::tr_format("{}: the datum point \"{}\" is not a point of the network",
                                                point.source, point.point),
                              {point.point});
        }
        if (net.fixed[number->second]) {
            throw input_error(problem::bad_datum,
                              textio::tr_format("{}: the datum point \"{}\" has a fixed height; the datum is made "
                                                "of points whose heights the adjustment finds",
                                                point.source, point.point),
                              {point.point});
        }
        if (point.height && !std::isfinite(*point.height)) {
            throw input_error(problem::out_of_range,
                              textio::tr_format("{}: the height of \"{}\" is not finite", point.source, point.point),
                              {point.point});
        }
        net.datum[number->second] = 1;
        net.datum_height[number->second] = point.height;
    }
}

void index_observations_at_points(prepared_network& net)
{
    net.first.assign(net.names.size() + 1, 0);
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        ++net.first[net.from[i] + 1];
        ++net.first[net.to[i] + 1];
    }
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        net.first[k + 1] += net.first[k];
    }
    std::vector<std::size_t> next(net.first.begin(), net.first.end() - 1);
    net.at_point.resize(net.first.back());
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        net.at_point[next[net.from[i]]++] = i;
        net.at_point[next[net.to[i]]++] = i;
    }
}

}  // namespace

std::string observation_label(const height_difference& observation)
{
    if (observation.line == 0) {
        return textio::tr_format("observation \"{}\"", observation.name);
    }
    return textio::tr_format("line {}: observation \"{}\"", observation.line, observation.name);
}

std::string point_list(const std::vector<std::string>& points)
{
    constexpr std::size_t shown = 10;
    std::string list;
    for (std::size_t k = 0; k < points.size() && k < shown; ++k) {
        list += fmt::format("{}\"{}\"", k == 0 ? "" : ", ", points[k]);
    }
    if (points.size() > shown) {
        list += textio::tr_format(" and {} more", points.size() - shown);
    }
    return list;
}

prepared_network prepare(const network& net, const adjustment_settings& settings)
{
    engine::check_settings(settings);
    if (net.observations.empty()) {
        throw input_error(problem::empty_file, textio::tr("the network has no observations"));
    }
    prepared_network prepared;
    prepared.source = &net;
    std::map<std::string, std::size_t, std::less<>> numbers;
    for (const height_difference& observation : net.observations) {
        check_observation(observation, settings.sigma0);
        prepared.from.push_back(point_number(prepared, numbers, observation.from));
        prepared.to.push_back(point_number(prepared, numbers, observation.to));
        prepared.weight.push_back(settings.sigma0 * settings.sigma0 / (observation.sigma * observation.sigma));
    }
    add_fixed_heights(prepared, numbers, net.fixed);
    add_datum(prepared, numbers, net.datum);
    check_height_precision(net);
    index_observations_at_points(prepared);
    return prepared;
}

}  // namespace levelling::detail
