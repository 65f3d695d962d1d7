#pragma once
// The units of a plane network's values and standard deviations: their
// names in the files (English and Portuguese), their size in metres or
// radians, and angles read and written the way they were given,
// sexagesimal degrees included.

#include "plane/network.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plane {

// The unit a name in a file stands for ("m", "mgon", "cc", "deg", "dms",
// "arcsec", "grau", ...), whatever its case; nothing for an unknown name.
std::optional<unit> unit_named(std::string_view name);

// A decimal number with a decimal point (a leading plus allowed), or nothing.
std::optional<double> plain_number(std::string_view text);

// The unit's name as the report writes it.
std::string_view unit_name(unit u);

bool is_angle_unit(unit u);

// The size of one u in metres or radians (dms: one degree).
double unit_size(unit u);

// The unit the report gives residuals, standard deviations and MDBs of a
// value written in u: millimetres for lengths, cc for gon and its parts,
// arc seconds for degrees.
unit small_unit(unit u);

// A value as written: the number in unit u, and for a sexagesimal angle the
// way it was written.
struct read_value {
    double value = 0;  // in metres or radians
    unit written = unit::metre;
    dms_style style = dms_style::dashes;
};

// Reads text in unit u: a decimal number (a decimal comma where comma is
// true), or for degrees and dms also 123°45'12.3", 123-45-12.3 or
// 123 45 12.3 (the degrees and minutes whole, minutes and seconds below 60).
// Nothing when the text cannot be read so.
std::optional<read_value> read_in_unit(std::string_view text, unit u, bool comma);

// The value (metres or radians) written in its unit with decimals
// decimals (of the seconds for a sexagesimal angle), as it was written.
std::string written_value(double value, unit u, dms_style style, int decimals);

}  // namespace plane
