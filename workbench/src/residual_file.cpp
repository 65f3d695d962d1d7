#include "workbench/residual_file.hpp"

#include "workbench/csv_file.hpp"
#include "workbench/input_error.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace workbench {

namespace {

// The columns the test reads, by their position in the header (0-based).
struct column_positions {
    std::size_t count = 0;  // fields of the header
    std::size_t name = 0;
    std::size_t v = 0;
    std::size_t deviation = 0;  // sigma_v, or qvv with sigma0
    const char* deviation_name = "sigma_v";
};

column_positions read_header(const csv_line& line, char separator, bool with_sigma0)
{
    const std::vector<std::string> header = csv_fields(line, separator);
    column_positions columns;
    columns.count = header.size();
    const std::optional<std::size_t> name = find_csv_column(header, "name", line.number);
    const std::optional<std::size_t> v = find_csv_column(header, "v", line.number);
    const std::optional<std::size_t> sigma_v = find_csv_column(header, "sigma_v", line.number);
    const std::optional<std::size_t> qvv = find_csv_column(header, "qvv", line.number);
    if (!name) {
        throw missing_csv_column(line.number, "name", "");
    }
    if (!v) {
        throw missing_csv_column(line.number, "v", "");
    }
    if (with_sigma0 && !qvv) {
        throw missing_csv_column(line.number, "qvv", " (--sigma0 scales the cofactors of a column \"qvv\")");
    }
    if (!with_sigma0 && !sigma_v) {
        throw missing_csv_column(line.number, "sigma_v",
                                 qvv ? " (the cofactors of the column \"qvv\" need --sigma0)" : "");
    }
    columns.name = *name;
    columns.v = *v;
    columns.deviation = with_sigma0 ? *qvv : *sigma_v;
    columns.deviation_name = with_sigma0 ? "qvv" : "sigma_v";
    return columns;
}

double read_deviation(const std::string& field, const cell_place& place, std::optional<double> sigma0)
{
    const double value = read_csv_number(field, place);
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

observation read_observation(const csv_line& line, char separator, const column_positions& columns,
                             std::optional<double> sigma0)
{
    const std::vector<std::string> fields = csv_record(line, separator, columns.count);
    observation result;
    result.line = line.number;
    result.name = fields[columns.name];
    if (result.name.empty()) {
        throw cell_error({line.number, columns.name, "name"}, "the name is empty");
    }
    result.v = read_csv_number(fields[columns.v], {line.number, columns.v, "v"});
    result.sigma_v =
        read_deviation(fields[columns.deviation], {line.number, columns.deviation, columns.deviation_name}, sigma0);
    return result;
}

}  // namespace

std::vector<observation> read_residuals(std::string_view text, std::optional<double> sigma0)
{
    const csv_text csv = split_csv_text(text);
    const std::vector<csv_line>& lines = csv.lines;
    if (lines.empty()) {
        throw input_error("line 1, column 1: the file is empty; a header line and a line per observation are expected");
    }
    const char separator = csv.separator;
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
    const std::string text = read_text_file(path, max_residual_file_bytes);
    try {
        return read_residuals(text, sigma0);
    } catch (const input_error& bad_input) {
        throw input_error(fmt::format("{}: {}", path.string(), bad_input.what()));
    }
}

}  // namespace workbench
