// The rows and summary lines of the levelling report.

#include "report_parts.hpp"

#include "textio/number_text.hpp"
#include "textio/report_markers.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace levelling::detail {

using textio::tr;
using textio::tr_format;

namespace {

using textio::fixed;
using textio::shortest;

std::string metres(double value, int digits)
{
    return fixed(value, digits + 3);
}

// A critical value, marked where it is the bisection's and not the proven stop.
std::string marked(double critical_tau, bool stop_proven, int digits)
{
    return fixed(critical_tau, digits) + (stop_proven ? "" : textio::unproven_marker);
}

bool any_unproven(const adjustment& adjusted, const snooping_record* snooping)
{
    bool unproven = adjusted.critical.status == critical_tau::state::computed && !adjusted.critical.stop_proven;
    if (snooping != nullptr) {
        for (const snooping_round& round : snooping->rounds) {
            unproven = unproven || !round.critical_tau_proven;
        }
    }
    return unproven;
}

std::string millimetres(double value, int digits)
{
    return fixed(value * 1e3, digits);
}

std::string names_of(const network& net, const std::vector<std::size_t>& indices)
{
    std::string names;
    for (const std::size_t i : indices) {
        names += (names.empty() ? "" : ", ") + net.observations[i].name;
    }
    return names;
}

std::string global_test_line(const adjustment& adjusted, int digits)
{
    const global_test& test = adjusted.global;
    const char* verdict = tr("accepted");
    if (!test.accepted) {
        verdict = test.statistic > test.upper ? tr("rejected, sigma0_hat is too large for the a-priori sigma0")
                                              : tr("rejected, sigma0_hat is too small for the a-priori sigma0");
    }
    return tr_format("global test: chi-square {} {} [{}, {}] (r {}, alpha {}): {}", fixed(test.statistic, digits),
                     test.accepted ? tr("within") : tr("outside"), fixed(test.lower, digits), fixed(test.upper, digits),
                     adjusted.r, shortest(adjusted.settings.alpha), verdict);
}

std::string critical_line(const adjustment& adjusted, int digits)
{
    const critical_tau& critical = adjusted.critical;
    const std::string settings =
        tr_format("alpha {}, n {}, r {}", shortest(adjusted.settings.alpha), adjusted.n, adjusted.r);
    switch (critical.status) {
    case critical_tau::state::computed:
        return tr_format("critical tau {} ({}){}", marked(critical.tau, critical.stop_proven, digits), settings,
                         critical.exact_tau ? tr_format(", exact value {}", fixed(*critical.exact_tau, digits)) : "");
    case critical_tau::state::not_computed:
        return tr_format("no critical tau ({}): the course computes none for r <= 1", settings);
    case critical_tau::state::failed:
        break;
    }
    return tr_format("no critical tau ({}): {}", settings, critical.failure);
}

std::string snooping_line(const network& net, const snooping_record& snooping)
{
    const std::size_t removed = snooping.rounds.size();
    const std::string rounds = removed == 1 ? tr_format("data snooping removed {} observation", removed)
                                            : tr_format("data snooping removed {} observations", removed);
    switch (snooping.end) {
    case snooping_end::clean:
        return rounds + tr("; no tau exceeds the critical tau");
    case snooping_end::no_critical_tau:
        return rounds + tr("; it stopped without a critical tau");
    case snooping_end::would_cut_off:
        break;
    }
    return tr_format("{}; it stopped: removing \"{}\" would leave {} without a connection to a fixed height", rounds,
                     net.observations[snooping.kept].name, fmt::join(snooping.cut_off, ", "));
}

}  // namespace

std::vector<const adjusted_observation*> tau_order(const adjustment& adjusted)
{
    std::vector<const adjusted_observation*> order;
    for (const adjusted_observation& observation : adjusted.observations) {
        order.push_back(&observation);
    }
    std::stable_sort(order.begin(), order.end(), [](const adjusted_observation* a, const adjusted_observation* b) {
        return a->tau.value_or(-1.0) > b->tau.value_or(-1.0);
    });
    return order;
}

