// The typed reading of the levelling files on the tool's CSV rules.

#include "csv_reading.hpp"

#include "levelling/network_file.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <utility>

namespace levelling::detail {

csv_table read_table(std::string_view text, std::string_view what)
{
    csv_table table;
    table.text = textio::split_csv_text(text);
    const std::vector<textio::csv_line>& lines = table.text.lines;
    if (lines.empty()) {
        throw input_error(
            problem::empty_file,
            textio::tr_format("line 1, column 1: the file is empty; a header line and then the {} are expected", what));
    }
    typed([&] { table.header = textio::csv_fields(lines.front(), table.text.separator); });
    if (lines.size() == 1) {
        throw input_error(problem::empty_file, textio::tr_format("line {}, column 1: no {} after the header",
                                                                 lines.front().number + 1, what));
    }
    return table;
}

std::optional<std::size_t> column(const csv_table& table, std::string_view name, bool required, std::string_view hint)
{
    const std::size_t line = table.text.lines.front().number;
    std::optional<std::size_t> found;
    typed([&] { found = textio::find_csv_column(table.header, name, line); });
    if (required && !found) {
        throw input_error(problem::malformed_file, textio::missing_csv_column(line, name, hint).what());
    }
    return found;
}

std::vector<std::string> record(const csv_table& table, const textio::csv_line& line)
{
    std::vector<std::string> fields;
    typed([&] { fields = textio::csv_record(line, table.text.separator, table.header.size()); });
    return fields;
}

input_error cell_error(problem kind, const textio::cell_place& place, std::string_view what)
{
    return input_error(kind, textio::cell_error(place, what).what());
}

textio::cell_place place(const csv_table& table, const textio::csv_line& line, std::size_t column)
{
    return {line.number, column, table.header[column]};
}

double number(const csv_table& table, std::string_view field, const textio::cell_place& place)
{
    const std::optional<double> value = textio::parse_csv_number(field, table.text.separator);
    if (!value) {
        throw cell_error(problem::not_a_number, place, textio::not_a_number_text(field, table.text.separator));
    }
    return *value;
}

double positive_number(const csv_table& table, std::string_view field, const textio::cell_place& place, problem kind,
                       std::string_view quantity)
{
    const double value = number(table, field, place);
    if (!(value > 0.0)) {
        throw cell_error(kind, place, textio::tr_format("the {} must be greater than 0, not {}", quantity, field));
    }
    return value;
}

std::string name(std::string field, const textio::cell_place& place)
{
    if (field.empty()) {
        throw cell_error(problem::bad_name, place, textio::tr("the name is empty"));
    }
    return field;
}

void typed(const std::function<void()>& read)
{
    try {
        read();
    } catch (const input_error&) {
        throw;
    } catch (const textio::input_error& error) {
        throw input_error(problem::malformed_file, error.what());
    }
}

void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read)
{
    std::string text;
    try {
        text = textio::read_text_file(path, max_network_file_bytes);
    } catch (const textio::input_error& error) {
        throw input_error(problem::unreadable_file, error.what());
    }
    try {
        read(text);
    } catch (const input_error& error) {
        throw input_error(error.kind(), fmt::format("{}: {}", path.string(), error.what()), error.points());
    }
}

}  // namespace levelling::detail
