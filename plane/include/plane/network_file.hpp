#pragma once
// The files of a plane network, read by the tool's CSV rules
// (textio/csv_file.hpp: comma or semicolon, a header line naming the columns
// in any order among others that are ignored, UTF-8, a decimal point, or a
// decimal comma in a file separated by semicolons).
//
// Points: columns "name", "x", "y" (metres, x East, y North) and "status":
// fixed (fixo), or approximate (aproximado, unknown, desconhecido, or empty)
// for an unknown point, whose coordinates may be empty, to be computed.
// Observations: columns "kind" (distance, direction, angle, azimuth, or
// distância, direção, ângulo, azimute), "from", "to", "value" and "sigma";
// "at" for angles (the station; from the backsight, to the foresight);
// "set" for directions (by default one set per station); "id" names an
// observation (its line number otherwise); "unit" and "sigma_unit" give
// units per line, the defaults those of unit_defaults.  A sigma cell left
// empty takes the kind's default sigma, when there is one.
//
// Every refusal is a plane::input_error whose message begins "line L,
// column C" (or "line L" for the header); the file forms put the path first.

#include "plane/network.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace plane {

// A distance's default standard deviation: a millimetres plus b parts per
// million of the distance.
struct distance_sigma_rule {
    double mm = 0;
    double ppm = 0;
};

struct unit_defaults {
    unit distance = unit::metre;  // values of lines without a unit cell
    unit angle = unit::gon;
    // Standard deviations of lines without a sigma_unit cell; none: the
    // value's small unit (mm, cc or arc seconds).
    std::optional<unit> distance_sigma_unit;
    std::optional<unit> angle_sigma_unit;
    std::optional<distance_sigma_rule> distance_sigma;  // for an empty sigma cell
    std::optional<double> angle_sigma;                  // in the angle sigma unit, for an empty sigma cell
    // A design: a value cell may be empty (its value comes from the planned
    // coordinates: plan_values in adjustment.hpp).
    bool design = false;
};

std::vector<point> read_points(std::string_view text);
std::vector<point> read_point_file(const std::filesystem::path& path);

std::vector<observation> read_observations(std::string_view text, const unit_defaults& defaults);
std::vector<observation> read_observation_file(const std::filesystem::path& path, const unit_defaults& defaults);

// Whether an observations file's header has a "kind" column: a plane
// network's, not a levelling one's.
bool has_kind_column(std::string_view text);
// The same of a file; false for a file that cannot be read.
bool has_kind_column_file(const std::filesystem::path& path);

}  // namespace plane
