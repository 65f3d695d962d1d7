#pragma once
// The files of a levelling network, read by the tool's CSV rules
// (textio/csv_file.hpp: comma or semicolon, a header line naming the columns
// in any order among others that are ignored, UTF-8, a decimal point, or a
// decimal comma in a file separated by semicolons).
//
// Observations: columns "from", "to", "dh" (metres, H(to) - H(from)) and
// either "sigma" (metres) on every line, or, with sigma_km (mm per square
// root of km), "distance" (km) on every line, giving sigma = sigma_km 1e-3
// sqrt(distance).  "name" is optional; without it each observation is named
// by its line number.
// Fixed heights: columns "point" and "height" (metres), or settings "P=H".
// Positions: columns "point", "x" and "y", for a drawing of the network.
//
// Every refusal is a levelling::input_error whose message begins "line L,
// column C" (or "line L" for the header); the file forms put the path first.

#include "levelling/network.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace levelling {

// The largest file read: a few hundred thousand lines and more.
inline constexpr std::uintmax_t max_network_file_bytes = 64U << 20U;

std::vector<height_difference> read_observations(std::string_view text, std::optional<double> sigma_km);
std::vector<height_difference> read_observation_file(const std::filesystem::path& path, std::optional<double> sigma_km);

// For what needs no standard deviation (the misclosures of loops): the
// sigma column may be missing, and sigma is then unweighted_sigma, no more
// than a placeholder.
inline constexpr double unweighted_sigma = 1.0;
std::vector<height_difference> read_unweighted_observation_file(const std::filesystem::path& path);

std::vector<fixed_height> read_fixed_heights(std::string_view text);
std::vector<fixed_height> read_fixed_height_file(const std::filesystem::path& path);

// One fixed height typed as "P=H" (the last "=" separates them).
fixed_height parse_fixed_height(std::string_view setting);

// The datum of a free network: "free" (every point without a fixed
// height), or point names separated by commas.
free_datum parse_datum(std::string_view setting);
// A datum file: columns "point" and "height" (metres), the datum points and
// their approximate heights.
free_datum read_datum(std::string_view text);
free_datum read_datum_file(const std::filesystem::path& path);

std::vector<point_position> read_positions(std::string_view text);
std::vector<point_position> read_position_file(const std::filesystem::path& path);

}  // namespace levelling
