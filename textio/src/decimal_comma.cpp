// CSV output with decimal commas, and command-line numbers typed with one.

#include "textio/decimal_comma.hpp"

#include "compat/charconv.hpp"
#include "csv_fields.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <vector>

namespace textio {

namespace {

constexpr std::array<std::string_view, 4> name_columns{"name", "from", "to", "point"};

bool is_number(std::string_view field)
{
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = compat::from_chars(field.data(), end, value);
    return !field.empty() && error == std::errc{} && stop == end;
}

// A field for a file separated by semicolons: quoted only when it holds a
// semicolon, a quote or a line break.
std::string semicolon_field(std::string_view text)
{
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

}  // namespace

std::string decimal_comma_csv(std::string_view csv)
{
    std::string out;
    std::vector<bool> keep;  // per column: a column of names
    std::size_t at = 0;
    std::size_t number = 1;
    while (at < csv.size()) {
        std::size_t end = csv.find('\n', at);
        end = end == std::string_view::npos ? csv.size() : end;
        const std::vector<std::string> fields = detail::split_fields(csv.substr(at, end - at), ',', number);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (number == 1) {
                keep.push_back(std::find(name_columns.begin(), name_columns.end(), fields[i]) != name_columns.end());
            }
            std::string field = fields[i];
            if ((i >= keep.size() || !keep[i]) && is_number(field)) {
                std::replace(field.begin(), field.end(), '.', ',');
            }
            out += (i > 0 ? ";" : "") + semicolon_field(field);
        }
        out += '\n';
        at = end + 1;
        ++number;
    }
    return out;
}

std::string with_decimal_point(std::string_view text)
{
    std::string written(text);
    const std::size_t comma = written.find(',');
    if (comma != std::string::npos && written.find(',', comma + 1) == std::string::npos &&
        written.find('.') == std::string::npos && is_number(std::string(written).replace(comma, 1, "."))) {
        written[comma] = '.';
    }
    return written;
}

}  // namespace textio
