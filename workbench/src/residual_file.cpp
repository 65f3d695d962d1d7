#include "workbench/residual_file.hpp"

#include "csv_fields.hpp"
#include "workbench/input_error.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

namespace workbench {

namespace {

using detail::split_fields;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The columns the test reads, by their position in the header (0-based).
struct column_positions {
    std::size_t count = 0;  // fields of the header
    std::size_t name = 0;
    std::size_t v = 0;
    std::size_t deviation = 0;  // sigma_v, or qvv with sigma0
    const char* deviation_name = "sigma_v";
};

struct text_line {
    std::string_view text;
    std::size_t number = 0;  // 1-based
};

// The lines of the text without their line ends, blank lines left out.
std::vector<text_line> non_blank_lines(std::string_view text)
{
    std::vector<text_line> lines;
    std::size_t number = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            lines.push_back({line, number});
        }
        at = end + 1;
        ++number;
    }
    return lines;
}

std::vector<std::string> fields_of(const text_line& line, char separator)
{
    std::vector<std::string> fields = split_fields(line.text, separator, line.number);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (detail::invalid_utf8_at(fields[i]) != std::string_view::npos) {
            throw input_error(fmt::format("line {}, column {}: the text is not UTF-8", line.number, i + 1));
        }
    }
    return fields;
}

std::optional<std::size_t> find_column(const std::vector<std::string>& header, std::string_view wanted,
                                       std::size_t line_number)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] != wanted) {
            continue;
        }
        if (found) {
            throw input_error(fmt::format("line {}, column {}: the column \"{}\" appears twice (also column {})",
                                          line_number, i + 1, wanted, *found + 1));
        }
        found = i;
    }
    return found;
}

column_positions read_header(const text_line& line, char separator, bool with_sigma0)
{
    const std::vector<std::string> header = fields_of(line, separator);
    column_positions columns;
    columns.count = header.size();
    const std::optional<std::size_t> name = find_column(header, "name", line.number);
    const std::optional<std::size_t> v = find_column(header, "v", line.number);
    const std::optional<std::size_t> sigma_v = find_column(header, "sigma_v", line.number);
    const std::optional<std::size_t> qvv = find_column(header, "qvv", line.number);
    const auto missing = [&](std::string_view column, std::string_view hint) {
        return input_error(fmt::format("line {}: the header has no column \"{}\"{}", line.number, column, hint));
    };
    if (!name) {
        throw missing("name", "");
    }
    if (!v) {
        throw missing("v", "");
    }
    if (with_sigma0 && !qvv) {
        throw missing("qvv", " (--sigma0 scales the cofactors of a column \"qvv\")");
    }
    if (!with_sigma0 && !sigma_v) {
        throw missing("sigma_v", qvv ? " (the cofactors of the column \"qvv\" need --sigma0)" : "");
    }
    columns.name = *name;
    columns.v = *v;
    columns.deviation = with_sigma0 ? *qvv : *sigma_v;
    columns.deviation_name = with_sigma0 ? "qvv" : "sigma_v";
    return columns;
}

struct cell_place {
    std::size_t line;
    std::size_t column;  // 0-based
    std::string_view column_name;
};

// A cell as a message quotes it: a long one cut to its first characters,
// never inside a UTF-8 sequence.
std::string quoted_cell(std::string_view field)
{
    constexpr std::size_t longest = 40;
    if (field.size() <= longest) {
        return fmt::format("\"{}\"", field);
    }
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    return fmt::format("\"{}...\"", field.substr(0, cut));
}

input_error cell_error(const cell_place& place, std::string_view what)
{
    return input_error(
        fmt::format("line {}, column {} ({}): {}", place.line, place.column + 1, place.column_name, what));
}

