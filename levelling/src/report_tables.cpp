// The levelling report's other CSV tables: the rounds of data snooping and
// the summary's numbers, beside the observations and the heights.

#include "levelling/report.hpp"

#include "engine/report_parts.hpp"
#include "textio/text_layout.hpp"

#include <string>

namespace levelling {

using engine::full;

std::string render_snooping_csv(const network& net, const snooping_record& snooping)
{
    std::string out = textio::csv_line(
        {"round", "removed", "line", "tau", "critical_tau", "critical_tau_proven", "n", "r", "sigma0_hat"});
    for (std::size_t k = 0; k < snooping.rounds.size(); ++k) {
        const snooping_round& round = snooping.rounds[k];
        const height_difference& removed = net.observations[round.removed];
        out += textio::csv_line({std::to_string(k + 1), removed.name, std::to_string(removed.line), full(round.tau),
                                 full(round.critical_tau), round.critical_tau_proven ? "true" : "false",
                                 std::to_string(round.n), std::to_string(round.r), full(round.sigma0_hat)});
    }
    return out;
}

std::string render_summary_csv(const network& net, const adjustment& adjusted, const snooping_record* snooping)
{
    const global_test& global = adjusted.global;
    const critical_tau& critical = adjusted.critical;
    const critical::critical_result& course = critical.course;
    const char* status = course ? "computed" : "not_computed";
    status = course.failure() != nullptr ? "failed" : status;
    std::vector<textio::text_row> rows{
        {"quantity", "value"},
        {"alpha", full(adjusted.settings.alpha)},
        {"sigma0", full(adjusted.settings.sigma0)},
        {"n", std::to_string(adjusted.n)},
        {"u", std::to_string(adjusted.u)},
        {"r", std::to_string(adjusted.r)},
        {"vtpv", full(adjusted.vtpv)},
        {"sigma0_hat", full(adjusted.sigma0_hat)},
        {"global_statistic", full(global.statistic)},
        {"global_lower", full(global.lower)},
        {"global_upper", full(global.upper)},
        {"global_accepted", global.accepted ? "true" : "false"},
        {"critical_tau_status", status},
        {"critical_tau", course ? full(course->tau) : ""},
        {"critical_tau_proven", course && !course->stop_proven ? "false" : "true"},
        {"exact_tau", critical.exact_tau ? full(*critical.exact_tau) : ""},
        {"delta0", full(adjusted.delta0)},
        {"redundancy_sum", full(adjusted.redundancy.sum)},
        {"gross_errors", std::to_string(adjusted.flagged)},
    };
    if (adjusted.datum.defect > 0) {
        std::string points;
        for (const adjusted_point& point : adjusted.points) {
            if (point.datum) {
                points += (points.empty() ? "" : " ") + point.name;
            }
        }
        rows.push_back({"datum_defect", std::to_string(adjusted.datum.defect)});
        rows.push_back({"datum_points", points});
        rows.push_back({"datum_rule", "minimum_norm"});
    }
    if (snooping != nullptr) {
        static constexpr const char* ends[] = {"clean", "would_cut_off", "no_critical_tau"};
        rows.push_back({"snooping_removed", std::to_string(snooping->rounds.size())});
        rows.push_back({"snooping_end", ends[static_cast<int>(snooping->end)]});
        if (snooping->end == snooping_end::would_cut_off) {
            rows.push_back({"snooping_kept", net.observations[snooping->kept].name});
        }
    }
    std::string out;
    for (const textio::text_row& row : rows) {
        out += textio::csv_line(row);
    }
    return out;
}

}  // namespace levelling
