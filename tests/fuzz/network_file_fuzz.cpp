// Fuzz target: the observation file reader of `critical-tau adjust`, and the
// adjustment of what it accepts.  Every accepted file must give names and
// finite numbers (sigma above 0), with a sigma column or with distances and
// sigma_km; the network, its first point held at height 0, is adjusted, and
// an adjustment that succeeds must give finite heights, a CSV report that
// reads back through the same reader to the same observations, heights that
// read back through the fixed-height reader, and JSON that parses.

#include "reader_checks.hpp"

#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"
#include "levelling/network_file.hpp"
#include "levelling/report.hpp"
#include "textio/input_error.hpp"
#include "textio/output_format.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using fuzz_checks::check;
using fuzz_checks::check_finite;

std::optional<std::vector<levelling::height_difference>> read(std::string_view text, std::optional<double> sigma_km)
{
    try {
        return levelling::read_observations(text, sigma_km);
    } catch (const textio::input_error&) {
        return std::nullopt;
    }
}

using observation_values = std::multimap<std::tuple<std::string, std::string, std::string>, std::pair<double, double>>;

observation_values values_of(const std::vector<levelling::height_difference>& observations)
{
    observation_values values;
    for (const levelling::height_difference& observation : observations) {
        values.emplace(std::make_tuple(observation.name, observation.from, observation.to),
                       std::make_pair(observation.dh, observation.sigma));
    }
    return values;
}

void check_observations(const std::vector<levelling::height_difference>& observations)
{
    check(!observations.empty(), "an accepted file has observations");
    for (const levelling::height_difference& observation : observations) {
        check(!observation.name.empty(), "a name");
        check_finite(observation.dh, "dh is finite");
        check_finite(observation.sigma, "sigma is finite");
        check(observation.sigma > 0.0, "sigma above 0");
    }
}

void check_adjustment(const std::vector<levelling::height_difference>& observations)
{
    levelling::network net;
    net.observations = observations;
    net.fixed.push_back({observations.front().from, 0.0, "fuzz"});
    levelling::adjustment adjusted;
    try {
        adjusted = levelling::adjust(net, levelling::adjustment_settings{});
    } catch (const levelling::input_error&) {
        return;  // a network that cannot be adjusted, refused with its reason
    } catch (const levelling::internal_error&) {
        return;  // the arithmetic's own check failed: refused, exit status 1
    }
    for (const levelling::adjusted_point& point : adjusted.points) {
        check_finite(point.height, "an adjusted height is finite");
        check_finite(point.sigma, "its sigma is finite");
    }
    const std::string csv = levelling::render_report(net, adjusted, nullptr, textio::output_format::csv, 2);
    const auto again = read(csv, std::nullopt);
    check(again.has_value(), "the CSV report reads back");
    check(values_of(*again) == values_of(observations), "the CSV report holds the same observations");

    std::vector<levelling::fixed_height> heights;
    try {
        heights = levelling::read_fixed_heights(levelling::render_heights_csv(adjusted));
    } catch (const textio::input_error&) {
        check(false, "the heights' CSV reads back");
    }
    check(heights.size() == adjusted.points.size(), "every height reads back");
    for (std::size_t k = 0; k < heights.size(); ++k) {
        check(heights[k].point == adjusted.points[k].name && heights[k].height == adjusted.points[k].height,
              "each height reads back as written");
    }

    const fuzz_checks::json_value json =
        fuzz_checks::parsed_json(levelling::render_report(net, adjusted, nullptr, textio::output_format::json, 2));
    const fuzz_checks::json_value* listed = json.member("observations");
    check(listed != nullptr && listed->items.size() == observations.size(), "the JSON report lists every observation");
    observation_values from_json;
    for (const fuzz_checks::json_value& entry : listed->items) {
        const auto text = [&entry](const char* name) {
            const fuzz_checks::json_value* value = entry.member(name);
            check(value != nullptr, "a member of an observation in JSON");
            return value;
        };
        from_json.emplace(std::make_tuple(text("name")->text, text("from")->text, text("to")->text),
                          std::make_pair(text("dh")->number, text("sigma")->number));
    }
    check(from_json == values_of(observations), "the JSON report holds the same observations");
    levelling::render_report(net, adjusted, nullptr, textio::output_format::text, 2);
    levelling::render_report(net, adjusted, nullptr, textio::output_format::markdown, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz_checks::text_of(data, size);
    if (const auto observations = read(text, std::nullopt)) {
        check_observations(*observations);
        check_adjustment(*observations);
    }
    if (const auto by_distance = read(text, 1.0)) {
        check_observations(*by_distance);
    }
    return 0;
}
