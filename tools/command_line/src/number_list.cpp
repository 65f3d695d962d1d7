#include "command_line/number_list.hpp"

#include "textio/decimal_comma.hpp"
#include "textio/input_error.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>

namespace tool {

using textio::input_error;
using textio::tr_format;
using textio::with_decimal_point;

namespace {

// Blanks around an item are no part of it: "5, 10, 20" as a spreadsheet or a
// person writes a list.
std::string_view without_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> split_items(std::string_view option, std::string_view text, char separator = ',')
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(separator, start);
        const std::string_view item =
            without_blanks(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (item.empty()) {
            throw input_error(tr_format("{}: empty item in \"{}\"", option, text));
        }
        items.push_back(item);
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

std::int32_t parse_count(std::string_view option, std::string_view item, std::string_view part)
{
    const std::optional<std::int32_t> value = parse_number<std::int32_t>(without_blanks(part));
    if (!value) {
        throw input_error(tr_format("{}: \"{}\" in \"{}\" is not a whole number", option, part, item));
    }
    return *value;
}

void check_length(std::string_view option, std::size_t length)
{
    if (length > max_list_length) {
        throw input_error(tr_format("{}: more than {} numbers", option, max_list_length));
    }
}

// A..B or A..B:S appended to numbers.
void append_range(std::string_view option, std::string_view item, std::size_t dots, std::vector<std::int32_t>& numbers)
{
    const std::string_view rest = item.substr(dots + 2);
    const std::size_t colon = rest.find(':');
    const std::int32_t first = parse_count(option, item, item.substr(0, dots));
    const std::int32_t last = parse_count(option, item, rest.substr(0, colon));
    const std::int32_t step = colon == std::string_view::npos ? 1 : parse_count(option, item, rest.substr(colon + 1));
    if (step < 1) {
        throw input_error(tr_format("{}: the step of \"{}\" must be 1 or more", option, item));
    }
    if (last < first) {
        throw input_error(tr_format("{}: the range \"{}\" runs backwards", option, item));
    }
    // In 64 bits: the range may span the whole of the 32-bit numbers.
    const std::int64_t count = (static_cast<std::int64_t>(last) - first) / step + 1;
    check_length(option, numbers.size() + static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        numbers.push_back(static_cast<std::int32_t>(first + i * step));
    }
}

// "0,05": one level with a decimal comma, for as a list it would be 0 and 5,
// and 5 is no level.
bool one_level_with_decimal_comma(std::string_view text)
{
    return text.starts_with("0,") && text.find_first_of(",.", 2) == std::string_view::npos;
}

// Whether an item is digits alone: no point, sign or exponent.
bool digits_alone(std::string_view item)
{
    return !item.empty() && item.find_first_not_of("0123456789") == std::string_view::npos;
}

// In a list split at commas, "0" followed by digits alone ("0.05,0,01") is
// a level written with a decimal comma as surely as two levels: refused.
void refuse_split_decimal_comma(std::string_view option, std::string_view text,
                                const std::vector<std::string_view>& items)
{
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        if (items[k] == "0" && digits_alone(items[k + 1])) {
            throw input_error(tr_format("{}: \"0,{}\" in \"{}\" may be one level with a decimal comma or the two "
                                        "levels 0 and {}: separate levels written with decimal commas by semicolons "
                                        "(0,05;0,01), or write decimal points (0.05,0.01)",
                                        option, items[k + 1], text, items[k + 1]));
        }
    }
}

}  // namespace

std::vector<std::int32_t> parse_count_list(std::string_view option, std::string_view text)
{
    std::vector<std::int32_t> numbers;
    for (const std::string_view item : split_items(option, text)) {
        const std::size_t dots = item.find("..");
        if (dots == std::string_view::npos) {
            check_length(option, numbers.size() + 1);
            numbers.push_back(parse_count(option, item, item));
        } else {
            append_range(option, item, dots, numbers);
        }
    }
    return numbers;
}

std::vector<double> parse_level_list(std::string_view option, std::string_view text)
{
    const bool semicolons = text.find(';') != std::string_view::npos;
    std::vector<std::string_view> items;
    if (semicolons) {
        items = split_items(option, text, ';');
    } else if (one_level_with_decimal_comma(without_blanks(text))) {
        items = {without_blanks(text)};
    } else {
        items = split_items(option, text);
        refuse_split_decimal_comma(option, text, items);
    }
    std::vector<double> levels;
    for (const std::string_view item : items) {
        const std::optional<double> value = parse_number<double>(with_decimal_point(item));
        if (!value || !std::isfinite(*value)) {
            throw input_error(tr_format("{}: \"{}\" is not a decimal number", option, item));
        }
        check_length(option, levels.size() + 1);
        levels.push_back(*value);
    }
    return levels;
}

}  // namespace tool
