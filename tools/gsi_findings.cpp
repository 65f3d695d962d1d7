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
#include <fstream>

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

namespace {

// Whether a file begins as a GSI file does, whatever its name: after a byte
// order mark, perhaps, a first word 11 or 41 (a point or a code block) with
// its position, "*" before it in GSI-16, and its sign after the four digits
// of its information, as in 410001+ or *110002+.  No CSV header begins so.
bool begins_as_gsi(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string start(24, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(file.gcount()));
    std::string_view text(start);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (text.starts_with('*')) {
        text.remove_prefix(1);
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() >= 7 && (text.starts_with("11") || text.starts_with("41")) &&
           std::all_of(text.begin() + 2, text.begin() + 6, digit) && (text[6] == '+' || text[6] == '-');
}

}  // namespace

bool is_gsi_file(const std::string& path)
{
    std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".gsi" || begins_as_gsi(path);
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

std::vector<levelling::height_difference> gsi_observations(const std::string& subcommand, const std::string& file,
                                                           const gsi::field_tolerances& tolerances, double sigma_km)
{
    const std::vector<gsi::level_line> lines = gsi::read_line_file(file);
    report_findings(subcommand, lines, tolerances);
    std::vector<gsi::level_line> open_lines;
    for (const gsi::level_line& line : lines) {
        if (line.from == line.to) {
            std::fputs(tr_format("critical-tau {}: warning: {}: run back to its start, it gives no height "
                                 "difference and is left out\n",
                                 subcommand, line.label())
                           .c_str(),
                       stderr);
        } else {
            open_lines.push_back(line);
        }
    }
    return gsi::observations_of(open_lines, sigma_km);
}

}  // namespace tool
