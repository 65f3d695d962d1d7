#pragma once
// Numbers as a spreadsheet set to Portuguese writes them: the comma as the
// decimal mark, and then the semicolon between the fields of a CSV file.

#include <string>
#include <string_view>

namespace textio {

// A CSV text the tool wrote (comma between fields, decimal point) with
// semicolons between the fields and a decimal comma in every number.  The
// columns of names (the header's name, from, to and point) are kept as
// written, whatever they look like.
std::string decimal_comma_csv(std::string_view csv);

// A number typed on the command line with a decimal comma ("0,05") written
// with the point; any other text as it is.
std::string with_decimal_point(std::string_view text);

}  // namespace textio
