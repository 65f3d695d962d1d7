/*
 * Renders a table computed with exact values as a flat list, one row per cell in order of level,
 * then n, then r. The eight columns are alpha, n, r, t, tau, t_exact, tau_exact and difference.
 * list_rows builds the rows under either the plain or the LaTeX header. render_list wraps them as
 * CSV, Markdown, a booktabs tabular or aligned text, and every format but CSV adds the unproven
 * note.
 */
#include "table_renderers.hpp"
#include "textio/text_layout.hpp"

#include "textio/number_text.hpp"
#include "workbench/table_output.hpp"

#include <fmt/format.h>

#include <array>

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

namespace {

// The three key columns plus the five values that append_values adds give this count, and each
// header array must match it.
constexpr std::size_t list_columns = 8;

// The headers of the columns, plain and in LaTeX.
constexpr std::array<const char*, list_columns> plain_header{"alpha", "n",       "r",         "t",
                                                             "tau",   "t_exact", "tau_exact", "difference"};
constexpr std::array<const char*, list_columns> latex_header{"$\\alpha$",
                                                             "$n$",
                                                             "$r$",
                                                             "$t$",
                                                             "$\\tau$",
                                                             "$t_{\\mathrm{exact}}$",
                                                             "$\\tau_{\\mathrm{exact}}$",
                                                             "$\\tau - \\tau_{\\mathrm{exact}}$"};

// t, tau, exact t, exact tau and the difference of the taus, or markers.
void append_values(const critical_cell& cell, int digits, text_row& row)
{
    // Without a course value, t and tau both get the marker from course_tau_text, either no value
    // or failed. The three exact columns get no_value_marker, so the row stays eight wide.
    if (!cell.course) {
        const std::string marker = course_tau_text(cell, digits);
        row.insert(row.end(), {marker, marker, no_value_marker, no_value_marker, no_value_marker});
        return;
    }
    // Only the course t and tau carry the unproven marker; the exact values and the difference are
    // printed plainly.
    row.push_back(marked_value(cell, cell.course->t, digits));
    row.push_back(marked_value(cell, cell.course->tau, digits));
    // A course value without an exact one fills the three exact columns with no_value_marker.
    if (!cell.exact) {
        row.insert(row.end(), {no_value_marker, no_value_marker, no_value_marker});
        return;
    }
    row.push_back(fixed(cell.exact->t, digits));
    row.push_back(fixed(cell.exact->tau, digits));
    // The difference is course tau minus exact tau, for example 3.1234 minus 3.1200 gives 0.0034
    // with four digits.
    row.push_back(fixed(cell.course->tau - cell.exact->tau, digits));
}

std::vector<text_row> list_rows(const critical_table& table, int digits,
                                const std::array<const char*, list_columns>& header)
{
    const table_request& request = table.request();
    std::vector<text_row> rows{text_row(header.begin(), header.end())};
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        for (std::size_t i = 0; i < request.n_values.size(); ++i) {
            for (std::size_t j = 0; j < request.r_values.size(); ++j) {
                text_row row{shortest(request.alphas[a]), std::to_string(request.n_values[i]),
                             std::to_string(request.r_values[j])};
                append_values(table.cell(a, i, j), digits, row);
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

std::string latex_list(const critical_table& table, int digits)
{
    const std::vector<text_row> rows = list_rows(table, digits, latex_header);
    // One right-aligned column is set for each of the eight list columns.
    std::string out = fmt::format("\\begin{{tabular}}{{{}}}\n\\toprule\n", std::string(list_columns, 'r'));
    out += latex_rows(rows);
    return out + "\\bottomrule\n\\end{tabular}\n" + unproven_table_note(table, output_format::latex);
}

}  // namespace

std::string render_list(const critical_table& table, output_format format, int digits)
{
    switch (format) {
    // CSV carries no unproven note, so its lines stay pure data.
    case output_format::csv: {
        std::string out;
        for (const text_row& row : list_rows(table, digits, plain_header)) {
            out += csv_line(row);
        }
        return out;
    }
    case output_format::markdown:
        return markdown_rows(list_rows(table, digits, plain_header), 0) + unproven_table_note(table, format);
    case output_format::latex:
        return latex_list(table, digits);
    // JSON falls through to aligned text here; render_table handles JSON before reaching this.
    case output_format::text:
    case output_format::json:
        break;
    }
    return aligned_rows(list_rows(table, digits, plain_header), 0) + unproven_table_note(table, output_format::text);
}

}  // namespace workbench::detail
