/*
 * Reads a CSV file of residuals into observations: a header line that locates the columns name and
 * v and a deviation column, then one observation per line. Without sigma0 the deviation column is
 * sigma_v and is read as it stands. With sigma0 it is qvv, and sigma_v is computed as sigma0 times
 * the square root of qvv. read_header runs once, then read_observation and read_deviation run for
 * each later line, and a name repeated on a later line is rejected. read_residual_file loads the
 * file up to a byte limit and puts the path in front of input errors.
 */
#include "workbench/residual_file.hpp"

#include "textio/csv_file.hpp"
#include "textio/input_error.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace workbench {

using textio::cell_error;
using textio::cell_place;
using textio::csv_fields;
using textio::csv_line;
using textio::csv_record;
using textio::csv_text;
using textio::find_csv_column;
using textio::input_error;
using textio::missing_csv_column;
using textio::read_csv_number;
using textio::read_text_file;
using textio::split_csv_text;
using textio::tr;
using textio::tr_format;

namespace {

// The columns the test reads, by their position in the header (0-based).
// Errors name a column as the header names it.
struct column_positions {
    // Kept so that place() can name a column exactly as the header spells it.
    std::vector<std::string> header;
    char separator = ',';
    std::size_t name = 0;
    std::size_t v = 0;
    std::size_t deviation = 0;  // sigma_v, or qvv with sigma0

    // column must be an index into header, which holds for the positions read_header found.
    cell_place place(std::size_t line, std::size_t column) const { return {line, column, header[column]}; }
};

column_positions read_header(const csv_line& line, char separator, bool with_sigma0)
{
    column_positions columns;
    columns.header = csv_fields(line, separator);
    columns.separator = separator;
    const std::vector<std::string>& header = columns.header;
    // All four columns are looked up before any check, so a missing sigma_v can come with a hint
    // when a qvv column exists.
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
        throw missing_csv_column(line.number, "qvv", tr(" (--sigma0 scales the cofactors of a column \"qvv\")"));
    }
    // For example, a header "name,v,qvv" read without --sigma0 fails on sigma_v and adds the hint
    // that qvv needs --sigma0.
    if (!with_sigma0 && !sigma_v) {
        throw missing_csv_column(line.number, "sigma_v",
                                 qvv ? tr(" (the cofactors of the column \"qvv\" need --sigma0)") : "");
    }
    columns.name = *name;
    columns.v = *v;
    // Only one deviation column is used; the other is ignored even when present.
    columns.deviation = with_sigma0 ? *qvv : *sigma_v;
    return columns;
}

double read_deviation(const std::string& field, const cell_place& place, char separator, std::optional<double> sigma0)
{
    const double value = read_csv_number(field, place, separator);
    // The negated comparison rejects NaN as well as zero and negative values, since any comparison
    // with NaN is false.
    if (!(value > 0.0)) {
        throw cell_error(place, tr_format("the {} must be greater than 0, not {}",
                                          sigma0 ? tr("cofactor") : tr("standard deviation"), field));
    }
    if (!sigma0) {
        return value;
    }
    // For example, sigma0 0.002 and qvv 0.25 give 0.002 times 0.5, which is 0.001.
    const double sigma_v = *sigma0 * std::sqrt(value);
    // A zero, negative or huge sigma0, or an underflow, can still yield a value that is not
    // positive or not finite, so the product is checked again.
    if (!(sigma_v > 0.0) || !std::isfinite(sigma_v)) {
        throw cell_error(place, tr_format("sigma0 sqrt(qvv) is no usable standard deviation for qvv {}", field));
    }
    return sigma_v;
}

observation read_observation(const csv_line& line, const column_positions& columns, std::optional<double> sigma0)
{
    // The field count of the header is passed for each record, and the positions from read_header
    // index into the result.
    const std::vector<std::string> fields = csv_record(line, columns.separator, columns.header.size());
    observation result;
    result.line = line.number;
    result.name = fields[columns.name];
    if (result.name.empty()) {
        throw cell_error(columns.place(line.number, columns.name), tr("the name is empty"));
    }
    result.v = read_csv_number(fields[columns.v], columns.place(line.number, columns.v), columns.separator);
    result.sigma_v = read_deviation(fields[columns.deviation], columns.place(line.number, columns.deviation),
                                    columns.separator, sigma0);
    return result;
}

}  // namespace

std::vector<observation> read_residuals(std::string_view text, std::optional<double> sigma0)
{
    const csv_text csv = split_csv_text(text);
    const std::vector<csv_line>& lines = csv.lines;
    if (lines.empty()) {
        throw input_error(
            tr("line 1, column 1: the file is empty; a header line and a line per observation are expected"));
    }
    const char separator = csv.separator;
    const column_positions columns = read_header(lines.front(), separator, sigma0.has_value());
    if (lines.size() == 1) {
        throw input_error(tr_format("line {}, column 1: no observations after the header", lines.front().number + 1));
    }
    std::vector<observation> observations;
    std::map<std::string, std::size_t, std::less<>> lines_of_names;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        observation next = read_observation(lines[i], columns, sigma0);
        const auto [known, added] = lines_of_names.emplace(next.name, next.line);
        if (!added) {
            throw cell_error(columns.place(next.line, columns.name),
                             tr_format("the name \"{}\" is already on line {}", next.name, known->second));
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
