// The files about points: the heights held fixed, typed or read from a
// file, and the positions for a drawing of the network.

#include "csv_reading.hpp"
#include "levelling/network_file.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <map>

namespace levelling {

namespace {

std::vector<fixed_height> fixed_heights_of(std::string_view text)
{
    const textio::csv_table table(text, textio::tr("fixed heights"));
    const std::size_t point = *table.column("point", true);
    const std::size_t height = *table.column("height", true);
    std::vector<fixed_height> heights;
    for (std::size_t i = 1; i < table.lines(); ++i) {
        const textio::csv_line& line = table.line(i);
        const std::vector<std::string> fields = table.record(i);
        heights.push_back({detail::name(fields[point], table.place(i, point)),
                           table.number(fields[height], table.place(i, height)),
                           textio::tr_format("line {}", line.number)});
    }
    return heights;
}

std::vector<point_position> positions_of(std::string_view text)
{
    const textio::csv_table table(text, textio::tr("points"));
    const std::size_t point = *table.column("point", true);
    const std::size_t x = *table.column("x", true);
    const std::size_t y = *table.column("y", true);
    std::vector<point_position> positions;
    std::map<std::string, std::size_t, std::less<>> lines_of_points;
    for (std::size_t i = 1; i < table.lines(); ++i) {
        const textio::csv_line& line = table.line(i);
        const std::vector<std::string> fields = table.record(i);
        point_position next{detail::name(fields[point], table.place(i, point)),
                            table.number(fields[x], table.place(i, x)), table.number(fields[y], table.place(i, y)),
                            line.number};
        const auto [known, added] = lines_of_points.emplace(next.point, line.number);
        if (!added) {
            throw detail::cell_error(
                problem::bad_name, table.place(i, point),
                textio::tr_format("the point \"{}\" is already on line {}", next.point, known->second));
        }
        positions.push_back(std::move(next));
    }
    return positions;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<fixed_height> read_fixed_heights(std::string_view text)
{
    std::vector<fixed_height> heights;
    detail::typed([&] { heights = fixed_heights_of(text); });
    return heights;
}

std::vector<fixed_height> read_fixed_height_file(const std::filesystem::path& path)
{
    std::vector<fixed_height> heights;
    detail::with_file(path, [&](std::string_view text) { heights = read_fixed_heights(text); });
    return heights;
}

fixed_height parse_fixed_height(std::string_view setting)
{
    const std::size_t equals = setting.rfind('=');
    if (equals == std::string_view::npos) {
        throw input_error(problem::malformed_file,
                          textio::tr_format("\"{}\": a fixed height is written POINT=HEIGHT, e.g. A=12.345", setting));
    }
    const std::string_view point = trimmed(setting.substr(0, equals));
    const std::string_view height = trimmed(setting.substr(equals + 1));
    if (point.empty()) {
        throw input_error(problem::bad_name, textio::tr_format("\"{}\": the point before \"=\" is empty", setting));
    }
    // Typed on the command line: a decimal comma is taken as well as a point.
    const std::optional<double> value = textio::parse_csv_number(height, ';');
    if (!value) {
        const std::string why =
            height.empty() ? textio::tr("the height after \"=\" is empty") : textio::not_a_number_text(height, ';');
        throw input_error(problem::not_a_number, fmt::format("\"{}\": {}", setting, why), {std::string(point)});
    }
    return {std::string(point), *value, std::string(setting)};
}

std::vector<point_position> read_positions(std::string_view text)
{
    std::vector<point_position> positions;
    detail::typed([&] { positions = positions_of(text); });
    return positions;
}

std::vector<point_position> read_position_file(const std::filesystem::path& path)
{
    std::vector<point_position> positions;
    detail::with_file(path, [&](std::string_view text) { positions = read_positions(text); });
    return positions;
}

}  // namespace levelling
