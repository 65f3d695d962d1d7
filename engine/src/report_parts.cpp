// The parts of the report that every kind of network shares.

#include "engine/report_parts.hpp"

#include "textio/number_text.hpp"
#include "textio/report_markers.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using textio::tr;
using textio::tr_format;

namespace {

using textio::fixed;
using textio::shortest;

// A critical value, marked where it is the bisection's and not the proven stop.
std::string marked(double critical_tau, bool stop_proven, int digits)
{
    return fixed(critical_tau, digits) + (stop_proven ? "" : textio::unproven_marker);
}

bool any_unproven(const adjustment& adjusted, const snooping_record* snooping)
{
    bool unproven = adjusted.critical.course && !adjusted.critical.course->stop_proven;
    if (snooping != nullptr) {
        for (const snooping_round& round : snooping->rounds) {
            unproven = unproven || !round.critical_tau_proven;
        }
    }
    return unproven;
}

std::string names_of(const std::vector<std::string>& names, const std::vector<std::size_t>& indices)
{
    std::string list;
    for (const std::size_t i : indices) {
        list += (list.empty() ? "" : ", ") + names[i];
    }
    return list;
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
    if (critical.course) {
        return tr_format("critical tau {} ({}){}", marked(critical.course->tau, critical.course->stop_proven, digits),
                         settings,
                         critical.exact_tau ? tr_format(", exact value {}", fixed(*critical.exact_tau, digits)) : "");
    }
    if (const critical::math_error* failure = critical.course.failure()) {
        return tr_format("no critical tau ({}): {}", settings, failure->report_text(" "));
    }
    return tr_format("no critical tau ({}): the course computes none for r <= 1", settings);
}

std::string snooping_line(const std::vector<std::string>& names, const snooping_record& snooping,
                          const report_words& words)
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
    return tr_format(words.snooping_cut_off, rounds, names[snooping.kept], fmt::join(snooping.cut_off, ", "));
}

// How snooping ended, as the tables and the JSON name it.
const char* end_key(snooping_end end)
{
    static constexpr const char* keys[] = {"clean", "would_cut_off", "no_critical_tau"};
    return keys[static_cast<int>(end)];
}

}  // namespace

