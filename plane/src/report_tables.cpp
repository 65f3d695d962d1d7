// The plane report's other CSV tables: points and their ellipses,
// orientations, relative ellipses, the rounds of data snooping and the
// summary's numbers.

#include "plane/report.hpp"

#include "engine/report_parts.hpp"
#include "report_rows.hpp"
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
    const bool free = adjusted.datum.defect > 0;
    textio::text_row header{"point", "x", "y",       "sx",           "sy",           "sxy",     "fixed",
                            "a",     "b", "azimuth", "a_confidence", "b_confidence", "computed"};
    if (free) {
        header.push_back("datum");
    }
    std::string out = textio::csv_line(header);
    for (const adjusted_point& p : adjusted.points) {
        textio::text_row row{
            p.name, full(p.x), full(p.y), full(p.sx), full(p.sy), full(p.sxy), p.fixed ? "true" : "false"};
        append(row, ellipse_cells(p.standard, adjusted.confidence_scale));
        row.push_back(p.computed);
        if (free) {
            row.push_back(p.datum ? "true" : "false");
        }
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

std::string render_summary_csv(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping)
{
    std::vector<textio::text_row> rows = engine::summary_csv_rows(adjusted);
    const std::vector<textio::text_row> own{
        {"steps", std::to_string(adjusted.corrections.size())},
        {"converged", adjusted.converged ? "true" : "false"},
        {"confidence_scale", full(adjusted.confidence_scale)},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    const std::vector<textio::text_row> datum = engine::datum_summary_rows(adjusted, detail::datum_points(adjusted));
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

}  // namespace plane
