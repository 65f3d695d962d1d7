// The linearised model of a levelling network, its adjustment and its data
// snooping by the engine.

#include "network_model.hpp"

#include "engine/snooping.hpp"
#include "levelling/snooping.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace levelling::detail {

namespace {

constexpr int not_unknown = -1;

std::vector<char> points_in_use(const prepared_network& net, const std::vector<char>& active)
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

void check_connections(const prepared_network& net, const std::vector<char>& used, const reached_heights& reached)
{
    std::vector<std::size_t> cut_off;
    std::copy_if(reached.unreached.begin(), reached.unreached.end(), std::back_inserter(cut_off),
                 [&](std::size_t k) { return used[k] != 0; });
    if (!cut_off.empty()) {
        throw unconnected_error(net, cut_off, reached.unfixed_groups);
    }
}

// A datum point named in a group that a fixed height already fixes would
// change nothing: it is refused rather than ignored.
void check_datum_points(const prepared_network& net, const std::vector<char>& used, const reached_heights& reached)
{
    if (net.datum_all) {
        return;
    }
    std::vector<char> free(net.names.size(), 0);
    for (const std::vector<std::size_t>& group : reached.free_groups) {
        for (const std::size_t k : group) {
            free[k] = 1;
        }
    }
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (net.datum[k] != 0 && used[k] != 0 && free[k] == 0) {
            throw input_error(problem::bad_datum,
                              textio::tr_format("the datum point \"{}\" lies in a group of points that a fixed "
                                                "height already fixes: a datum there would change nothing",
                                                net.names[k]),
                              {net.names[k]});
        }
    }
}

// G: one height offset per free group; the datum unknowns: its datum points.
engine::datum_definition datum_of(const prepared_network& net, const reached_heights& reached,
                                  const std::vector<int>& column)
{
    engine::datum_definition datum;
    for (const std::vector<std::size_t>& group : reached.free_groups) {
        std::vector<engine::design_entry> offset;
        for (const std::size_t k : group) {
            offset.push_back({static_cast<std::size_t>(column[k]), 1.0});
            if (net.datum[k] != 0) {
                datum.datum_unknowns.push_back(static_cast<std::size_t>(column[k]));
            }
        }
        datum.defect.push_back(std::move(offset));
    }
    return datum;
}

// Per point: its column among the unknowns, numbered in order of first use
// by the observations in use, or not_unknown for a fixed or unused point.
std::vector<int> unknown_columns(const prepared_network& net, const std::vector<char>& active)
{
    std::vector<int> column(net.names.size(), not_unknown);
    int unknowns = 0;
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        for (const std::size_t k : {net.from[i], net.to[i]}) {
            if (!net.fixed[k] && column[k] == not_unknown) {
                column[k] = unknowns++;
            }
        }
    }
    return column;
}

}  // namespace

engine::linear_model linearised(const prepared_network& net, const std::vector<char>& active)
{
    const reached_heights reached = approximate_heights(net, active);
    const std::vector<char> used = points_in_use(net, active);
    check_connections(net, used, reached);
    check_datum_points(net, used, reached);
    const std::vector<int> column = unknown_columns(net, active);
    const std::vector<height_difference>& observations = net.source->observations;
    engine::linear_model model;
    model.unknowns.resize(
        static_cast<std::size_t>(std::count_if(column.begin(), column.end(), [](int c) { return c != not_unknown; })));
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (column[k] != not_unknown) {
            model.unknowns[static_cast<std::size_t>(column[k])] = {net.names[k], reached.height[k]};
        }
    }
    model.observation_names.reserve(observations.size());
    for (const height_difference& observation : observations) {
        model.observation_names.push_back(observation.name);
    }
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        std::array<engine::design_entry, 2> row{};
        std::size_t entries = 0;
        const int a = column[net.from[i]];
        const int b = column[net.to[i]];
        if (a != not_unknown) {
            row[entries++] = {static_cast<std::size_t>(a), -1.0};
        }
        if (b != not_unknown) {
            row[entries++] = {static_cast<std::size_t>(b), 1.0};
        }
        const double l = observations[i].dh - (reached.height[net.to[i]] - reached.height[net.from[i]]);
        model.add_row(i, std::span(row.data(), entries), net.weight[i], l);
    }
    model.datum = datum_of(net, reached, column);
    return model;
}