std::vector<const adjusted_observation*> tau_order(const adjustment& adjusted)
{
    // Each observation's rank worked out once, not at every comparison:
    // in a design, where nothing is tested yet, the least controlled first,
    // else the largest tau first (negated, so that both sort ascending);
    // equal ranks keep the file's order.
    const bool design = adjusted.settings.design;
    std::vector<std::pair<double, const adjusted_observation*>> ranked;
    ranked.reserve(adjusted.observations.size());
    for (const adjusted_observation& observation : adjusted.observations) {
        ranked.emplace_back(design ? rank_of(observation.redundancy) : -rank_of(observation.tau.value_or(-1.0)),
                            &observation);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const adjusted_observation*> order;
    order.reserve(ranked.size());
    for (const auto& [rank, observation] : ranked) {
        order.push_back(observation);
    }
    return order;
}

textio::text_row test_header(std::string_view unit)
{
    return {fmt::format("v [{}]", unit), "r", "tau", fmt::format("MDB [{}]", unit), ""};
}

textio::text_row test_cells(const adjusted_observation& tested, double scale, int digits)
{
    const std::string none = textio::no_value_marker;
    return {tested.measured ? fixed(tested.v * scale, digits) : none, fixed(tested.redundancy, digits),
            tested.tau ? fixed(*tested.tau, digits) : none, tested.mdb ? fixed(*tested.mdb * scale, digits) : none,
            tested.flagged ? "*" : ""};
}

std::vector<textio::text_row> snooping_rows(const std::vector<std::string>& names, const snooping_record& snooping,
                                            int digits)
{
    std::vector<textio::text_row> rows{
        {tr("round"), tr("removed"), "tau", tr("critical tau"), "n", "r", tr("sigma0_hat after")}};
    for (std::size_t k = 0; k < snooping.rounds.size(); ++k) {
        const snooping_round& round = snooping.rounds[k];
        rows.push_back({std::to_string(k + 1), names[round.removed], fixed(round.tau, digits),
                        marked(round.critical_tau, round.critical_tau_proven, digits), std::to_string(round.n),
                        std::to_string(round.r), fixed(round.sigma0_hat, digits)});
    }
    return rows;
}

std::vector<std::string> summary_lines(const std::vector<std::string>& names, const adjustment& adjusted,
                                       const snooping_record* snooping, int digits, const report_words& words)
{
    std::vector<std::string> lines{
        adjusted.datum.defect == 0 ? tr_format("n {}, unknowns {}, r {}", adjusted.n, adjusted.u, adjusted.r)
                                   : tr_format("n {}, unknowns {}, datum defect {}, r = n - u + d = {}", adjusted.n,
                                               adjusted.u, adjusted.datum.defect, adjusted.r),
    };
    if (adjusted.settings.design) {
        // Nothing measured: what the design does tell stands where sigma0_hat,
        // the global test and the flagged observations would.
        lines.push_back(tr_format("design (pre-analysis): nothing is measured yet, so there is no v, tau, sigma0_hat "
                                  "or global test; the standard deviations and ellipses are a priori (sigma0 {}), r "
                                  "follows from the geometry and the sigmas, and each MDB is the gross error the tau "
                                  "test would find with power {:.0f} %",
                                  shortest(adjusted.settings.sigma0), 100 * reliability_power));
        lines.push_back(critical_line(adjusted, digits));
    } else {
        lines.push_back(tr_format("sigma0_hat {} (a priori {})", fixed(adjusted.sigma0_hat, digits),
                                  shortest(adjusted.settings.sigma0)));
        lines.push_back(global_test_line(adjusted, digits));
        lines.push_back(critical_line(adjusted, digits));
        lines.push_back(flagged_summary(names, adjusted));
    }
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
                                  shortest(least_controlled_redundancy), names_of(names, uncontrolled)));
    }
    if (snooping != nullptr) {
        lines.push_back(snooping_line(names, *snooping, words));
        for (std::size_t k = 0; k < snooping->rounds.size(); ++k) {
            const snooping_round& round = snooping->rounds[k];
            if (!round.tied.empty()) {
                lines.push_back(tr_format("round {}: {} has the tau of {}, and the data cannot tell which of them is "
                                          "wrong: the first in the file was removed",
                                          k + 1, names[round.removed], names_of(names, round.tied)));
            }
        }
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

std::string json_number(const std::optional<double>& value)
{
    return value && std::isfinite(*value) ? full(*value) : "null";
}

std::string json_critical(const critical_tau& critical)
{
    const critical::critical_result& course = critical.course;
    const critical::math_error* failure = course.failure();
    const char* status = course ? "computed" : "not_computed";
    status = failure != nullptr ? "failed" : status;
    return fmt::format("{{\"status\": \"{}\", \"tau\": {}, \"t\": {},{} \"exact_tau\": {}, \"failure\": {}}}", status,
                       course ? full(course->tau) : "null", course ? full(course->t) : "null",
                       course && !course->stop_proven ? " \"stop_proven\": false," : "",
                       json_number(critical.exact_tau),
                       failure != nullptr ? textio::json_string(failure->report_text(" ")) : "null");
}

std::string flagged_summary(const std::vector<std::string>& names, const adjustment& adjusted)
{
    if (!adjusted.critical.course) {
        return tr("no observation is tested without a critical tau");
    }
    if (adjusted.flagged == 0) {
        return tr("no observation exceeds the critical tau");
    }
    std::vector<std::size_t> flagged;
    for (const adjusted_observation* tested : tau_order(adjusted)) {
        if (tested->flagged) {
            flagged.push_back(tested->index);
        }
    }
    if (adjusted.flagged == 1) {
        return tr_format("{} of {} observations exceeds the critical tau (*): {}", adjusted.flagged, adjusted.n,
                         names_of(names, flagged));
    }
    return tr_format("{} of {} observations exceed the critical tau (*): {}", adjusted.flagged, adjusted.n,
                     names_of(names, flagged));
}

std::vector<textio::text_row> summary_csv_rows(const adjustment& adjusted)
{
    const global_test& global = adjusted.global;
    const critical_tau& critical = adjusted.critical;
    const critical::critical_result& course = critical.course;
    const char* status = course ? "computed" : "not_computed";
    status = course.failure() != nullptr ? "failed" : status;
    // A design has no residuals: their figures stay empty.
    const bool design = adjusted.settings.design;
    const auto measured = [design](std::string cell) { return design ? std::string() : cell; };
    std::vector<textio::text_row> rows{
        {"quantity", "value"},
        {"alpha", full(adjusted.settings.alpha)},
        {"sigma0", full(adjusted.settings.sigma0)},
        {"n", std::to_string(adjusted.n)},
        {"u", std::to_string(adjusted.u)},
        {"r", std::to_string(adjusted.r)},
        {"vtpv", measured(full(adjusted.vtpv))},
        {"sigma0_hat", measured(full(adjusted.sigma0_hat))},
        {"global_statistic", measured(full(global.statistic))},
        {"global_lower", measured(full(global.lower))},
        {"global_upper", measured(full(global.upper))},
        {"global_accepted", measured(global.accepted ? "true" : "false")},
        {"critical_tau_status", status},
        {"critical_tau", course ? full(course->tau) : ""},
        {"critical_tau_proven", course && !course->stop_proven ? "false" : "true"},
        {"exact_tau", critical.exact_tau ? full(*critical.exact_tau) : ""},
        {"delta0", full(adjusted.delta0)},
        {"redundancy_sum", full(adjusted.redundancy.sum)},
        {"gross_errors", std::to_string(adjusted.flagged)},
    };
    if (design) {
        rows.push_back({"design", "true"});
    }
    return rows;
}

std::vector<textio::text_row> snooping_summary_rows(const std::vector<std::string>& names,
                                                    const snooping_record& snooping)
{
    std::vector<textio::text_row> rows{{"snooping_removed", std::to_string(snooping.rounds.size())},
                                       {"snooping_end", end_key(snooping.end)}};
    if (snooping.end == snooping_end::would_cut_off) {
        rows.push_back({"snooping_kept", names[snooping.kept]});
    }
    return rows;
}

std::string json_snooping(const std::vector<std::string>& names, const std::vector<std::size_t>& lines,
                          const snooping_record* snooping)
{
    if (snooping == nullptr) {
        return "null";
    }
    std::string out = "{\"rounds\": [";
    const char* separator = "\n";
    for (const snooping_round& round : snooping->rounds) {
        out += fmt::format("{}  {{\"removed\": {}, \"line\": {}, \"tau\": {}, \"critical_tau\": {},{} \"n\": {}, "
                           "\"r\": {}, \"sigma0_hat\": {}}}",
                           separator, textio::json_string(names[round.removed]), lines[round.removed],
                           json_number(round.tau), json_number(round.critical_tau),
                           round.critical_tau_proven ? "" : " \"stop_proven\": false,", round.n, round.r,
                           json_number(round.sigma0_hat));
        separator = ",\n";
    }
    out += fmt::format("{}], \"end\": \"{}\"", snooping->rounds.empty() ? "" : "\n ", end_key(snooping->end));
    if (snooping->end == snooping_end::would_cut_off) {
        std::string points;
        for (const std::string& point : snooping->cut_off) {
            points += (points.empty() ? "" : ", ") + textio::json_string(point);
        }
        out += fmt::format(", \"kept\": {}, \"cut_off\": [{}]", textio::json_string(names[snooping->kept]), points);
    }
    return out + "}";
}

std::vector<textio::text_row> datum_summary_rows(const adjustment& adjusted, const std::vector<std::string>& points)
{
    if (adjusted.datum.defect == 0) {
        return {};
    }
    std::string names;
    for (const std::string& point : points) {
        names += (names.empty() ? "" : " ") + point;
    }
    return {{"datum_defect", std::to_string(adjusted.datum.defect)},
            {"datum_points", names},
            {"datum_rule", "minimum_norm"}};
}

}  // namespace engine
