// The levelling report in its formats.

#include "levelling/report.hpp"

#include "report_parts.hpp"
#include "textio/number_text.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

namespace levelling {

namespace {

using engine::full;
using engine::json_critical;
using engine::json_number;
using textio::json_string;

std::string text_report(const network& net, const adjustment& adjusted, const snooping_record* snooping, int digits)
{
    std::string out = textio::aligned_rows(detail::height_rows(adjusted, digits), 1) + '\n' +
                      textio::aligned_rows(detail::observation_rows(net, adjusted, digits), 3) + '\n';
    if (snooping != nullptr && !snooping->rounds.empty()) {
        out += textio::aligned_rows(engine::snooping_rows(detail::observation_names(net), *snooping, digits), 2) + '\n';
    }
    for (const std::string& line : detail::summary_lines(net, adjusted, snooping, digits)) {
        out += textio::visible(line) + '\n';
    }
    return out;
}

std::string markdown_report(const network& net, const adjustment& adjusted, const snooping_record* snooping, int digits)
{
    std::string out = "## " + std::string(textio::tr("Heights")) + "\n\n" +
                      textio::markdown_rows(detail::height_rows(adjusted, digits), 1) + "\n## " +
                      textio::tr("Observations") + "\n\n" +
                      textio::markdown_rows(detail::observation_rows(net, adjusted, digits), 3);
    if (snooping != nullptr && !snooping->rounds.empty()) {
        out += "\n## " + std::string(textio::tr("Data snooping")) + "\n\n" +
               textio::markdown_rows(engine::snooping_rows(detail::observation_names(net), *snooping, digits), 2);
    }
    out += "\n## " + std::string(textio::tr("Summary")) + "\n\n";
    for (const std::string& line : detail::summary_lines(net, adjusted, snooping, digits)) {
        out += "- " + textio::visible(line) + '\n';
    }
    return out;
}

std::string optional_cell(const std::optional<double>& value)
{
    return value ? full(*value) : "";
}

std::string csv_report(const network& net, const adjustment& adjusted)
{
    const critical::critical_result& critical = adjusted.critical.course;
    const std::string critical_cell = critical ? full(critical->tau) : "";
    std::string out = textio::csv_line({"name", "line", "from", "to", "dh", "sigma", "v", "qvv", "r", "tau",
                                        "critical_tau", "mdb", "gross_error", "controlled"});
    for (const adjusted_observation* tested : engine::tau_order(adjusted)) {
        const height_difference& observation = net.observations[tested->index];
        out += textio::csv_line({observation.name, std::to_string(observation.line), observation.from, observation.to,
                                 full(observation.dh), full(observation.sigma), full(tested->v), full(tested->qvv),
                                 full(tested->redundancy), optional_cell(tested->tau), critical_cell,
                                 optional_cell(tested->mdb), tested->flagged ? "true" : "false",
                                 tested->controlled ? "true" : "false"});
    }
    return out;
}

std::string json_points(const adjustment& adjusted)
{
    std::string out = "[";
    const char* separator = "\n";
    for (const adjusted_point& point : adjusted.points) {
        out += fmt::format("{}  {{\"name\": {}, \"height\": {}, \"sigma\": {}, \"fixed\": {}{}}}", separator,
                           json_string(point.name), json_number(point.height), json_number(point.sigma), point.fixed,
                           adjusted.datum.defect > 0 ? fmt::format(", \"datum\": {}", point.datum) : "");
        separator = ",\n";
    }
    return out + "\n ]";
}

std::string json_observations(const network& net, const adjustment& adjusted)
{
    std::string out = "[";
    const char* separator = "\n";
    for (const adjusted_observation* tested : engine::tau_order(adjusted)) {
        const height_difference& observation = net.observations[tested->index];
        out += fmt::format("{}  {{\"name\": {}, \"line\": {}, \"from\": {}, \"to\": {}, \"dh\": {}, \"sigma\": {}, "
                           "\"v\": {}, \"qvv\": {}, \"r\": {}, \"tau\": {}, \"mdb\": {}, \"gross_error\": {}, "
                           "\"controlled\": {}}}",
                           separator, json_string(observation.name), observation.line, json_string(observation.from),
                           json_string(observation.to), json_number(observation.dh), json_number(observation.sigma),
                           json_number(tested->v), json_number(tested->qvv), json_number(tested->redundancy),
                           json_number(tested->tau), json_number(tested->mdb), tested->flagged, tested->controlled);
        separator = ",\n";
    }
    return out + "\n ]";
}

// Each observation's line in its file, in model order.
std::vector<std::size_t> observation_lines(const network& net)
{
    std::vector<std::size_t> lines;
    lines.reserve(net.observations.size());
    for (const height_difference& observation : net.observations) {
        lines.push_back(observation.line);
    }
    return lines;
}

// "null" without a datum defect; otherwise its size, its groups and the
// figures that do not depend on it.
std::string json_datum(const adjustment& adjusted)
{
    if (adjusted.datum.defect == 0) {
        return "null";
    }
    std::string groups;
    for (const std::vector<std::string>& group : adjusted.free_groups) {
        std::string names;
        for (const std::string& name : group) {
            names += (names.empty() ? "" : ", ") + json_string(name);
        }
        groups += (groups.empty() ? "[" : ", [") + names + "]";
    }
    std::string points;
    for (const adjusted_point& point : adjusted.points) {
        if (point.datum) {
            points += (points.empty() ? "" : ", ") + json_string(point.name);
        }
    }
    return fmt::format("{{\"defect\": {}, \"groups\": [{}], \"points\": [{}], \"rule\": \"minimum norm\", "
                       "\"independent_of_datum\": [\"v\", \"qvv\", \"r\", \"tau\", \"mdb\", \"sigma0_hat\", "
                       "\"global_test\"], \"explanation\": {}}}",
                       adjusted.datum.defect, groups, points, json_string(adjusted.defect_text));
}

std::string json_report(const network& net, const adjustment& adjusted, const snooping_record* snooping)
{
    const global_test& global = adjusted.global;
    return fmt::format(
        "{{\"alpha\": {}, \"sigma0\": {}, \"n\": {}, \"u\": {}, \"r\": {}, \"vtpv\": {}, \"sigma0_hat\": {},\n"
        " \"global_test\": {{\"statistic\": {}, \"lower\": {}, \"upper\": {}, \"accepted\": {}}},\n"
        " \"critical_tau\": {},\n \"delta0\": {}, \"redundancy_sum\": {}, \"gross_errors\": {},\n"
        " \"datum\": {},\n \"points\": {},\n \"observations\": {},\n \"snooping\": {}}}\n",
        full(adjusted.settings.alpha), full(adjusted.settings.sigma0), adjusted.n, adjusted.u, adjusted.r,
        json_number(adjusted.vtpv), json_number(adjusted.sigma0_hat), json_number(global.statistic),
        json_number(global.lower), json_number(global.upper), global.accepted, json_critical(adjusted.critical),
        json_number(adjusted.delta0), json_number(adjusted.redundancy.sum), adjusted.flagged, json_datum(adjusted),
        json_points(adjusted), json_observations(net, adjusted),
        engine::json_snooping(detail::observation_names(net), observation_lines(net), snooping));
}

}  // namespace

std::string render_report(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                          textio::output_format format, int digits)
{
    switch (format) {
    case textio::output_format::csv:
        return csv_report(net, adjusted);
    case textio::output_format::json:
        return json_report(net, adjusted, snooping);
    case textio::output_format::markdown:
        return markdown_report(net, adjusted, snooping, digits);
    case textio::output_format::text:
    case textio::output_format::latex:
        break;
    }
    return text_report(net, adjusted, snooping, digits);
}

std::string render_heights_csv(const adjustment& adjusted)
{
    const bool free = adjusted.datum.defect > 0;
    textio::text_row header{"point", "height", "sigma", "fixed"};
    if (free) {
        header.push_back("datum");
    }
    std::string out = textio::csv_line(header);
    for (const adjusted_point& point : adjusted.points) {
        textio::text_row row{point.name, full(point.height), full(point.sigma), point.fixed ? "true" : "false"};
        if (free) {
            row.push_back(point.datum ? "true" : "false");
        }
        out += textio::csv_line(row);
    }
    return out;
}

}  // namespace levelling
