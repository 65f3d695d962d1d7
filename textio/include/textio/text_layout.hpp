#pragma once
// Rows of ready-made cells laid out for the terminal, for CSV and for
// Markdown, for every report of the tool.

#include <cstddef>
#include <string>
#include <vector>

namespace textio {

using text_row = std::vector<std::string>;

// Columns padded to their widest cell (counted in characters of UTF-8) and
// separated by two blanks; the first left_columns columns are aligned left,
// the others right.  Trailing blanks are not written.
std::string aligned_rows(const std::vector<text_row>& rows, std::size_t left_columns);

// A header row and body rows as a Markdown pipe table; the first
// left_columns columns are aligned left, the others right.
std::string markdown_rows(const std::vector<text_row>& rows, std::size_t left_columns);

// A header row and body rows as the lines of a booktabs tabular, from the
// header to the last body row: "&" between cells, "\\" at each line's end,
// \midrule under the header, and "--" for a cell without a value.
std::string latex_rows(const std::vector<text_row>& rows);

// One CSV line, fields quoted where needed, ending in a line feed.
std::string csv_line(const text_row& row);

}  // namespace textio
