// The portable double conversions: {fmt} writes the exact digits, and the C
// library's strtod, which rounds correctly, reads the text once its extent
// is known by the grammar of std::from_chars.

#include "compat/charconv.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace compat {

namespace {

// Lowers only the text's characters, so each word passed in must already be lower case. The length
// check keeps std::equal from reading past last.
bool starts_with_word(const char* first, const char* last, std::string_view word)
{
    if (static_cast<std::size_t>(last - first) < word.size()) {
        return false;
    }
    return std::equal(word.begin(), word.end(), first,
                      [](char w, char c) { return std::tolower(static_cast<unsigned char>(c)) == w; });
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the digits from first on.
const char* skip_digits(const char* first, const char* last)
{
    return std::find_if_not(first, last, is_digit);
}

// The end of a "(chars)" after "nan", or first when there is none.
const char* nan_payload_end(const char* first, const char* last)
{
    if (first == last || *first != '(') {
        return first;
    }
    // Takes letters, digits and underscores up to a closing ')'. When the run is not closed, as in
    // "nan(ab" or "nan(a-b)", first is returned, so only "nan" counts as read.
    const char* close = std::find_if_not(
        first + 1, last, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
    return (close != last && *close == ')') ? close + 1 : first;
}

struct scanned_number {
    const char* end = nullptr;  // nullptr: not a number
    bool special = false;       // inf or nan
    bool nonzero = false;       // a digit other than 0 in the significand
};

scanned_number scan(const char* first, const char* last)
{
    const char* at = (first != last && *first == '-') ? first + 1 : first;
    // "infinity" has to be tried before "inf"; otherwise "infinity" would stop after three
    // characters.
    if (starts_with_word(at, last, "infinity")) {
        return {at + 8, true, true};
    }
    if (starts_with_word(at, last, "inf")) {
        return {at + 3, true, true};
    }
    if (starts_with_word(at, last, "nan")) {
        return {nan_payload_end(at + 3, last), true, true};
    }
    const char* integer_end = skip_digits(at, last);
    const char* end = integer_end;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers, while "-", "." and
    // "" give zero digits and are rejected.
    std::size_t digits = static_cast<std::size_t>(integer_end - at);
    bool nonzero = std::any_of(at, integer_end, [](char c) { return c != '0'; });
    if (end != last && *end == '.') {
        const char* fraction_end = skip_digits(end + 1, last);
        digits += static_cast<std::size_t>(fraction_end - (end + 1));
        nonzero = nonzero || std::any_of(end + 1, fraction_end, [](char c) { return c != '0'; });
        end = fraction_end;
    }
    if (digits == 0) {
        return {};
    }
    // The exponent is taken only when at least one digit follows. In "1e+" the end stays after
    // "1".
    if (end != last && (*end == 'e' || *end == 'E')) {
        const char* exponent = end + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        const char* exponent_end = skip_digits(exponent, last);
        if (exponent_end != exponent) {
            end = exponent_end;
        }
    }
    // nonzero lets the caller tell a true zero such as "0.000" from an underflow.
    return {end, false, nonzero};
}

}  // namespace

std::to_chars_result portable_to_chars_scientific(char* first, char* last, double value, int precision)
{
    const auto size = static_cast<std::size_t>(last - first);
    // format_to_n stops writing at size but reports the full length. For example, 1.5 with
    // precision 2 is "1.50e+00", 8 characters, so a 7-character buffer gives value_too_large.
    const auto written = fmt::format_to_n(first, size, "{:.{}e}", value, precision);
    if (written.size > size) {
        return {last, std::errc::value_too_large};
    }
    return {written.out, std::errc{}};
}

std::from_chars_result portable_from_chars(const char* first, const char* last, double& value)
{
    const scanned_number number = scan(first, last);
    if (number.end == nullptr) {
        return {first, std::errc::invalid_argument};
    }
    // Copying ends the text at the scanned extent, so strtod cannot read past last.
    const std::string text(first, number.end);
    const double read = std::strtod(text.c_str(), nullptr);
    const bool overflow = !number.special && std::isinf(read);
    // For example, "1e-400" reads as 0.0 with nonzero digits, so it is out of range and value
    // keeps its old contents.
    const bool underflow = number.nonzero && !number.special && read == 0.0;
    if (overflow || underflow) {
        return {number.end, std::errc::result_out_of_range};
    }
    value = read;
    return {number.end, std::errc{}};
}

}  // namespace compat
