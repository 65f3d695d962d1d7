/*
 * Writes a critical table as one JSON object whose "cells" array holds an object per cell, in
 * order of level, then n, then r. Each object gives alpha, n and r and then the fields from
 * json_cell. render_table chooses the renderer: JSON always comes here, other formats go to the
 * list when exact values were requested and to the grid otherwise.
 */
#include "table_renderers.hpp"

#include "textio/number_text.hpp"
#include "workbench/table_output.hpp"

#include <fmt/format.h>

namespace workbench::detail {

using textio::json_fixed;
using textio::json_string;
using textio::output_format;
using textio::shortest;

namespace {

std::string json_cell(const critical_cell& cell, bool exact, int digits)
{
    std::string out;
    const critical::critical_result& course = cell.course;
    // t and the exact fields appear only when exact values were requested, while tau is always
    // present. Each is null when the cell has no course value.
    if (exact) {
        out += fmt::format(", \"t\": {}", course ? json_fixed(course->t, digits) : "null");
    }
    out += fmt::format(", \"tau\": {}", course ? json_fixed(course->tau, digits) : "null");
    if (exact) {
        // The exact values and the difference are written only when both the course and the exact
        // result exist.
        const bool has_exact = course && cell.exact;
        out += fmt::format(", \"t_exact\": {}, \"tau_exact\": {}, \"difference\": {}",
                           has_exact ? json_fixed(cell.exact->t, digits) : "null",
                           has_exact ? json_fixed(cell.exact->tau, digits) : "null",
                           has_exact ? json_fixed(course->tau - cell.exact->tau, digits) : "null");
    }
    // stop_proven is written only when false, so its absence means either a proven stop or no
    // value.
    if (course && !course->stop_proven) {
        out += ", \"stop_proven\": false";
    }
    if (const critical::math_error* failure = course.failure()) {
        out += fmt::format(", \"error\": {}", json_string(failure->report_text(" ")));
    }
    return out;
}

}  // namespace

std::string render_json(const critical_table& table, int digits)
{
    const table_request& request = table.request();
    std::string out = "{\"cells\": [";
    // The separator starts as a newline and becomes a comma and newline after the first cell, so
    // the array has no trailing comma. For example, two cells give a line for each, indented by
    // two spaces, followed by "]}".
    const char* separator = "\n";
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        for (std::size_t i = 0; i < request.n_values.size(); ++i) {
            for (std::size_t j = 0; j < request.r_values.size(); ++j) {
                // json_cell's text begins with ", ", so it follows r directly inside the object.
                out += fmt::format("{}  {{\"alpha\": {}, \"n\": {}, \"r\": {}{}}}", separator,
                                   shortest(request.alphas[a]), request.n_values[i], request.r_values[j],
                                   json_cell(table.cell(a, i, j), request.exact, digits));
                separator = ",\n";
            }
        }
    }
    return out + "\n]}\n";
}

}  // namespace workbench::detail

namespace workbench {

std::string render_table(const critical_table& table, textio::output_format format, int digits)
{
    if (format == textio::output_format::json) {
        return detail::render_json(table, digits);
    }
    return table.request().exact ? detail::render_list(table, format, digits)
                                 : detail::render_grid(table, format, digits);
}

}  // namespace workbench