double read_number(const std::string& field, const cell_place& place)
{
    if (field.empty()) {
        throw cell_error(place, "the cell is empty");
    }
    // A leading plus is the only sign from_chars does not read itself.
    const std::size_t start = field.size() > 1 && field[0] == '+' && field[1] != '-' ? 1 : 0;
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data() + start, end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        const bool comma = field.find(',') != std::string::npos;
        throw cell_error(place, fmt::format("{} is not a number{}", quoted_cell(field),
                                            comma ? " (decimals are written with a point)" : ""));
    }
    return value;
}

double read_deviation(const std::string& field, const cell_place& place, std::optional<double> sigma0)
{
    const double value = read_number(field, place);
    if (!(value > 0.0)) {
        throw cell_error(place, fmt::format("the {} must be greater than 0, not {}",
                                            sigma0 ? "cofactor" : "standard deviation", field));
    }
    if (!sigma0) {
        return value;
    }
    const double sigma_v = *sigma0 * std::sqrt(value);
    if (!(sigma_v > 0.0) || !std::isfinite(sigma_v)) {
        throw cell_error(place, fmt::format("sigma0 sqrt(qvv) is no usable standard deviation for qvv {}", field));
    }
    return sigma_v;
}

observation read_observation(const text_line& line, char separator, const column_positions& columns,
                             std::optional<double> sigma0)
{
    const std::vector<std::string> fields = fields_of(line, separator);
    if (fields.size() < columns.count) {
        throw input_error(fmt::format("line {}, column {}: the line ends here, the header has {} columns", line.number,
                                      fields.size() + 1, columns.count));
    }
    if (fields.size() > columns.count) {
        throw input_error(fmt::format("line {}, column {}: one field more than the {} columns of the header",
                                      line.number, columns.count + 1, columns.count));
    }
    observation result;
    result.line = line.number;
    result.name = fields[columns.name];
    if (result.name.empty()) {
        throw cell_error({line.number, columns.name, "name"}, "the name is empty");
    }
    result.v = read_number(fields[columns.v], {line.number, columns.v, "v"});
    result.sigma_v =
        read_deviation(fields[columns.deviation], {line.number, columns.deviation, columns.deviation_name}, sigma0);
    return result;
}

}  // namespace

std::vector<observation> read_residuals(std::string_view text, std::optional<double> sigma0)
{
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) {
        text.remove_prefix(byte_order_mark.size());
    }
    const std::vector<text_line> lines = non_blank_lines(text);
    if (lines.empty()) {
        throw input_error("line 1, column 1: the file is empty; a header line and a line per observation are expected");
    }
    const char separator = detail::detect_separator(lines.front().text);
    const column_positions columns = read_header(lines.front(), separator, sigma0.has_value());
    if (lines.size() == 1) {
        throw input_error(fmt::format("line {}, column 1: no observations after the header", lines.front().number + 1));
    }
    std::vector<observation> observations;
    std::map<std::string, std::size_t, std::less<>> lines_of_names;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        observation next = read_observation(lines[i], separator, columns, sigma0);
        const auto [known, added] = lines_of_names.emplace(next.name, next.line);
        if (!added) {
            throw cell_error({next.line, columns.name, "name"},
                             fmt::format("the name \"{}\" is already on line {}", next.name, known->second));
        }
        observations.push_back(std::move(next));
    }
    return observations;
}

std::vector<observation> read_residual_file(const std::filesystem::path& path, std::optional<double> sigma0)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw input_error(fmt::format("{}: is a folder, not a file", path.string()));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw input_error(fmt::format("{}: cannot be opened ({})", path.string(), std::strerror(errno)));
    }
    std::string text;
    std::array<char, 65536> buffer{};
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > max_residual_file_bytes) {
            throw input_error(fmt::format("{}: larger than {} MiB", path.string(), max_residual_file_bytes >> 20U));
        }
    }
    if (file.bad()) {
        throw input_error(fmt::format("{}: cannot be read", path.string()));
    }
    try {
        return read_residuals(text, sigma0);
    } catch (const input_error& bad_input) {
        throw input_error(fmt::format("{}: {}", path.string(), bad_input.what()));
    }
}

}  // namespace workbench
