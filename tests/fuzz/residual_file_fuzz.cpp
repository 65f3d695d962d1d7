// Fuzz target: the residual file reader of `critical-tau test`.  Every file
// it accepts must give names and finite numbers (sigma_v above 0), with
// sigma_v or with qvv and sigma0; the tau test's CSV report must read back
// through the same reader to the same observations, and its JSON report must
// parse, with every observation in it as read.

#include "reader_checks.hpp"

#include "textio/input_error.hpp"
#include "textio/output_format.hpp"
#include "workbench/residual_file.hpp"
#include "workbench/tau_test.hpp"
#include "workbench/test_report.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using fuzz_checks::check;

std::optional<std::vector<workbench::observation>> read(std::string_view text, std::optional<double> sigma0)
{
    try {
        return workbench::read_residuals(text, sigma0);
    } catch (const textio::input_error&) {
        return std::nullopt;
    }
}

void check_observations(const std::vector<workbench::observation>& observations)
{
    check(!observations.empty(), "an accepted file has observations");
    for (const workbench::observation& observation : observations) {
        check(!observation.name.empty(), "a name");
        fuzz_checks::check_finite(observation.v, "v is finite");
        fuzz_checks::check_finite(observation.sigma_v, "sigma_v is finite");
        check(observation.sigma_v > 0.0, "sigma_v above 0");
    }
}

using values = std::map<std::string, std::pair<double, double>>;

values by_name(const std::vector<workbench::observation>& observations)
{
    values result;
    for (const workbench::observation& observation : observations) {
        result.emplace(observation.name, std::make_pair(observation.v, observation.sigma_v));
    }
    return result;
}

// The reports of the test of the observations, read back.
void check_reports(const std::vector<workbench::observation>& observations)
{
    const auto n = static_cast<std::int32_t>(std::max<std::size_t>(observations.size(), 2));
    workbench::tau_test_result result;
    try {
        result = workbench::run_tau_test(observations, 0.05, n, 2);
    } catch (const textio::input_error&) {
        return;  // a |v|/sigma_v beyond the range of numbers
    }
    const std::string csv = workbench::render_test_report(result, textio::output_format::csv, 17);
    const std::optional<std::vector<workbench::observation>> again = read(csv, std::nullopt);
    check(again.has_value(), "the CSV report reads back");
    check(by_name(*again) == by_name(observations), "the CSV report holds the same observations");

    const fuzz_checks::json_value json =
        fuzz_checks::parsed_json(workbench::render_test_report(result, textio::output_format::json, 2));
    const fuzz_checks::json_value* listed = json.member("observations");
    check(listed != nullptr && listed->items.size() == observations.size(), "the JSON report lists every observation");
    values from_json;
    for (const fuzz_checks::json_value& entry : listed->items) {
        const fuzz_checks::json_value* name = entry.member("name");
        const fuzz_checks::json_value* v = entry.member("v");
        const fuzz_checks::json_value* sigma_v = entry.member("sigma_v");
        check(name != nullptr && v != nullptr && sigma_v != nullptr, "name, v and sigma_v in JSON");
        from_json.emplace(name->text, std::make_pair(v->number, sigma_v->number));
    }
    check(from_json == by_name(observations), "the JSON report holds the same observations");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz_checks::text_of(data, size);
    if (const auto observations = read(text, std::nullopt)) {
        check_observations(*observations);
        check_reports(*observations);
    }
    if (const auto scaled = read(text, 0.5)) {
        check_observations(*scaled);
    }
    return 0;
}
