/*
 * Renders a critical table as grids, one per level, with a row per n in list order and a column
 * per r. Each cell shows the course tau, a marker for an unproven stop, or a marker for a missing
 * or failed value. grid_rows builds the rows, and each format wraps them: aligned text, a single
 * CSV with a level column, Markdown, or one booktabs tabular per level. Text, Markdown and LaTeX
 * end with a note when any cell is unproven. The cell and note helpers are also used by the list
 * renderer.
 */
#include "table_renderers.hpp"
#include "textio/text_layout.hpp"

#include "textio/number_text.hpp"
#include "workbench/table_output.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <string_view>

namespace workbench::detail {

using textio::aligned_rows;
using textio::csv_line;
using textio::fixed;
using textio::latex_rows;
using textio::markdown_rows;
using textio::no_value_marker;
using textio::output_format;
using textio::shortest;
using textio::text_row;
using textio::tr;
using textio::tr_format;
using textio::unproven_marker;
using textio::unproven_note;

namespace {

std::vector<text_row> grid_rows(const critical_table& table, std::size_t alpha_index, int digits,
                                std::string_view column_prefix)
{
    const table_request& request = table.request();
    std::vector<text_row> rows;
    // The first header cell is "n" and each r column is the prefix followed by r, for example
    // "r=2". Rows follow the request order, without sorting by n.
    text_row header{"n"};
    for (const std::int32_t r : request.r_values) {
        header.push_back(fmt::format("{}{}", column_prefix, r));
    }
    rows.push_back(std::move(header));
    for (std::size_t i = 0; i < request.n_values.size(); ++i) {
        text_row row{std::to_string(request.n_values[i])};
        for (std::size_t j = 0; j < request.r_values.size(); ++j) {
            row.push_back(course_tau_text(table.cell(alpha_index, i, j), digits));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string text_grid(const critical_table& table, int digits)
{
    std::string out;
    const std::vector<double>& alphas = table.request().alphas;
    for (std::size_t a = 0; a < alphas.size(); ++a) {
        // A blank line separates the blocks of consecutive levels, with none before the first.
        out += a > 0 ? "\n" : "";
        out += tr_format("critical tau, alpha = {}\n", shortest(alphas[a]));
        out += aligned_rows(grid_rows(table, a, digits, "r="), 0);
    }
    return out + unproven_table_note(table, output_format::text);
}

// One CSV for all levels: the level is the first column.
std::string csv_grid(const critical_table& table, int digits)
{
    std::string out;
    const std::vector<double>& alphas = table.request().alphas;
    for (std::size_t a = 0; a < alphas.size(); ++a) {
        std::vector<text_row> rows = grid_rows(table, a, digits, "r=");
        // The header row is written only for the first level, so the CSV has one header. For
        // example, two levels and three n give one header line and six data lines. The header gets
        // "alpha" in front and each data row gets its level.
        for (std::size_t i = a == 0 ? 0 : 1; i < rows.size(); ++i) {
            rows[i].insert(rows[i].begin(), i == 0 ? "alpha" : shortest(alphas[a]));
            out += csv_line(rows[i]);
        }
    }
    return out;
}

std::string markdown_grid(const critical_table& table, int digits)
{
    std::string out;
    const std::vector<double>& alphas = table.request().alphas;
    for (std::size_t a = 0; a < alphas.size(); ++a) {
        out += a > 0 ? "\n" : "";
        out += tr_format("Critical tau, alpha = {}\n\n", shortest(alphas[a]));
        out += markdown_rows(grid_rows(table, a, digits, "r = "), 0);
    }
    return out + unproven_table_note(table, output_format::markdown);
}

// A booktabs tabular per level: the level in the corner, r over the columns.
std::string latex_grid(const critical_table& table, int digits)
{
    std::string out;
    const table_request& request = table.request();
    const std::size_t columns = request.r_values.size();
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        std::vector<text_row> rows = grid_rows(table, a, digits, "");
        out += a > 0 ? "\n" : "";
        // One r column is set for n and one for each r value, so three r values give "rrrr".
        out += fmt::format("\\begin{{tabular}}{{r{}}}\n\\toprule\n", std::string(columns, 'r'));
        out += fmt::format("$\\alpha = {}$ & \\multicolumn{{{}}}{{c}}{{$r$}} \\\\\n", shortest(request.alphas[a]),
                           columns);
        // The rule runs from column 2 to columns + 1, for example 2-4, so it underlines only the r
        // columns and not the n column.
        out += fmt::format("\\cmidrule(l){{2-{}}}\n", columns + 1);
        // grid_rows gave "n" in the corner and bare r numbers, since the prefix is empty; only the
        // corner needs the math form.
        rows[0][0] = "$n$";
        out += latex_rows(rows);
        out += "\\bottomrule\n\\end{tabular}\n";
    }
    return out + unproven_table_note(table, output_format::latex);
}

}  // namespace

std::string marked_value(const critical_cell& cell, double value, int digits)
{
    // cell.course must hold a value, because it is dereferenced. The marker is appended only when
    // the stop was not proven.
    return fixed(value, digits) + (cell.course->stop_proven ? "" : unproven_marker);
}

std::string course_tau_text(const critical_cell& cell, int digits)
{
    if (cell.course) {
        return marked_value(cell, cell.course->tau, digits);
    }
    // A cell without a value shows no_value_marker when it was not computed and failed_marker
    // otherwise.
    return cell.course.not_computed() ? no_value_marker : failed_marker;
}

std::string unproven_table_note(const critical_table& table, output_format format)
{
    // CSV never gets the note, so its lines stay pure data, and no other format gets it unless at
    // least one cell is unproven.
    if (format == output_format::csv || table.unproven_cells() == 0) {
        return "";
    }
    return fmt::format("\n{} {}\n", unproven_marker, tr(unproven_note));
}

std::string render_grid(const critical_table& table, output_format format, int digits)
{
    switch (format) {
    case output_format::csv:
        return csv_grid(table, digits);
    case output_format::markdown:
        return markdown_grid(table, digits);
    case output_format::latex:
        return latex_grid(table, digits);
    // JSON falls through to the text grid here; render_table sends JSON to render_json before this
    // is reached.
    case output_format::text:
    case output_format::json:
        break;
    }
    return text_grid(table, digits);
}

}  // namespace workbench::detail
