#pragma once
// The fields of one line of a CSV file.

#include <string>
#include <string_view>
#include <vector>

namespace textio::detail {

// The first comma or semicolon of the header line outside quotes; a comma
// when there is none (a file of a single column).
char detect_separator(std::string_view header_line);

// The fields of one line, each without its surrounding blanks and quotes
// ("" inside quotes stands for one quote).  Throws input_error naming the
// line and column of an unterminated quote or of text after a closing quote.
std::vector<std::string> split_fields(std::string_view line, char separator, std::size_t line_number);

// The position of the first byte that is not UTF-8, or npos.
std::size_t invalid_utf8_at(std::string_view text);

}  // namespace textio::detail
