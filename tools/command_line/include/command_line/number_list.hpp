#pragma once
// The lists of a table's command line: "5,10,20..100:10" for counts,
// "0.05,0.01" for levels.

#include "compat/charconv.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace tool {

// The whole text as one number, as std::from_chars reads it ("0.05", "10");
// nothing for an empty text, trailing characters or a value out of range.
template <typename Number>
std::optional<Number> parse_number(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = compat::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The longest list one option may give; a longer one is almost surely a typo
// in a range, and would only fill the memory and the screen.
inline constexpr std::size_t max_list_length = 10000;

// Comma-separated items, each a whole number A, a range A..B (every number
// from A to B) or a range with a step A..B:S (A, A+S, ... up to B).  The
// numbers are kept in the order written.  Throws input_error naming the
// option and the item that cannot be read.
std::vector<std::int32_t> parse_count_list(std::string_view option, std::string_view text);

// Comma-separated decimal numbers, read exactly as the plain form reads ALPHA
// (but infinities and NaN are refused).  Separated by semicolons instead,
// each may be written with a decimal comma ("0,05;0,01"); "0,05" alone is the
// one level 0.05, and "0.05,0,01", which may mean either, is refused.
std::vector<double> parse_level_list(std::string_view option, std::string_view text);

}  // namespace tool
