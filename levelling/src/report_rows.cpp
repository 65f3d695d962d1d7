// The rows of the levelling report: heights in metres, height differences
// with the engine's test cells, v and MDB in millimetres.

#include "report_parts.hpp"

#include "textio/number_text.hpp"
#include "textio/translation.hpp"

namespace levelling::detail {

namespace {

using textio::fixed;
using textio::tr;

std::string metres(double value, int digits)
{
    return fixed(value, digits + 3);
}

std::string millimetres(double value, int digits)
{
    return fixed(value * 1e3, digits);
}

// The engine's summary in the words of a levelling network.
const engine::report_words levelling_words{
    textio::tr_noop("{}; it stopped: removing \"{}\" would leave {} without a connection to a fixed height"),
};

}  // namespace

std::vector<textio::text_row> height_rows(const adjustment& adjusted, int digits)
{
    const bool free = adjusted.datum.defect > 0;
    std::vector<textio::text_row> rows{{tr("point"), tr("height [m]"), "sigma [mm]"}};
    if (free) {
        rows.front().push_back(tr("datum"));
    }
    for (const adjusted_point& point : adjusted.points) {
        rows.push_back({point.name, metres(point.height, digits),
                        point.fixed ? std::string(tr("fixed")) : millimetres(point.sigma, digits)});
        if (free) {
            rows.back().push_back(point.datum ? "*" : "");
        }
    }
    return rows;
}

std::vector<std::string> datum_lines(const adjustment& adjusted)
{
    if (adjusted.datum.defect == 0) {
        return {};
    }
    std::vector<std::string> datum_points;
    for (const adjusted_point& point : adjusted.points) {
        if (point.datum) {
            datum_points.push_back(point.name);
        }
    }
    std::string list;
    for (std::size_t k = 0; k < datum_points.size(); ++k) {
        list += (k == 0 ? "\"" : ", \"") + datum_points[k] + "\"";
    }
    return {
        adjusted.defect_text,
        textio::tr_format("datum (free network): the heights keep the least sum of the squares of the corrections "
                          "of the {} datum points (*) from their approximate heights, so those corrections add up "
                          "to 0 in each group: {}",
                          datum_points.size(), list),
        tr("v, qvv, r, tau, sigma0_hat and the global test do not depend on the datum; the heights and their "
           "sigmas do (another datum, an S-transformation, moves the heights of each group by one offset)"),
    };
}

std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits)
{
    textio::text_row header{tr("name"), tr("from"), tr("to"), "dh [m]", "sigma [mm]"};
    const textio::text_row test = engine::test_header("mm");
    header.insert(header.end(), test.begin(), test.end());
    std::vector<textio::text_row> rows{header};
    for (const adjusted_observation* tested : engine::tau_order(adjusted)) {
        const height_difference& observation = net.observations[tested->index];
        textio::text_row row{observation.name, observation.from, observation.to, metres(observation.dh, digits),
                             millimetres(observation.sigma, digits)};
        const textio::text_row cells = engine::test_cells(*tested, 1e3, digits);
        row.insert(row.end(), cells.begin(), cells.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> observation_names(const network& net)
{
    std::vector<std::string> names;
    names.reserve(net.observations.size());
    for (const height_difference& observation : net.observations) {
        names.push_back(observation.name);
    }
    return names;
}

std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                                       int digits)
{
    std::vector<std::string> lines =
        engine::summary_lines(observation_names(net), adjusted, snooping, digits, levelling_words);
    const std::vector<std::string> datum = datum_lines(adjusted);
    lines.insert(lines.begin() + 1, datum.begin(), datum.end());
    return lines;
}

}  // namespace levelling::detail

namespace levelling {

std::string flagged_summary(const network& net, const adjustment& adjusted)
{
    return engine::flagged_summary(detail::observation_names(net), adjusted);
}

}  // namespace levelling
