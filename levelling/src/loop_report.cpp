// The misclosures of a levelling network's loops and lines in the tool's
// formats.

#include "levelling/loops.hpp"

#include "engine/report_parts.hpp"
#include "textio/number_text.hpp"
#include "textio/text_layout.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace levelling {

namespace {

using engine::full;
using engine::json_number;
using textio::json_string;
using textio::tr;

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        out += (k == 0 ? "" : separator) + parts[k];
    }
    return out;
}

std::vector<std::string> step_names(const network& net, const loop_misclosure& loop)
{
    std::vector<std::string> names;
    for (const loop_step& step : loop.steps) {
        names.push_back((step.forward ? "" : "-") + net.observations[step.observation].name);
    }
    return names;
}

std::string kind_word(const loop_misclosure& loop)
{
    return loop.line ? tr("line") : tr("loop");
}

std::string within_word(const loop_misclosure& loop)
{
    if (!loop.tolerance) {
        return "-";
    }
    return loop.within() ? tr("yes") : tr("NO");
}

std::vector<textio::text_row> loop_rows(const network& net, const loop_check& check, int digits)
{
    std::vector<textio::text_row> rows{
        {"#", tr("kind"), tr("path"), tr("steps"), "L [km]", tr("w [mm]"), tr("tolerance [mm]"), tr("within")}};
    for (std::size_t k = 0; k < check.loops.size(); ++k) {
        const loop_misclosure& loop = check.loops[k];
        rows.push_back({std::to_string(k + 1), kind_word(loop), joined(loop.points, "-"),
                        joined(step_names(net, loop), " "), loop.length ? textio::fixed(*loop.length, 3) : "-",
                        textio::fixed(loop.misclosure * 1e3, digits),
                        loop.tolerance ? textio::fixed(*loop.tolerance * 1e3, digits) : "-", within_word(loop)});
    }
    return rows;
}

std::vector<std::string> summary_lines(const loop_check& check)
{
    const auto lines = static_cast<std::size_t>(
        std::count_if(check.loops.begin(), check.loops.end(), [](const loop_misclosure& l) { return l.line; }));
    const auto outside = static_cast<std::size_t>(
        std::count_if(check.loops.begin(), check.loops.end(), [](const loop_misclosure& l) { return !l.within(); }));
    std::vector<std::string> out{
        textio::tr_format("points: {}; independent loops: {}; lines between fixed heights: {} (the misclosure w "
                          "runs with the order of the points; \"-L3\" runs against observation L3)",
                          check.points, check.loops.size() - lines, lines)};
    if (check.k) {
        out.push_back(textio::tr_format("tolerance {} mm sqrt(L km): {} of {} outside it", textio::shortest(*check.k),
                                        outside, check.loops.size()));
    } else {
        out.push_back(tr("no tolerance asked for (--loop-tolerance K, mm per square root of km)"));
    }
    if (check.loops.empty()) {
        out.push_back(tr("the network has no loop and no line between two fixed heights: nothing checks its "
                         "observations before the adjustment"));
    }
    return out;
}

std::string csv_loops(const network& net, const loop_check& check)
{
    std::string out = textio::csv_line(
        {"number", "kind", "points", "observations", "length_km", "misclosure", "tolerance", "within"});
    for (std::size_t k = 0; k < check.loops.size(); ++k) {
        const loop_misclosure& loop = check.loops[k];
        out += textio::csv_line({std::to_string(k + 1), loop.line ? "line" : "loop", joined(loop.points, "-"),
                                 joined(step_names(net, loop), " "), loop.length ? full(*loop.length) : "",
                                 full(loop.misclosure), loop.tolerance ? full(*loop.tolerance) : "",
                                 loop.tolerance ? (loop.within() ? "true" : "false") : ""});
    }
    return out;
}

std::string json_list(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        out += (k == 0 ? "" : ", ") + json_string(items[k]);
    }
    return out + "]";
}

std::string json_loops(const network& net, const loop_check& check)
{
    std::string out =
        fmt::format("{{\"points\": {}, \"k_mm_per_sqrt_km\": {}, \"loops\": [", check.points, json_number(check.k));
    for (std::size_t k = 0; k < check.loops.size(); ++k) {
        const loop_misclosure& loop = check.loops[k];
        out += fmt::format("{}\n  {{\"kind\": \"{}\", \"points\": {}, \"observations\": {}, \"length_km\": {}, "
                           "\"misclosure\": {}, \"tolerance\": {}, \"within\": {}}}",
                           k == 0 ? "" : ",", loop.line ? "line" : "loop", json_list(loop.points),
                           json_list(step_names(net, loop)), json_number(loop.length), json_number(loop.misclosure),
                           json_number(loop.tolerance), loop.tolerance ? (loop.within() ? "true" : "false") : "null");
    }
    return out + "\n]}\n";
}

}  // namespace

std::string render_loops(const network& net, const loop_check& check, textio::output_format format, int digits)
{
    switch (format) {
    case textio::output_format::csv:
        return csv_loops(net, check);
    case textio::output_format::json:
        return json_loops(net, check);
    case textio::output_format::markdown: {
        std::string out = "## " + std::string(tr("Loop misclosures")) + "\n\n" +
                          textio::markdown_rows(loop_rows(net, check, digits), 4) + '\n';
        for (const std::string& line : summary_lines(check)) {
            out += "- " + textio::visible(line) + '\n';
        }
        return out;
    }
    case textio::output_format::text:
    case textio::output_format::latex:
        break;
    }
    std::string out = textio::aligned_rows(loop_rows(net, check, digits), 4) + '\n';
    for (const std::string& line : summary_lines(check)) {
        out += textio::visible(line) + '\n';
    }
    return out;
}

}  // namespace levelling
