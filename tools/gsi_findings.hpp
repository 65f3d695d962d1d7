#pragma once
// What lines and adjust share for a GSI file: the tolerance options of the
// field checks, and the findings of all the checks on standard error.

#include "gsi/checks.hpp"
#include "gsi/lines.hpp"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tool {

// The tolerances of the field checks as the command line sets them, and
// whether it set any: they apply to a GSI file alone.
struct tolerance_options {
    gsi::field_tolerances values;
    bool given = false;
};

// --station-tolerance MM and --section-tolerance MM (per square root of km).
void add_tolerance_options(CLI::App& subcommand, tolerance_options& tolerances);

// Refuses tolerances given for a file that is not a GSI file, which has no
// stations to check.
void check_tolerances_apply(const tolerance_options& tolerances, const std::string& file);

// Whether path names a GSI file: it ends in .gsi, in any case, or it begins
// as a GSI file does.
bool is_gsi_file(const std::string& path);

// Every finding of the instrument's checks and of the field checks, one a
// line on standard error, "critical-tau SUBCOMMAND: warning: ..."; throws
// input_error for a tolerance that is not a number above 0.
void report_findings(const std::string& subcommand, const std::vector<gsi::level_line>& lines,
                     const gsi::field_tolerances& tolerances);

// The observations of a GSI file's lines, its findings on standard error
// first: each line weighted by sigma_km (mm per square root of km) and its
// length of sight; a line run back to its start gives no height difference
// and is left out, said there too (its misclosure is a field finding).
std::vector<levelling::height_difference> gsi_observations(const std::string& subcommand, const std::string& file,
                                                           const gsi::field_tolerances& tolerances, double sigma_km);

}  // namespace tool
