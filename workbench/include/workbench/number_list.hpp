#pragma once
// The lists of a table's command line: "5,10,20..100:10" for counts,
// "0.05,0.01" for levels.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace workbench {

// The longest list one option may give; a longer one is almost surely a typo
// in a range, and would only fill the memory and the screen.
inline constexpr std::size_t max_list_length = 10000;

// Comma-separated items, each a whole number A, a range A..B (every number
// from A to B) or a range with a step A..B:S (A, A+S, ... up to B).  The
// numbers are kept in the order written.  Throws input_error naming the
// option and the item that cannot be read.
std::vector<std::int32_t> parse_count_list(std::string_view option, std::string_view text);

// Comma-separated decimal numbers, read exactly as the plain form reads ALPHA
// (but infinities and NaN are refused).
std::vector<double> parse_level_list(std::string_view option, std::string_view text);

}  // namespace workbench
