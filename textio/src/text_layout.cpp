#include "textio/text_layout.hpp"

#include "textio/number_text.hpp"
#include "textio/report_markers.hpp"

#include <algorithm>

namespace textio {

namespace {

// Characters, not bytes: continuation bytes of UTF-8 (10xxxxxx) start none.
std::size_t characters(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

std::vector<std::size_t> column_widths(const std::vector<text_row>& rows)
{
    std::vector<std::size_t> widths;
    for (const text_row& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], characters(row[i]));
        }
    }
    return widths;
}

}  // namespace

std::string aligned_rows(const std::vector<text_row>& rows, std::size_t left_columns)
{
    const std::vector<std::size_t> widths = column_widths(rows);
    std::string out;
    for (const text_row& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string padding(widths[i] - characters(row[i]), ' ');
            if (i > 0) {
                line += "  ";
            }
            line += i < left_columns ? row[i] + padding : padding + row[i];
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
    return out;
}

std::string markdown_rows(const std::vector<text_row>& rows, std::size_t left_columns)
{
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += '|';
        for (const std::string& cell : rows[r]) {
            out += ' ' + cell + " |";
        }
        out += '\n';
        if (r == 0) {
            out += '|';
            for (std::size_t i = 0; i < rows[0].size(); ++i) {
                out += i < left_columns ? ":--|" : "--:|";
            }
            out += '\n';
        }
    }
    return out;
}

std::string csv_line(const text_row& row)
{
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += csv_field(row[i]);
    }
    return line + '\n';
}

std::string latex_rows(const std::vector<text_row>& rows)
{
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const std::string& cell = rows[i][j];
            out += j > 0 ? " & " : "";
            out += cell == no_value_marker ? "--" : cell;
        }
        out += " \\\\\n";
        out += i == 0 ? "\\midrule\n" : "";
    }
    return out;
}

}  // namespace textio
