// The tolerance options of the GSI file's field checks, and the findings
// of its checks on standard error.

#include "gsi_findings.hpp"
#include "tool_output.hpp"

#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tool {

using textio::tr;
using textio::tr_format;

void add_tolerance_options(CLI::App& subcommand, tolerance_options& tolerances)
{
    const auto given = [&tolerances](const std::string&) { tolerances.given = true; };
    taking_decimal_comma(subcommand.add_option("--station-tolerance", tolerances.values.station_mm,
                                               tr("mm: the largest station difference (B1 - F1) - (B2 - F2)")))
        ->capture_default_str()
        ->each(given);
    taking_decimal_comma(
        subcommand.add_option("--section-tolerance", tolerances.values.section_mm,
                              tr("mm per square root of km: the largest difference of a line run both ways")))
        ->capture_default_str()
        ->each(given);
}

void check_tolerances_apply(const tolerance_options& tolerances, const std::string& file)
{
    if (tolerances.given && !is_gsi_file(file)) {
        throw textio::input_error(
            tr("--station-tolerance and --section-tolerance check a digital level's GSI file (.gsi)"));
    }
}

bool is_gsi_file(const std::string& path)
{
    if (path.size() < 4) {
        return false;
    }
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".gsi";
}

void report_findings(const std::string& subcommand, const std::vector<gsi::level_line>& lines,
                     const gsi::field_tolerances& tolerances)
{
    const auto check = [](double value, const char* option) {
        if (!(value > 0.0 && std::isfinite(value))) {
            throw textio::input_error(
                tr_format("{}: must be a number greater than 0 (mm), not {}", option, textio::shortest(value)));
        }
    };
    check(tolerances.station_mm, "--station-tolerance");
    check(tolerances.section_mm, "--section-tolerance");
    std::vector<gsi::finding> found = gsi::instrument_checks(lines);
    const std::vector<gsi::finding> field = gsi::field_checks(lines, tolerances);
    found.insert(found.end(), field.begin(), field.end());
    for (const gsi::finding& next : found) {
        std::fputs(tr_format("critical-tau {}: warning: {}\n", subcommand, next.message).c_str(), stderr);
    }
}

}  // namespace tool
