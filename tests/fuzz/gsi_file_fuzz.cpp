// Fuzz target: the GSI reader of `critical-tau lines` and `adjust`, its
// checks and the observations it gives.  Every accepted file must give
// named lines with at least one station, finite sums and finite sights; the
// checks must run through; the observations, written as the CSV that lines
// writes, must read back through the levelling reader to the same values
// (or be refused there for a line of no length or a loop, as adjust does).

#include "reader_checks.hpp"

#include "gsi/checks.hpp"
#include "gsi/lines.hpp"
#include "levelling/network_file.hpp"
#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/text_layout.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using fuzz_checks::check;
using fuzz_checks::check_finite;

void check_lines(const std::vector<gsi::level_line>& lines)
{
    check(!lines.empty(), "an accepted file has lines");
    for (const gsi::level_line& line : lines) {
        check(!line.from.empty() && !line.to.empty(), "a line runs between named points");
        check(!line.stations.empty(), "a line has stations");
        check_finite(line.dh(), "dh is finite");
        check_finite(line.length_km(), "the length is finite");
        for (const gsi::station& at : line.stations) {
            check_finite(at.dh, "a station's dh is finite");
        }
    }
    gsi::instrument_checks(lines);
    gsi::field_checks(lines, gsi::field_tolerances{});
}

void check_read_back(const std::vector<gsi::level_line>& lines)
{
    std::string csv = textio::csv_line({"name", "from", "to", "dh", "distance"});
    for (const gsi::level_line& line : lines) {
        csv += textio::csv_line(
            {line.name(), line.from, line.to, textio::shortest(line.dh()), textio::shortest(line.length_km())});
    }
    std::vector<levelling::height_difference> again;
    try {
        again = levelling::read_observations(csv, 1.0);
    } catch (const textio::input_error&) {
        return;  // a line of no length, a loop or a name the CSV reader refuses: adjust refuses it too
    }
    const std::vector<levelling::height_difference> direct = gsi::observations_of(lines, 1.0);
    check(again.size() == direct.size(), "every line reads back");
    for (std::size_t k = 0; k < again.size(); ++k) {
        check(again[k].from == direct[k].from && again[k].to == direct[k].to, "its points read back");
        check(again[k].dh == direct[k].dh, "its dh reads back");
        check(again[k].sigma == direct[k].sigma, "its sigma reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz_checks::text_of(data, size);
    std::optional<std::vector<gsi::level_line>> lines;
    try {
        lines = gsi::read_lines(text);
    } catch (const textio::input_error&) {
        return 0;
    }
    check_lines(*lines);
    check_read_back(*lines);
    return 0;
}
