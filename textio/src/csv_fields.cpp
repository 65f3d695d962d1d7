#include "csv_fields.hpp"

#include "textio/input_error.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

namespace textio::detail {

namespace {

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A quoted field from its opening quote at `at`; returns the position after
// the closing quote.
std::size_t read_quoted(std::string_view line, std::size_t at, std::string& field, std::size_t line_number,
                        std::size_t column)
{
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else {
            return i + 1;
        }
    }
    throw input_error(tr_format("line {}, column {}: the quote is not closed on this line", line_number, column));
}

}  // namespace

char detect_separator(std::string_view header_line)
{
    bool quoted = false;
    for (const char c : header_line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            return c;
        }
    }
    return ',';
}

std::vector<std::string> split_fields(std::string_view line, char separator, std::size_t line_number)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t column = fields.size() + 1;
        const std::size_t start = line.find_first_not_of(" \t", at);
        std::string field;
        std::size_t end = 0;
        if (start != std::string_view::npos && line[start] == '"') {
            const std::size_t after = read_quoted(line, start, field, line_number, column);
            end = line.find(separator, after);
            if (!trimmed(line.substr(after, end == std::string_view::npos ? end : end - after)).empty()) {
                throw input_error(tr_format("line {}, column {}: text after the closing quote", line_number, column));
            }
        } else {
            end = line.find(separator, at);
            field = trimmed(line.substr(at, end == std::string_view::npos ? end : end - at));
        }
        fields.push_back(std::move(field));
        if (end == std::string_view::npos) {
            return fields;
        }
        at = end + 1;
    }
}

std::size_t invalid_utf8_at(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned int lowest = 0;  // the least code point of this length: no overlong forms
        if (lead < 0x80U) {
            ++i;
            continue;
        }
        if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            lowest = 0x80U;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            lowest = 0x800U;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            lowest = 0x10000U;
        } else {
            return i;
        }
        if (i + length > text.size()) {
            return i;
        }
        unsigned int code = lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return i;
            }
            code = (code << 6U) | (next & 0x3FU);
        }
        if (code < lowest || code > 0x10FFFFU || (code >= 0xD800U && code <= 0xDFFFU)) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace textio::detail
