#pragma once
// The reading rules every CSV file of the tool follows, for the readers of
// residual files and of levelling networks alike.
//
// A file is UTF-8 text (or Windows-1252: read_text_file) with a header line;
// fields are separated by the first comma or semicolon of the header (outside
// quotes) and may be quoted ("" in
// quotes stands for one quote); decimals are written with a point, or, in a
// file separated by semicolons (as spreadsheets set to Portuguese save it),
// with a comma as well; there are no thousands separators.  A byte order mark
// at the start, CRLF line ends and blank lines are read as well.  Columns are
// found by their English or Portuguese names, whatever their case and accents.
// Whatever does not fit is refused with its line and column (input_error),
// never guessed at.

#include "textio/input_error.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

struct csv_line {
    std::string_view text;   // without its line end
    std::size_t number = 0;  // 1-based, blank lines counted
};

struct csv_text {
    char separator = ',';
    std::vector<csv_line> lines;  // the non-blank lines; the first is the header
};

// The lines of a file's text and its separator; no lines for a text that is
// empty or blank.
csv_text split_csv_text(std::string_view text);

// The fields of a line, each without its surrounding blanks and quotes.
// Throws input_error naming the line and column of a field that is not
// UTF-8, an unterminated quote or text after a closing quote.
std::vector<std::string> csv_fields(const csv_line& line, char separator);

// The fields of a line below the header, which must have as many as the
// header's header_fields.
std::vector<std::string> csv_record(const csv_line& line, char separator, std::size_t header_fields);

// The position of the column named wanted (its English name) in the header,
// or nothing; the header may name it in English or Portuguese, in any case,
// with or without accents (src/column_names.cpp).  Throws input_error when the header
// names it twice.
std::optional<std::size_t> find_csv_column(const std::vector<std::string>& header, std::string_view wanted,
                                           std::size_t line_number);

// "line L: the header has no column "C"" followed by hint.
input_error missing_csv_column(std::size_t line_number, std::string_view column, std::string_view hint);

struct cell_place {
    std::size_t line = 0;
    std::size_t column = 0;  // 0-based
    std::string_view column_name;
};

// "line L, column C (name): what".
input_error cell_error(const cell_place& place, std::string_view what);

// A cell as a message quotes it: a long one cut to its first characters,
// never inside a UTF-8 sequence.
std::string quoted_cell(std::string_view field);

// The finite number a whole field spells (a leading plus allowed), or
// nothing.  In a file whose separator is the semicolon a comma is a decimal
// mark too; a field with both a comma and a point is no number there.
std::optional<double> parse_csv_number(std::string_view field, char separator);

// Why a field is no number: empty, or "\"x\" is not a number", with a hint
// when it holds a comma.
std::string not_a_number_text(std::string_view field, char separator);

// The number of a cell; throws cell_error with not_a_number_text.
double read_csv_number(std::string_view field, const cell_place& place, char separator);

// The whole of a file of at most max_bytes, its bytes as they are.  Throws
// input_error whose message begins with the path when it is a folder, cannot
// be opened or read, or is larger.
std::string read_file_bytes(const std::filesystem::path& path, std::uintmax_t max_bytes);

// read_file_bytes as UTF-8: a file that is not UTF-8 is decoded as
// Windows-1252, with a note (windows_1252.hpp).
std::string read_text_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

// The start of a file up to the end of its first non-blank line, its header
// (at most 64 KiB), decoded as read_text_file decodes but without a note: a
// look at the columns before the file is read.  Nothing for a file that
// cannot be opened.
std::optional<std::string> read_csv_header_text(const std::filesystem::path& path);

}  // namespace textio
