// The plane report's other CSV tables: points and their ellipses,
// orientations, relative ellipses, the rounds of data snooping and the
// summary's numbers.

#include "plane/report.hpp"

#include "engine/report_parts.hpp"
#include "textio/text_layout.hpp"

namespace plane {

using engine::full;

namespace {

textio::text_row ellipse_cells(const std::optional<ellipse>& e, double scale)
{
    if (!e) {
        return {"", "", "", "", ""};
    }
    return {full(e->a), full(e->b), full(e->azimuth), full(scale * e->a), full(scale * e->b)};
}

void append(textio::text_row& row, const textio::text_row& more)
{
    row.insert(row.end(), more.begin(), more.end());
}

}  // namespace

std::string render_points_csv(const adjustment& adjusted)
{
    std::string out = textio::csv_line({"point", "x", "y", "sx", "sy", "sxy", "fixed", "a", "b", "azimuth",
                                        "a_confidence", "b_confidence", "computed"});
    for (const adjusted_point& p : adjusted.points) {
        textio::text_row row{
            p.name, full(p.x), full(p.y), full(p.sx), full(p.sy), full(p.sxy), p.fixed ? "true" : "false"};
        append(row, ellipse_cells(p.standard, adjusted.confidence_scale));
        row.push_back(p.computed);
        out += textio::csv_line(row);
    }
    return out;
}

std::string render_orientations_csv(const adjustment& adjusted)
{
    std::string out = textio::csv_line({"set", "orientation", "sigma"});
    for (const orientation& o : adjusted.orientations) {
        out += textio::csv_line({o.set, full(o.value), full(o.sigma)});
    }
    return out;
}

std::string render_relative_csv(const adjustment& adjusted)
{
    std::string out = textio::csv_line(
        {"from", "to", "a", "b", "azimuth", "a_confidence", "b_confidence", "sigma_distance", "sigma_azimuth"});
    for (const relative_pair& r : adjusted.relative) {
        textio::text_row row{r.from, r.to};
        append(row, ellipse_cells(r.standard, adjusted.confidence_scale));
        row.push_back(full(r.distance_sigma));
        row.push_back(full(r.azimuth_sigma));
        out += textio::csv_line(row);
    }
    return out;
}

std::string render_snooping_csv(const network& net, const engine::snooping_record& snooping)
{
    std::string out = textio::csv_line(
        {"round", "removed", "line", "tau", "critical_tau", "critical_tau_proven", "n", "r", "sigma0_hat"});
    for (std::size_t k = 0; k < snooping.rounds.size(); ++k) {
        const engine::snooping_round& round = snooping.rounds[k];
        const observation& removed = net.observations[round.removed];
        out += textio::csv_line({std::to_string(k + 1), removed.name, std::to_string(removed.line), full(round.tau),
                                 full(round.critical_tau), round.critical_tau_proven ? "true" : "false",
                                 std::to_string(round.n), std::to_string(round.r), full(round.sigma0_hat)});
    }
    return out;
}

std::string render_summary_csv(const adjustment& adjusted, const engine::snooping_record* snooping)
{
    const global_test& global = adjusted.global;
    const critical::critical_result& course = adjusted.critical.course;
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
        {"delta0", full(adjusted.delta0)},
        {"redundancy_sum", full(adjusted.redundancy.sum)},
        {"gross_errors", std::to_string(adjusted.flagged)},
        {"steps", std::to_string(adjusted.corrections.size())},
        {"converged", adjusted.converged ? "true" : "false"},
        {"confidence_scale", full(adjusted.confidence_scale)},
    };
    if (snooping != nullptr) {
        static constexpr const char* ends[] = {"clean", "would_cut_off", "no_critical_tau"};
        rows.push_back({"snooping_removed", std::to_string(snooping->rounds.size())});
        rows.push_back({"snooping_end", ends[static_cast<int>(snooping->end)]});
    }
    std::string out;
    for (const textio::text_row& row : rows) {
        out += textio::csv_line(row);
    }
    return out;
}

}  // namespace plane
