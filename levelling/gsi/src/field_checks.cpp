// The field checks of levelling lines: each station's difference against
// its tolerance, and each line run both ways, or run back to its start,
// against k sqrt(L).

#include "gsi/checks.hpp"

#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <cmath>

namespace gsi {

namespace {

using textio::fixed;

// A difference equal to its tolerance passes: the millimetres computed from
// metres in double carry rounding errors far below 1e-9 mm, which must not
// push a station difference of 0.20 mm past a tolerance of 0.2.
constexpr double slack_mm = 1e-9;
using textio::tr_format;

void check_stations(const level_line& line, double tolerance_mm, std::vector<finding>& found)
{
    for (std::size_t k = 0; k < line.stations.size(); ++k) {
        const station& at = line.stations[k];
        if (at.difference && !(std::fabs(*at.difference * 1000) <= tolerance_mm + slack_mm)) {
            found.push_back({finding_kind::station_difference,
                             {line.number},
                             tr_format("{}: station {} (block {}, line {}): station difference {} mm exceeds {} mm",
                                       line.label(), k + 1, at.block ? std::to_string(*at.block) : "-", at.line,
                                       fixed(*at.difference * 1000, 2), fixed(tolerance_mm, 2))});
        }
    }
}

// The pair of a line and its return: dh(a to b) + dh(b to a) is the error
// of the pair, against k sqrt(L), L the mean of their lengths in km.
void check_pair(const level_line& there, const level_line& back, double k, std::vector<finding>& found)
{
    const double misclosure_mm = (there.dh() + back.dh()) * 1000;
    const double tolerance_mm = k * std::sqrt((there.length_km() + back.length_km()) / 2);
    if (!(std::fabs(misclosure_mm) <= tolerance_mm + slack_mm)) {
        found.push_back({finding_kind::forward_back,
                         {there.number, back.number},
                         tr_format("{} and {}: run both ways, they differ by {} mm, more than {} mm ({} mm per "
                                   "square root of km)",
                                   there.label(), back.label(), fixed(misclosure_mm, 2), fixed(tolerance_mm, 2),
                                   textio::shortest(k))});
    }
}

// A line run back to the benchmark it started from: its dh is its
// misclosure, against k sqrt(L), L its length in km.
void check_closed(const level_line& line, double k, std::vector<finding>& found)
{
    const double misclosure_mm = line.dh() * 1000;
    const double tolerance_mm = k * std::sqrt(line.length_km());
    if (!(std::fabs(misclosure_mm) <= tolerance_mm + slack_mm)) {
        found.push_back(
            {finding_kind::closed_line,
             {line.number},
             tr_format("{}: run back to its start, it misses it by {} mm, more than {} mm ({} mm per "
                       "square root of km)",
                       line.label(), fixed(misclosure_mm, 2), fixed(tolerance_mm, 2), textio::shortest(k))});
    }
}

}  // namespace

std::vector<finding> field_checks(const std::vector<level_line>& lines, const field_tolerances& tolerances)
{
    std::vector<finding> found;
    for (const level_line& line : lines) {
        check_stations(line, tolerances.station_mm, found);
        if (line.from == line.to) {
            check_closed(line, tolerances.section_mm, found);
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[i].from != lines[i].to && lines[i].from == lines[j].to && lines[i].to == lines[j].from) {
                check_pair(lines[i], lines[j], tolerances.section_mm, found);
            }
        }
    }
    return found;
}

}  // namespace gsi