std::vector<textio::text_row> height_rows(const adjustment& adjusted, int digits)
{
    std::vector<textio::text_row> rows{{tr("point"), tr("height [m]"), "sigma [mm]"}};
    for (const adjusted_point& point : adjusted.points) {
        rows.push_back({point.name, metres(point.height, digits),
                        point.fixed ? std::string(tr("fixed")) : millimetres(point.sigma, digits)});
    }
    return rows;
}

std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits)
{
    std::vector<textio::text_row> rows{
        {tr("name"), tr("from"), tr("to"), "dh [m]", "sigma [mm]", "v [mm]", "r", "tau", "MDB [mm]", ""}};
    const std::string none = textio::no_value_marker;
    for (const adjusted_observation* tested : tau_order(adjusted)) {
        const height_difference& observation = net.observations[tested->index];
        rows.push_back({observation.name, observation.from, observation.to, metres(observation.dh, digits),
                        millimetres(observation.sigma, digits), millimetres(tested->v, digits),
                        fixed(tested->redundancy, digits), tested->tau ? fixed(*tested->tau, digits) : none,
                        tested->mdb ? millimetres(*tested->mdb, digits) : none, tested->flagged ? "*" : ""});
    }
    return rows;
}

std::vector<textio::text_row> snooping_rows(const network& net, const snooping_record& snooping, int digits)
{
    std::vector<textio::text_row> rows{
        {tr("round"), tr("removed"), "tau", tr("critical tau"), "n", "r", tr("sigma0_hat after")}};
    for (std::size_t k = 0; k < snooping.rounds.size(); ++k) {
        const snooping_round& round = snooping.rounds[k];
        rows.push_back({std::to_string(k + 1), net.observations[round.removed].name, fixed(round.tau, digits),
                        marked(round.critical_tau, round.critical_tau_proven, digits), std::to_string(round.n),
                        std::to_string(round.r), fixed(round.sigma0_hat, digits)});
    }
    return rows;
}

std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                                       int digits)
{
    std::vector<std::string> lines{
        tr_format("n {}, unknowns {}, r {}", adjusted.n, adjusted.u, adjusted.r),
        tr_format("sigma0_hat {} (a priori {})", fixed(adjusted.sigma0_hat, digits),
                  shortest(adjusted.settings.sigma0)),
        global_test_line(adjusted, digits),
        critical_line(adjusted, digits),
        flagged_summary(net, adjusted),
    };
    std::vector<std::size_t> uncontrolled;
    for (const adjusted_observation& observation : adjusted.observations) {
        if (!observation.controlled) {
            uncontrolled.push_back(observation.index);
        }
    }
    if (!uncontrolled.empty()) {
        lines.push_back(tr_format("{} uncontrolled (r < {}, no tau): {}",
                                  uncontrolled.size() == 1 ? std::string(tr("1 observation is"))
                                                           : tr_format("{} observations are", uncontrolled.size()),
                                  shortest(least_controlled_redundancy), names_of(net, uncontrolled)));
    }
    if (snooping != nullptr) {
        lines.push_back(snooping_line(net, *snooping));
    }
    if (any_unproven(adjusted, snooping)) {
        lines.push_back(fmt::format("{} {}", textio::unproven_marker, tr(textio::unproven_note)));
    }
    return lines;
}

std::string full(double value)
{
    return fmt::format("{:.17g}", value);
}

}  // namespace levelling::detail

namespace levelling {

using textio::tr;
using textio::tr_format;

std::string flagged_summary(const network& net, const adjustment& adjusted)
{
    if (adjusted.critical.status != critical_tau::state::computed) {
        return tr("no observation is tested without a critical tau");
    }
    if (adjusted.flagged == 0) {
        return tr("no observation exceeds the critical tau");
    }
    std::vector<std::size_t> flagged;
    for (const adjusted_observation* tested : detail::tau_order(adjusted)) {
        if (tested->flagged) {
            flagged.push_back(tested->index);
        }
    }
    if (adjusted.flagged == 1) {
        return tr_format("{} of {} observations exceeds the critical tau (*): {}", adjusted.flagged, adjusted.n,
                         detail::names_of(net, flagged));
    }
    return tr_format("{} of {} observations exceed the critical tau (*): {}", adjusted.flagged, adjusted.n,
                     detail::names_of(net, flagged));
}

}  // namespace levelling