adjustment with_points(const prepared_network& net, const std::vector<char>& active, engine::adjustment&& adjusted)
{
    adjustment result;
    static_cast<engine::adjustment&>(result) = std::move(adjusted);
    const std::vector<char> used = points_in_use(net, active);
    const std::vector<int> column = unknown_columns(net, active);
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (used[k] == 0) {
            continue;
        }
        if (net.fixed[k]) {
            result.points.push_back({net.names[k], *net.fixed[k], 0.0, true});
        } else {
            const engine::adjusted_unknown& unknown = result.unknowns[static_cast<std::size_t>(column[k])];
            result.points.push_back({net.names[k], unknown.value, unknown.sigma, false, net.datum[k] != 0});
        }
    }
    if (result.datum.defect > 0) {
        const reached_heights reached = approximate_heights(net, active);
        result.defect_text = defect_explanation(net, reached.free_groups);
        for (const std::vector<std::size_t>& group : reached.free_groups) {
            std::vector<std::string> names;
            for (const std::size_t k : group) {
                names.push_back(net.names[k]);
            }
            result.free_groups.push_back(std::move(names));
        }
    }
    return result;
}

void say_again(const engine::input_error& error, std::size_t n, std::size_t u, std::size_t d)
{
    switch (error.kind()) {
    case engine::problem::bad_setting:
        throw input_error(problem::bad_setting, error.what());
    case engine::problem::no_redundancy:
        throw input_error(
            problem::no_redundancy,
            d == 0 ? textio::tr_format("r = n - u = {} - {} = 0: the observations only just determine the heights, "
                                       "so nothing can be tested; more observations are needed",
                                       n, u)
                   : textio::tr_format("r = n - u + d = {} - {} + {} = 0: the observations only just determine "
                                       "the height differences, so nothing can be tested; more observations are "
                                       "needed",
                                       n, u, d));
    case engine::problem::datum_defect:
        throw input_error(problem::bad_datum, error.what());
    case engine::problem::not_finite:
        throw input_error(problem::out_of_range,
                          textio::tr("the heights or height differences are too large to adjust in double precision"));
    case engine::problem::out_of_range:
    case engine::problem::too_large:
        break;
    }
    throw input_error(problem::out_of_range, error.what());
}

}  // namespace levelling::detail

namespace levelling {

namespace {

detail::prepared_network prepared(const network& net, const adjustment_settings& settings)
{
    try {
        return detail::prepare(net, settings);
    } catch (const engine::input_error& error) {
        detail::say_again(error, 0, 0, 0);
    }
}

}  // namespace

adjustment adjust(const network& net, const adjustment_settings& settings)
{
    const detail::prepared_network checked = prepared(net, settings);
    const std::vector<char> all(net.observations.size(), 1);
    const engine::linear_model model = detail::linearised(checked, all);
    try {
        return detail::with_points(checked, all, engine::adjust(model, settings));
    } catch (const engine::input_error& error) {
        detail::say_again(error, model.rows(), model.unknowns.size(), model.datum.defect.size());
    }
}

snooping_result snoop(const network& net, const adjustment_settings& settings)
{
    const detail::prepared_network checked = prepared(net, settings);
    std::vector<char> active(net.observations.size(), 1);
    const engine::linear_model whole = detail::linearised(checked, active);
    // A removal that leaves a point without a connection to a fixed height
    // cuts it off (every point is in use before the removal).
    const engine::model_source without = [&checked](const std::vector<char>& in_use) -> engine::model_choice {
        const detail::reached_heights reached = detail::approximate_heights(checked, in_use);
        if (reached.unreached.empty()) {
            return {detail::linearised(checked, in_use), {}};
        }
        std::vector<std::string> cut_off;
        for (const std::size_t k : reached.unreached) {
            cut_off.push_back(checked.names[k]);
        }
        return {std::nullopt, std::move(cut_off)};
    };
    engine::snooping_result snooped;
    try {
        snooped = engine::snoop(whole, without, settings);
    } catch (const engine::input_error& error) {
        // Only the whole network can have r = 0: a round removes an
        // observation only where the critical value exists, so r >= 2.
        detail::say_again(error, whole.rows(), whole.unknowns.size(), whole.datum.defect.size());
    }
    for (const snooping_round& round : snooped.record.rounds) {
        active[round.removed] = 0;
    }
    return {detail::with_points(checked, active, std::move(snooped.final)), std::move(snooped.record)};
}

}  // namespace levelling
