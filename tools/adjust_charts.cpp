// The adjustment's pictures as chart values: the bars of the tau test and
// the drawing of the network.

#include "adjust_charts.hpp"

#include "levelling/input_error.hpp"
#include "textio/number_text.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace tool {

using levelling::adjusted_observation;
using levelling::adjusted_point;
using levelling::adjustment;
using levelling::critical_tau;
using levelling::input_error;
using levelling::network;
using levelling::point_position;
using levelling::problem;
using levelling::snooping_record;
using levelling::snooping_round;

namespace {

using textio::fixed;
using textio::shortest;

// What is known of an observation for the pictures: its tau and whether it
// was flagged, in the final adjustment or in the round that removed it.
struct observation_state {
    std::optional<double> tau;
    std::optional<double> critical;  // the critical tau it was tested against
    bool flagged = false;
    bool controlled = true;
};

std::vector<observation_state> states_of(const network& net, const adjustment& adjusted,
                                         const snooping_record* snooping)
{
    std::vector<observation_state> states(net.observations.size());
    const critical::critical_result& critical = adjusted.critical.course;
    for (const adjusted_observation& tested : adjusted.observations) {
        states.at(tested.index) = {tested.tau, critical ? std::optional(critical->tau) : std::nullopt, tested.flagged,
                                   tested.controlled};
    }
    if (snooping != nullptr) {
        for (const snooping_round& round : snooping->rounds) {
            states.at(round.removed) = {round.tau, round.critical_tau, true, true};
        }
    }
    return states;
}

std::string title_of(const char* what, const adjustment& adjusted)
{
    return textio::tr_format("{}: alpha {}, n {}, r {}", what, shortest(adjusted.settings.alpha), adjusted.n,
                             adjusted.r);
}

// "no position for the points P1, P2": the first few of them by name.
std::string missing_message(const std::vector<std::string>& missing)
{
    constexpr std::size_t named = 5;
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < named; ++i) {
        names += (i == 0 ? "" : ", ") + missing[i];
    }
    if (missing.size() > named) {
        names += textio::tr_format(" and {} more", missing.size() - named);
    }
    return missing.size() == 1 ? textio::tr_format("no position for the point {}", names)
                               : textio::tr_format("no position for the points {}", names);
}

}  // namespace

workbench_svg::bar_chart tau_chart(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                                   int digits)
{
    workbench_svg::bar_chart chart;
    chart.title = title_of(textio::tr("Tau test of the levelling network"), adjusted);
    chart.y_label = "tau = |v| / (sigma0_hat sqrt(qvv))";
    if (const critical::critical_result& critical = adjusted.critical.course) {
        chart.threshold = critical->tau;
        chart.threshold_label = textio::tr_format("critical tau {}", fixed(critical->tau, digits));
    } else {
        chart.threshold = std::numeric_limits<double>::quiet_NaN();
    }
    const std::vector<observation_state> states = states_of(net, adjusted, snooping);
    for (std::size_t i = 0; i < states.size(); ++i) {
        chart.bars.push_back({net.observations[i].name, states[i].tau.value_or(0.0), states[i].flagged});
    }
    return chart;
}

workbench_svg::network_chart network_drawing(const network& net, const adjustment& adjusted,
                                             const snooping_record* snooping,
                                             const std::vector<point_position>& positions, int digits)
{
    std::map<std::string, const point_position*> position_of;
    for (const point_position& position : positions) {
        position_of.emplace(position.point, &position);
    }
    workbench_svg::network_chart chart;
    chart.title = title_of(textio::tr("Levelling network"), adjusted);
    chart.scale_label = adjusted.critical.course
                            ? textio::tr_format("tau / critical tau ({})", fixed(adjusted.critical.course->tau, digits))
                            : textio::tr("no critical tau: the lines are not tested");
    chart.fixed_label = textio::tr("fixed height");
    std::map<std::string, std::size_t> node_of;
    std::vector<std::string> missing;
    for (const adjusted_point& point : adjusted.points) {
        const auto found = position_of.find(point.name);
        if (found == position_of.end()) {
            missing.push_back(point.name);
            continue;
        }
        node_of.emplace(point.name, chart.nodes.size());
        chart.nodes.push_back({point.name, found->second->x, found->second->y, point.fixed, std::nullopt});
    }
    if (!missing.empty()) {
        throw input_error(problem::missing_position, missing_message(missing), missing);
    }
    const std::vector<observation_state> states = states_of(net, adjusted, snooping);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const observation_state& state = states[i];
        std::optional<double> ratio;
        if (state.tau && state.critical && *state.critical > 0.0) {
            ratio = *state.tau / *state.critical;
        }
        chart.edges.push_back({node_of.at(net.observations[i].from), node_of.at(net.observations[i].to), ratio,
                               state.flagged, state.controlled});
    }
    return chart;
}

}  // namespace tool
