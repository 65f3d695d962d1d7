// Where a GSI file disagrees with itself: the instrument's running words
// and closing words against what its readings and distances give, and the
// block numbers missing inside a line.
//
// The bounds.  A word is written rounded to its last digit u, so each word
// lies within u/2 of the value the instrument held, and the instrument may
// hold its readings to more digits than it writes (it computes from those).
// A station's dh from written readings is then within u_r of the
// instrument's: ((B1 - F1) + (B2 - F2)) / 2 adds four errors of u_r/2 and
// halves them, B1 - F1 adds two.  Should the instrument round each
// station's dh to its height word's last digit before carrying it on, that
// adds u_h/2.  So:
//   the change of the running height 83 over a station (two words, u_h)
//     is within 1.5 u_h + u_r of the station's dh;
//   the station difference 571 (four readings, one word) within 2.5 u_r;
//   the change of the running distances 573/574 (two words; a sight's
//     distance the mean of two distances, each within u_d/2) within 2 u_d;
//   the closure 516/517 (one word) within n (u_r + u_h/2) + u_c/2 of the
//     sum of n stations;
//   the count of stations 290 exactly.
// A disagreement beyond these is the file's, not the rounding's (the real
// file of the tests keeps within a quarter of them where it agrees).  Each
// bound gets a millionth of a millimetre more for the double arithmetic of
// the sums, whose rounding is far below any unit a level writes.

#include "gsi/checks.hpp"

#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <cmath>

namespace gsi {

namespace {

using textio::fixed;
using textio::tr_format;

constexpr double arithmetic_slack = 1e-9;  // metres

std::string block_text(const std::optional<int>& block)
{
    return block ? std::to_string(*block) : std::string("-");
}

std::string place(const station& at, std::size_t k)
{
    return tr_format("station {} (block {}, line {})", k + 1, block_text(at.block), at.line);
}

bool beyond(double difference, double bound)
{
    return !(std::fabs(difference) <= bound + arithmetic_slack);
}

void check_station(const level_line& line, std::size_t k, std::vector<finding>& found)
{
    const station& at = line.stations[k];
    const station* before = k > 0 ? &line.stations[k - 1] : nullptr;
    const auto add = [&](finding_kind kind, std::string message) {
        found.push_back({kind, {line.number}, line.label() + ": " + place(at, k) + ": " + message});
    };
    const double previous_height = before != nullptr ? before->written_height.value_or(0.0) : line.start_height;
    if (at.written_height && (before == nullptr || before->written_height)) {
        const double change = *at.written_height - previous_height;
        if (beyond(change - at.dh, 1.5 * at.height_resolution + at.reading_resolution)) {
            add(finding_kind::running_height,
                tr_format("the readings give dh {} m, the instrument's heights (83) change by {} m", fixed(at.dh, 5),
                          fixed(change, 5)));
        }
    }
    if (at.written_difference && at.difference &&
        beyond(*at.written_difference - *at.difference, 2.5 * at.reading_resolution)) {
        add(finding_kind::station_word,
            tr_format("the readings give the station difference {} mm, the instrument wrote {} mm (571)",
                      fixed(*at.difference * 1000, 2), fixed(*at.written_difference * 1000, 2)));
    }
    const double bound = 2 * at.distance_resolution;
    if (at.written_distance) {
        const double previous = before != nullptr ? before->written_distance.value_or(0.0) : 0.0;
        const double sight = at.back_distance + at.fore_distance;
        if (beyond(*at.written_distance - previous - sight, bound)) {
            add(finding_kind::running_distance,
                tr_format("the distances give {} m of sight, the running distance (574) grows by {} m", fixed(sight, 2),
                          fixed(*at.written_distance - previous, 2)));
        }
    }
    if (at.written_distance_difference) {
        const double previous = before != nullptr ? before->written_distance_difference.value_or(0.0) : 0.0;
        const double imbalance = at.back_distance - at.fore_distance;
        if (beyond(*at.written_distance_difference - previous - imbalance, bound)) {
            add(finding_kind::running_distance,
                tr_format("the distances give back minus fore {} m, the running difference (573) changes by {} m",
                          fixed(imbalance, 2), fixed(*at.written_distance_difference - previous, 2)));
        }
    }
}

void check_closure(const level_line& line, std::vector<finding>& found)
{
    const double n = static_cast<double>(line.stations.size());
    double bound = line.closure_resolution / 2;
    for (const station& at : line.stations) {
        bound += at.reading_resolution + at.height_resolution / 2;
    }
    const auto closure = [&](const std::optional<double>& written, int word) {
        if (written && beyond(*written - line.dh(), bound)) {
            found.push_back({finding_kind::closure,
                             {line.number},
                             tr_format("{}: the stations give dh {} m, the instrument's closure ({}) {} m",
                                       line.label(), fixed(line.dh(), 5), word, fixed(*written, 5))});
        }
    };
    closure(line.closure_dh, 516);
    closure(line.closure_dh2, 517);
    if (line.closure_stations && static_cast<double>(*line.closure_stations) != n) {
        found.push_back({finding_kind::closure,
                         {line.number},
                         tr_format("{}: {} stations are in the file, the instrument counted {} (290)", line.label(),
                                   line.stations.size(), *line.closure_stations)});
    }
}

}  // namespace

std::vector<finding> instrument_checks(const std::vector<level_line>& lines)
{
    std::vector<finding> found;
    for (const level_line& line : lines) {
        for (const block_gap& gap : line.gaps) {
            found.push_back(
                {finding_kind::missing_blocks,
                 {line.number},
                 gap.first == gap.last
                     ? tr_format("{}: block {} is missing before line {}: a station was removed from the file",
                                 line.label(), gap.first, gap.line)
                     : tr_format("{}: blocks {} to {} are missing before line {}: a station was removed from the "
                                 "file",
                                 line.label(), gap.first, gap.last, gap.line)});
        }
        for (std::size_t k = 0; k < line.stations.size(); ++k) {
            check_station(line, k, found);
        }
        check_closure(line, found);
    }
    return found;
}

}  // namespace gsi
