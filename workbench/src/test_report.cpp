#include "workbench/test_report.hpp"

#include "workbench/number_text.hpp"
#include "workbench/text_layout.hpp"

#include <fmt/format.h>

namespace workbench {

namespace {

std::string settings_text(const tau_test_result& result)
{
    return fmt::format("alpha {}, n {}, r {}", shortest(result.alpha), result.n_observations,
                       result.degrees_of_freedom);
}

std::string text_report(const tau_test_result& result, int digits)
{
    std::vector<text_row> rows{{"name", "v", "sigma_v", "tau", ""}};
    for (const tested_observation& tested : result.observations) {
        rows.push_back({tested.data.name, shortest(tested.data.v), shortest(tested.data.sigma_v),
                        fixed(tested.statistic, digits), tested.exceeds ? "*" : ""});
    }
    return aligned_rows(rows, 1) + fmt::format("\ncritical tau {} ({})\n{}\n", fixed(result.critical_tau, digits),
                                               settings_text(result), test_summary(result));
}

std::string csv_report(const tau_test_result& result, int digits)
{
    std::string out = csv_line({"name", "v", "sigma_v", "tau", "critical_tau", "gross_error"});
    const std::string critical_tau = fixed(result.critical_tau, digits);
    for (const tested_observation& tested : result.observations) {
        out += csv_line({tested.data.name, shortest(tested.data.v), shortest(tested.data.sigma_v),
                         fixed(tested.statistic, digits), critical_tau, tested.exceeds ? "true" : "false"});
    }
    return out;
}

// Numbers in full precision: JSON is read by programs, which round for
// themselves.
std::string json_report(const tau_test_result& result)
{
    std::string out = fmt::format("{{\"alpha\": {}, \"n\": {}, \"r\": {}, \"critical_tau\": {},\n \"observations\": [",
                                  shortest(result.alpha), result.n_observations, result.degrees_of_freedom,
                                  shortest(result.critical_tau));
    const char* separator = "\n";
    for (const tested_observation& tested : result.observations) {
        out += fmt::format(
            "{}  {{\"name\": {}, \"line\": {}, \"v\": {}, \"sigma_v\": {}, \"tau\": {}, \"gross_error\": {}}}",
            separator, json_string(tested.data.name), tested.data.line, shortest(tested.data.v),
            shortest(tested.data.sigma_v), shortest(tested.statistic), tested.exceeds);
        separator = ",\n";
    }
    return out + fmt::format("\n ],\n \"gross_errors\": {}}}\n", result.gross_errors);
}

}  // namespace

std::string test_summary(const tau_test_result& result)
{
    if (result.gross_errors == 0) {
        return "no observation exceeds the critical tau";
    }
    std::string names;
    for (const tested_observation& tested : result.observations) {
        if (tested.exceeds) {
            names += (names.empty() ? "" : ", ") + tested.data.name;
        }
    }
    return fmt::format("{} of {} observations {} the critical tau (*): {}", result.gross_errors,
                       result.observations.size(), result.gross_errors == 1 ? "exceeds" : "exceed", names);
}

std::string render_test_report(const tau_test_result& result, output_format format, int digits)
{
    switch (format) {
    case output_format::csv:
        return csv_report(result, digits);
    case output_format::json:
        return json_report(result);
    case output_format::text:
    case output_format::markdown:
    case output_format::latex:
        break;
    }
    return text_report(result, digits);
}

}  // namespace workbench
