#pragma once
// critical-tau adjust with a plane network: an observations file with a
// "kind" column and a points file; the options every kind of network takes,
// and the plane network's own, as adjust_command.cpp reads them.

#include "textio/output_format.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// The options of adjust that every kind of network takes.
struct adjust_options {
    std::string file;
    std::string points;
    std::string plot;
    std::string output_dir;
    std::string datum;    // "free", points separated by commas, or (levelling) a datum file
    bool design = false;  // a plane network planned, not measured: its values from the planned coordinates
    double sigma0 = 1.0;
    double alpha = 0.05;
    bool exact = false;
    bool snoop = false;
    bool fail_on_outlier = false;
    bool decimal_comma = false;
    int digits = 2;
    textio::output_format format = textio::output_format::text;
};

// The files --output-dir writes for a plane network, by name, in the order
// of its tables.
extern const std::vector<std::string> plane_tables;

// A plane network's own options.
struct plane_options {
    std::optional<int> iterations;
    bool relative = false;
    std::string distance_unit;
    std::string angle_unit;
    std::string distance_sigma_unit;
    std::string angle_sigma_unit;
    std::string sigma_distance;  // "A,B": A mm + B ppm
    std::optional<double> sigma_angle;
};

// Whether --datum names a file (or a name that looks like one: its error is
// then the file's) rather than "free" or the names of points.
bool datum_names_a_file(const std::string& setting);

// Whether the observations file names a "kind" column (a file that cannot
// be read is left to the levelling reader to report).
bool is_plane_file(const std::string& file);

// Exit status as adjust_command.cpp's run: 0, 3 with fail_on_outlier and a
// gross error, 1 when the critical value cannot be computed; throws
// textio::input_error for bad input.
int run_plane_adjust(const adjust_options& options, const plane_options& own);

}  // namespace tool
