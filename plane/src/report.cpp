// The plane report in its formats, and its CSV tables.

#include "plane/report.hpp"

#include "report_rows.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

namespace plane {

namespace {

using engine::full;
using engine::json_number;
using textio::json_string;
using textio::tr;

struct section {
    std::string title;
    std::vector<textio::text_row> rows;
    std::size_t left_columns = 1;
};

std::vector<section> sections(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping,
                              int digits)
{
    std::vector<section> out{
        {tr("Points"), detail::point_rows(net, adjusted, digits), 1},
        {tr("Error ellipses"), detail::ellipse_rows(net, adjusted, digits), 1},
    };
    if (!adjusted.relative.empty()) {
        out.push_back({tr("Relative error ellipses"), detail::relative_rows(net, adjusted, digits), 2});
    }
    if (!adjusted.orientations.empty()) {
        out.push_back({tr("Orientations"), detail::orientation_rows(net, adjusted, digits), 1});
    }
    out.push_back({tr("Observations"), detail::observation_rows(net, adjusted, digits), 5});
    if (snooping != nullptr && !snooping->rounds.empty()) {
        out.push_back(
            {tr("Data snooping"), engine::snooping_rows(detail::observation_names(net), *snooping, digits), 2});
    }
    return out;
}

std::string text_report(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping,
                        int digits)
{
    std::string out;
    for (const std::string& line : detail::iteration_lines(adjusted, digits)) {
        out += textio::visible(line) + '\n';
    }
    for (const section& s : sections(net, adjusted, snooping, digits)) {
        out += '\n' + textio::aligned_rows(s.rows, s.left_columns);
    }
    out += '\n';
    for (const std::string& line : detail::summary_lines(net, adjusted, snooping, digits)) {
        out += textio::visible(line) + '\n';
    }
    return out;
}

std::string markdown_report(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping,
                            int digits)
{
    std::string out = "## " + std::string(tr("Iteration")) + "\n\n";
    for (const std::string& line : detail::iteration_lines(adjusted, digits)) {
        out += "- " + textio::visible(line) + '\n';
    }
    for (const section& s : sections(net, adjusted, snooping, digits)) {
        out += "\n## " + s.title + "\n\n" + textio::markdown_rows(s.rows, s.left_columns);
    }
    out += "\n## " + std::string(tr("Summary")) + "\n\n";
    for (const std::string& line : detail::summary_lines(net, adjusted, snooping, digits)) {
        out += "- " + textio::visible(line) + '\n';
    }
    return out;
}

std::string optional_cell(const std::optional<double>& value)
{
    return value ? full(*value) : "";
}

const char* kind_key(observation_kind kind)
{
    static constexpr const char* keys[] = {"distance", "direction", "angle", "azimuth"};
    return keys[static_cast<int>(kind)];
}

std::string csv_report(const network& net, const adjustment& adjusted)
{
    const critical::critical_result& critical = adjusted.critical.course;
    const std::string critical_cell = critical ? full(critical->tau) : "";
    std::string out = textio::csv_line({"id", "line", "kind", "at", "from", "to", "set", "value", "sigma", "v", "qvv",
                                        "r", "tau", "critical_tau", "mdb", "gross_error", "controlled"});
    for (const adjusted_observation* tested : engine::tau_order(adjusted)) {
        const observation& o = net.observations[tested->index];
        out += textio::csv_line({o.name, std::to_string(o.line), kind_key(o.kind), o.at, o.from, o.to, o.set,
                                 full(o.value), full(o.sigma), tested->measured ? full(tested->v) : "",
                                 full(tested->qvv), full(tested->redundancy), optional_cell(tested->tau), critical_cell,
                                 optional_cell(tested->mdb), tested->flagged ? "true" : "false",
                                 tested->controlled ? "true" : "false"});
    }
    return out;
}

std::string json_ellipse(const std::optional<ellipse>& e, double scale)
{
    if (!e) {
        return "null";
    }
    return fmt::format("{{\"a\": {}, \"b\": {}, \"azimuth\": {}, \"a_confidence\": {}, \"b_confidence\": {}}}",
                       json_number(e->a), json_number(e->b), json_number(e->azimuth), json_number(scale * e->a),
                       json_number(scale * e->b));
}

template <typename T, typename F>
std::string json_list(const std::vector<T>& items, F item)
{
    std::string out = "[";
    const char* separator = "\n";
    for (const T& x : items) {
        out += separator + std::string("  ") + item(x);
        separator = ",\n";
    }
    return out + (items.empty() ? "]" : "\n ]");
}

// "null" without a datum defect; otherwise its size, what it leaves
// undetermined, its points and the figures that do not depend on it.
std::string json_datum(const adjustment& adjusted)
{
    if (adjusted.datum.defect == 0) {
        return "null";
    }
    std::string points;
    for (const std::string& name : detail::datum_points(adjusted)) {
        points += (points.empty() ? "" : ", ") + json_string(name);
    }
    return fmt::format("{{\"defect\": {}, \"points\": [{}], \"rule\": \"minimum norm\", "
                       "\"independent_of_datum\": [\"v\", \"qvv\", \"r\", \"tau\", \"mdb\", \"sigma0_hat\", "
                       "\"global_test\"], \"explanation\": {}}}",
                       adjusted.datum.defect, points, json_string(adjusted.defect_text));
}

std::string json_report(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping)
{
    const double scale = adjusted.confidence_scale;
    const std::string points = json_list(adjusted.points, [&](const adjusted_point& p) {
        return fmt::format("{{\"name\": {}, \"x\": {}, \"y\": {}, \"sx\": {}, \"sy\": {}, \"sxy\": {}, \"fixed\": {}, "
                           "\"ellipse\": {}, \"computed\": {}{}}}",
                           json_string(p.name), json_number(p.x), json_number(p.y), json_number(p.sx),
                           json_number(p.sy), json_number(p.sxy), p.fixed, json_ellipse(p.standard, scale),
                           p.computed.empty() ? "null" : json_string(p.computed),
                           adjusted.datum.defect > 0 ? fmt::format(", \"datum\": {}", p.datum) : "");
    });
    const std::string orientations = json_list(adjusted.orientations, [](const orientation& o) {
        return fmt::format("{{\"set\": {}, \"value\": {}, \"sigma\": {}}}", json_string(o.set), json_number(o.value),
                           json_number(o.sigma));
    });
    const std::string relative = json_list(adjusted.relative, [&](const relative_pair& r) {
        return fmt::format("{{\"from\": {}, \"to\": {}, \"ellipse\": {}, \"sigma_distance\": {}, "
                           "\"sigma_azimuth\": {}}}",
                           json_string(r.from), json_string(r.to), json_ellipse(r.standard, scale),
                           json_number(r.distance_sigma), json_number(r.azimuth_sigma));
    });
    std::vector<const adjusted_observation*> order = engine::tau_order(adjusted);
    const std::string observations = json_list(order, [&](const adjusted_observation* tested) {
        const observation& o = net.observations[tested->index];
        return fmt::format("{{\"id\": {}, \"line\": {}, \"kind\": \"{}\", \"at\": {}, \"from\": {}, \"to\": {}, "
                           "\"set\": {}, \"value\": {}, \"sigma\": {}, \"v\": {}, \"qvv\": {}, \"r\": {}, \"tau\": {}, "
                           "\"mdb\": {}, \"gross_error\": {}, \"controlled\": {}}}",
                           json_string(o.name), o.line, kind_key(o.kind), json_string(o.at), json_string(o.from),
                           json_string(o.to), json_string(o.set), json_number(o.value), json_number(o.sigma),
                           json_number(tested->measured ? std::optional(tested->v) : std::nullopt),
                           json_number(tested->qvv), json_number(tested->redundancy), json_number(tested->tau),
                           json_number(tested->mdb), tested->flagged, tested->controlled);
    });
    std::vector<std::size_t> lines;
    for (const observation& o : net.observations) {
        lines.push_back(o.line);
    }
    const std::string snooped = engine::json_snooping(detail::observation_names(net), lines, snooping);
    const global_test& global = adjusted.global;
    // A design has no residuals: no vtpv, sigma0_hat or global test.
    const bool design = adjusted.settings.design;
    const std::string global_test =
        design ? std::string("null")
               : fmt::format("{{\"statistic\": {}, \"lower\": {}, \"upper\": {}, \"accepted\": {}}}",
                             json_number(global.statistic), json_number(global.lower), json_number(global.upper),
                             global.accepted);
    return fmt::format(
        "{{\"design\": {}, \"alpha\": {}, \"sigma0\": {}, \"n\": {}, \"u\": {}, \"r\": {}, \"vtpv\": {}, "
        "\"sigma0_hat\": {},\n"
        " \"global_test\": {},\n"
        " \"critical_tau\": {},\n \"delta0\": {}, \"redundancy_sum\": {}, \"gross_errors\": {},\n"
        " \"converged\": {}, \"corrections\": [{}], \"confidence_scale\": {},\n \"datum\": {},\n"
        " \"points\": {},\n \"orientations\": {},\n \"relative\": {},\n \"observations\": {},\n"
        " \"snooping\": {}}}\n",
        design, full(adjusted.settings.alpha), full(adjusted.settings.sigma0), adjusted.n, adjusted.u, adjusted.r,
        design ? "null" : json_number(adjusted.vtpv), design ? "null" : json_number(adjusted.sigma0_hat), global_test,
        engine::json_critical(adjusted.critical), json_number(adjusted.delta0), json_number(adjusted.redundancy.sum),
        adjusted.flagged, adjusted.converged, fmt::join(adjusted.corrections, ", "), json_number(scale),
        json_datum(adjusted), points, orientations, relative, observations, snooped);
}

}  // namespace

std::string render_report(const network& net, const adjustment& adjusted, const engine::snooping_record* snooping,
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

}  // namespace plane
