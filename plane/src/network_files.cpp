// The points and observations files of a plane network.

#include "csv_table.hpp"
#include "plane/network_file.hpp"
#include "plane/units.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace plane {

namespace {

using textio::tr;
using textio::tr_format;

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

template <std::size_t n>
bool one_of(const std::string& word, const std::array<std::string_view, n>& words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<observation_kind> kind_named(const std::string& text)
{
    const std::string word = lower(text);
    if (one_of(word, std::array<std::string_view, 3>{"distance", "dist\u00e2ncia", "distancia"})) {
        return observation_kind::distance;
    }
    if (one_of(word, std::array<std::string_view, 4>{"direction", "dire\u00e7\u00e3o", "direcao", "dire\u00e7ao"})) {
        return observation_kind::direction;
    }
    if (one_of(word, std::array<std::string_view, 4>{"angle", "\u00e2ngulo", "angulo", "\u00c2ngulo"})) {
        return observation_kind::angle;
    }
    if (one_of(word, std::array<std::string_view, 2>{"azimuth", "azimute"})) {
        return observation_kind::azimuth;
    }
    return std::nullopt;
}

std::vector<point> points_of(std::string_view text)
{
    const detail::csv_table table(text, tr("points"));
    const std::size_t name = *table.column("name", true);
    const std::size_t x = *table.column("x", true);
    const std::size_t y = *table.column("y", true);
    const std::size_t status = *table.column("status", true);
    std::vector<point> points;
    for (std::size_t k = 1; k < table.lines(); ++k) {
        const std::vector<std::string> fields = table.record(k);
        point p;
        p.line = table.line(k).number;
        p.name = fields[name];
        if (p.name.empty()) {
            throw detail::cell_error(table, problem::bad_name, k, name, tr("the name is empty"));
        }
        const std::string word = lower(fields[status]);
        if (one_of(word, std::array<std::string_view, 3>{"fixed", "fixo", "fixa"})) {
            p.fixed = true;
        } else if (word == "approximate_datum") {
            p.datum = true;
        } else if (!one_of(word, std::array<std::string_view, 8>{"", "approximate", "aproximado", "aproximada",
                                                                 "unknown", "desconhecido", "free", "livre"})) {
            throw detail::cell_error(table, problem::malformed_file, k, status,
                                     tr_format("{} is no status: fixed, or approximate for an unknown point",
                                               textio::quoted_cell(fields[status])));
        }
        if (fields[x].empty() != fields[y].empty()) {
            const std::size_t empty = fields[x].empty() ? x : y;
            throw detail::cell_error(table, problem::not_a_number, k, empty, tr("give both coordinates, or neither"));
        }
        if (!fields[x].empty()) {
            p.x = table.number(fields[x], table.place(k, x));
            p.y = table.number(fields[y], table.place(k, y));
        } else if (p.fixed) {
            throw detail::cell_error(table, problem::no_coordinates, k, x, tr("a fixed point needs its coordinates"));
        }
        points.push_back(std::move(p));
    }
    return points;
}

struct observation_columns {
    std::optional<std::size_t> id, at, set, unit, sigma, sigma_unit;
    std::size_t kind = 0, from = 0, to = 0, value = 0;
};

unit unit_of(const detail::csv_table& table, const std::vector<std::string>& fields, std::optional<std::size_t> column,
             std::size_t k, unit fallback, bool angle)
{
    if (!column || fields[*column].empty()) {
        return fallback;
    }
    const std::optional<unit> u = unit_named(fields[*column]);
    if (!u) {
        throw detail::cell_error(table, problem::bad_unit, k, *column,
                                 tr_format("{} is no unit: m or mm for lengths; gon, mgon, cc, deg, dms or arcsec for "
                                           "angles",
                                           textio::quoted_cell(fields[*column])));
    }
    if (is_angle_unit(*u) != angle) {
        throw detail::cell_error(table, problem::bad_unit, k, *column,
                                 angle ? tr_format("{} is no unit of angle", fields[*column])
                                       : tr_format("{} is no unit of length", fields[*column]));
    }
    return *u;
}

observation observation_at(const detail::csv_table& table, const observation_columns& c, std::size_t k,
                           const unit_defaults& defaults)
{
    const std::vector<std::string> fields = table.record(k);
    observation o;
    o.line = table.line(k).number;
    o.name = c.id && !fields[*c.id].empty() ? fields[*c.id] : std::to_string(o.line);
    const std::optional<observation_kind> kind = kind_named(fields[c.kind]);
    if (!kind) {
        throw detail::cell_error(table, problem::bad_kind, k, c.kind,
                                 tr_format("{} is no kind of observation: distance, direction, angle or azimuth",
                                           textio::quoted_cell(fields[c.kind])));
    }
    o.kind = *kind;
    o.from = fields[c.from];
    o.to = fields[c.to];
    o.at = c.at ? fields[*c.at] : std::string();
    o.set = c.set ? fields[*c.set] : std::string();
    for (const auto& [name, column] : {std::pair(&o.from, c.from), std::pair(&o.to, c.to)}) {
        if (name->empty()) {
            throw detail::cell_error(table, problem::bad_name, k, column, tr("the point's name is empty"));
        }
    }
    if (o.kind == observation_kind::angle && o.at.empty()) {
        throw input_error(problem::bad_name,
                          tr_format("line {}: an angle needs its station in the column \"at\"", o.line));
    }
    const bool angle = o.kind != observation_kind::distance;
    const unit u = unit_of(table, fields, c.unit, k, angle ? defaults.angle : defaults.distance, angle);
    const bool planned = defaults.design && fields[c.value].empty();
    const std::optional<read_value> value =
        planned ? std::optional<read_value>(read_value{std::numeric_limits<double>::quiet_NaN(), u, o.style})
                : read_in_unit(fields[c.value], u, table.separator() == ';');
    if (!value && fields[c.value].empty()) {
        throw detail::cell_error(table, problem::not_a_number, k, c.value,
                                 tr("the cell is empty (a network not yet measured is planned with --design)"));
    }
    if (!value) {
        throw detail::cell_error(
            table, angle ? problem::bad_angle : problem::not_a_number, k, c.value,
            angle ? tr_format("{} cannot be read as an angle in {}", textio::quoted_cell(fields[c.value]), unit_name(u))
                  : textio::not_a_number_text(fields[c.value], table.separator()));
    }
    o.value = value->value;
    o.written = value->written;
    o.style = value->style;
    if (o.kind == observation_kind::distance && !planned && !(o.value > 0.0)) {
        throw detail::cell_error(table, problem::bad_distance, k, c.value,
                                 tr_format("the distance must be greater than 0, not {}", fields[c.value]));
    }
    const unit sigma_unit = unit_of(table, fields, c.sigma_unit, k,
                                    angle ? defaults.angle_sigma_unit.value_or(small_unit(u))
                                          : defaults.distance_sigma_unit.value_or(small_unit(u)),
                                    angle);
    if (c.sigma && !fields[*c.sigma].empty()) {
        o.sigma = table.number(fields[*c.sigma], table.place(k, *c.sigma)) * unit_size(sigma_unit);
        if (!(o.sigma > 0.0)) {
            throw detail::cell_error(
                table, problem::bad_sigma, k, *c.sigma,
                tr_format("the standard deviation must be greater than 0, not {}", fields[*c.sigma]));
        }
    } else if (!angle && defaults.distance_sigma && planned) {
        o.sigma = defaults.distance_sigma->mm * 1e-3;
        o.sigma_ppm = defaults.distance_sigma->ppm;
    } else if (!angle && defaults.distance_sigma) {
        o.sigma = defaults.distance_sigma->mm * 1e-3 + defaults.distance_sigma->ppm * 1e-6 * o.value;
    } else if (angle && defaults.angle_sigma) {
        o.sigma = *defaults.angle_sigma * unit_size(sigma_unit);
    }
    if (!(o.sigma > 0.0 || o.sigma_ppm > 0.0)) {
        throw input_error(problem::bad_sigma,
                          tr_format("line {}: no standard deviation greater than 0: give it in the column \"sigma\", "
                                    "or a default for the kind",
                                    o.line));
    }
    return o;
}

std::vector<observation> observations_of(std::string_view text, const unit_defaults& defaults)
{
    const detail::csv_table table(text, tr("observations"));
    observation_columns c;
    c.id = table.column("id", false);
    c.kind = *table.column("kind", true);
    c.at = table.column("at", false);
    c.from = *table.column("from", true);
    c.to = *table.column("to", true);
    c.set = table.column("set", false);
    c.value = *table.column("value", true);
    c.unit = table.column("unit", false);
    c.sigma = table.column("sigma", false);
    c.sigma_unit = table.column("sigma_unit", false);
    std::vector<observation> observations;
    for (std::size_t k = 1; k < table.lines(); ++k) {
        observations.push_back(observation_at(table, c, k, defaults));
    }
    return observations;
}

}  // namespace

std::vector<point> read_points(std::string_view text)
{
    std::vector<point> points;
    detail::typed([&] { points = points_of(text); });
    return points;
}

std::vector<point> read_point_file(const std::filesystem::path& path)
{
    std::vector<point> points;
    detail::with_file(path, [&](std::string_view text) { points = read_points(text); });
    return points;
}

std::vector<observation> read_observations(std::string_view text, const unit_defaults& defaults)
{
    std::vector<observation> observations;
    detail::typed([&] { observations = observations_of(text, defaults); });
    return observations;
}

std::vector<observation> read_observation_file(const std::filesystem::path& path, const unit_defaults& defaults)
{
    std::vector<observation> observations;
    detail::with_file(path, [&](std::string_view text) { observations = read_observations(text, defaults); });
    return observations;
}

bool has_kind_column(std::string_view text)
{
    const textio::csv_text lines = textio::split_csv_text(text);
    if (lines.lines.empty()) {
        return false;
    }
    try {
        const std::vector<std::string> header = textio::csv_fields(lines.lines.front(), lines.separator);
        return textio::find_csv_column(header, "kind", lines.lines.front().number).has_value();
    } catch (const textio::input_error&) {
        return false;
    }
}

bool has_kind_column_file(const std::filesystem::path& path)
{
    const std::optional<std::string> header = textio::read_csv_header_text(path);
    return header && has_kind_column(*header);
}

}  // namespace plane
