// The observations file of a levelling network: height differences with
// their standard deviations, or with the distances that give them.

#include "csv_reading.hpp"
#include "levelling/network_file.hpp"

#include "textio/translation.hpp"
#include "textio/windows_1252.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace levelling {

namespace {

struct observation_columns {
    std::optional<std::size_t> name;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t dh = 0;
    std::optional<std::size_t> deviation;  // sigma, or distance with sigma_km; none where not needed
    std::optional<std::size_t> distance;
};

observation_columns find_columns(const textio::csv_table& table, bool by_distance, bool weights_needed)
{
    observation_columns columns;
    columns.name = table.column("name", false);
    columns.from = *table.column("from", true);
    columns.to = *table.column("to", true);
    columns.dh = *table.column("dh", true);
    columns.distance = table.column("distance", false);
    if (by_distance) {
        columns.deviation = *table.column("distance", true,
                                          textio::tr(" (sigma_km gives the standard deviations from distances in km)"));
        if (table.column("sigma", false)) {
            textio::leave_note(textio::tr("the observations' column \"sigma\" is not used: with sigma_km the "
                                          "standard deviations come from the distances"));
        }
    } else {
        const bool distances = table.column("distance", false).has_value();
        columns.deviation =
            table.column("sigma", weights_needed,
                         distances ? textio::tr(" (the distances of the column \"distance\" need sigma_km)") : "");
    }
    return columns;
}

height_difference read_line(const textio::csv_table& table, std::size_t i, const observation_columns& columns,
                            std::optional<double> sigma_km)
{
    const textio::csv_line& line = table.line(i);
    const std::vector<std::string> fields = table.record(i);
    const auto place = [&](std::size_t column) { return table.place(i, column); };
    height_difference read;
    read.line = line.number;
    read.name = columns.name ? detail::name(fields[*columns.name], place(*columns.name)) : std::to_string(line.number);
    read.from = detail::name(fields[columns.from], place(columns.from));
    read.to = detail::name(fields[columns.to], place(columns.to));
    if (read.from == read.to) {
        throw detail::cell_error(problem::same_point, place(columns.to),
                                 textio::tr_format("the observation goes from \"{}\" to the same point", read.from));
    }
    read.dh = table.number(fields[columns.dh], place(columns.dh));
    if (columns.distance) {
        read.distance = detail::positive_number(table, fields[*columns.distance], place(*columns.distance),
                                                problem::bad_distance, textio::tr("distance"));
    }
    if (sigma_km) {
        read.sigma = *sigma_km * 1e-3 * std::sqrt(*read.distance);
    } else if (columns.deviation) {
        read.sigma = detail::positive_number(table, fields[*columns.deviation], place(*columns.deviation),
                                             problem::bad_sigma, textio::tr("standard deviation"));
    } else {
        read.sigma = unweighted_sigma;
    }
    return read;
}

std::vector<height_difference> observations_of(std::string_view text, std::optional<double> sigma_km,
                                               bool weights_needed)
{
    if (sigma_km && !(*sigma_km > 0.0 && std::isfinite(*sigma_km))) {
        throw input_error(
            problem::bad_setting,
            textio::tr_format("sigma_km: must be a number greater than 0 (mm per square root of km), not {}",
                              *sigma_km));
    }
    const textio::csv_table table(text, textio::tr("observations"));
    const observation_columns columns = find_columns(table, sigma_km.has_value(), weights_needed);
    std::vector<height_difference> observations;
    std::map<std::string, std::size_t, std::less<>> lines_of_names;
    for (std::size_t i = 1; i < table.lines(); ++i) {
        height_difference next = read_line(table, i, columns, sigma_km);
        const auto [known, added] = lines_of_names.emplace(next.name, next.line);
        if (!added) {
            throw detail::cell_error(
                problem::bad_name, {next.line, columns.name.value_or(0), "name"},
                textio::tr_format("the name \"{}\" is already on line {}", next.name, known->second));
        }
        observations.push_back(std::move(next));
    }
    return observations;
}

}  // namespace

std::vector<height_difference> read_observations(std::string_view text, std::optional<double> sigma_km)
{
    std::vector<height_difference> observations;
    detail::typed([&] { observations = observations_of(text, sigma_km, true); });
    return observations;
}

std::vector<height_difference> read_observation_file(const std::filesystem::path& path, std::optional<double> sigma_km)
{
    std::vector<height_difference> observations;
    detail::with_file(path, [&](std::string_view text) { observations = read_observations(text, sigma_km); });
    return observations;
}

std::vector<height_difference> read_unweighted_observation_file(const std::filesystem::path& path)
{
    std::vector<height_difference> observations;
    detail::with_file(path, [&](std::string_view text) {
        detail::typed([&] { observations = observations_of(text, std::nullopt, false); });
    });
    return observations;
}

}  // namespace levelling
