// Fuzz target: the fixed-height and position readers of `critical-tau
// adjust`.  Every file they accept must give named points and finite
// numbers, and the points written back as CSV must read back the same.

#include "reader_checks.hpp"

#include "levelling/network_file.hpp"
#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/text_layout.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz_checks::check;
using fuzz_checks::check_finite;

void check_fixed_heights(std::string_view text)
{
    std::vector<levelling::fixed_height> heights;
    try {
        heights = levelling::read_fixed_heights(text);
    } catch (const textio::input_error&) {
        return;
    }
    std::string written = textio::csv_line({"point", "height"});
    for (const levelling::fixed_height& height : heights) {
        check(!height.point.empty(), "a fixed point has a name");
        check_finite(height.height, "a fixed height is finite");
        written += textio::csv_line({height.point, textio::shortest(height.height)});
    }
    const std::vector<levelling::fixed_height> again = levelling::read_fixed_heights(written);
    check(again.size() == heights.size(), "every fixed height reads back");
    for (std::size_t k = 0; k < again.size(); ++k) {
        check(again[k].point == heights[k].point && again[k].height == heights[k].height,
              "each fixed height reads back as written");
    }
}

void check_positions(std::string_view text)
{
    std::vector<levelling::point_position> positions;
    try {
        positions = levelling::read_positions(text);
    } catch (const textio::input_error&) {
        return;
    }
    std::string written = textio::csv_line({"point", "x", "y"});
    for (const levelling::point_position& position : positions) {
        check(!position.point.empty(), "a position has a point");
        check_finite(position.x, "x is finite");
        check_finite(position.y, "y is finite");
        written += textio::csv_line({position.point, textio::shortest(position.x), textio::shortest(position.y)});
    }
    const std::vector<levelling::point_position> again = levelling::read_positions(written);
    check(again.size() == positions.size(), "every position reads back");
    for (std::size_t k = 0; k < again.size(); ++k) {
        check(again[k].point == positions[k].point && again[k].x == positions[k].x && again[k].y == positions[k].y,
              "each position reads back as written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz_checks::text_of(data, size);
    check_fixed_heights(text);
    check_positions(text);
    return 0;
}
