#pragma once
// Numbers and texts as the tool's outputs write them.

#include <string>
#include <string_view>

namespace textio {

// The most decimals --digits allows: enough to tell any two doubles of the
// course's range apart.
inline constexpr int max_digits = 17;

// value with the given number of decimals, rounded to nearest; a value that
// rounds to zero is written without a minus sign.  Non-finite values are
// written "inf", "-inf" and "nan".
std::string fixed(double value, int digits);

// The shortest text that reads back as the same double (0.05, not
// 0.050000000000000003).
std::string shortest(double value);

// A JSON string literal, with the quotes.
std::string json_string(std::string_view text);

// A JSON number in the fixed form, or null when value is not finite.
std::string json_fixed(double value, int digits);

// One CSV field, quoted when it holds a separator, a quote or a line break.
std::string csv_field(std::string_view text);

}  // namespace textio
