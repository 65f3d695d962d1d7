// The levelling report's other CSV tables: the rounds of data snooping and
// the summary's numbers, beside the observations and the heights.

#include "levelling/report.hpp"

#include "engine/report_parts.hpp"
#include "report_parts.hpp"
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
    std::vector<textio::text_row> rows = engine::summary_csv_rows(adjusted);
    std::vector<std::string> datum_points;
    for (const adjusted_point& point : adjusted.points) {
        if (point.datum) {
            datum_points.push_back(point.name);
        }
    }
    const std::vector<textio::text_row> datum = engine::datum_summary_rows(adjusted, datum_points);
    rows.insert(rows.end(), datum.begin(), datum.end());
    if (snooping != nullptr) {
        const std::vector<textio::text_row> snooped =
            engine::snooping_summary_rows(detail::observation_names(net), *snooping);
        rows.insert(rows.end(), snooped.begin(), snooped.end());
    }
    std::string out;
    for (const textio::text_row& row : rows) {
        out += textio::csv_line(row);
    }
    return out;
}

}  // namespace levelling
