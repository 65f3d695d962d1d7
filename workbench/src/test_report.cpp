// The tau test's report as text, CSV and JSON.

#include "workbench/test_report.hpp"

#include "textio/number_text.hpp"
#include "textio/text_layout.hpp"
#include "textio/translation.hpp"
#include "workbench/table_output.hpp"

#include <fmt/format.h>

namespace workbench {

using textio::aligned_rows;
using textio::csv_line;
using textio::fixed;
using textio::json_string;
using textio::output_format;
using textio::shortest;
using textio::text_row;
using textio::tr;
using textio::tr_format;
using textio::unproven_marker;
using textio::unproven_note;
using textio::visible;

namespace {

std::string settings_text(const tau_test_result& result)
{
    return tr_format("alpha {}, n {}, r {}", shortest(result.alpha), result.n_observations, result.degrees_of_freedom);
}

// The critical value with the mark where it is the bisection's.
std::string critical_tau_text(const tau_test_result& result, int digits)
{
    return fixed(result.critical_tau, digits) + (result.critical_tau_proven ? "" : unproven_marker);
}

std::string text_report(const tau_test_result& result, int digits)
{
    std::vector<text_row> rows{{tr("name"), "v", "sigma_v", "tau", ""}};
    for (const tested_observation& tested : result.observations) {
        rows.push_back({tested.data.name, shortest(tested.data.v), shortest(tested.data.sigma_v),
                        fixed(tested.statistic, digits), tested.exceeds ? "*" : ""});
    }
    std::string out =
        aligned_rows(rows, 1) + tr_format("\ncritical tau {} ({})\n{}\n", critical_tau_text(result, digits),
                                          settings_text(result), visible(test_summary(result)));
    if (!result.critical_tau_proven) {
        out += fmt::format("{} {}\n", unproven_marker, tr(unproven_note));
    }
    return out;
}

std::string csv_report(const tau_test_result& result, int digits)
{
    std::string out = csv_line({"name", "v", "sigma_v", "tau", "critical_tau", "gross_error"});
    const std::string critical_tau = critical_tau_text(result, digits);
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
    std::string out =
        fmt::format("{{\"alpha\": {}, \"n\": {}, \"r\": {}, \"critical_tau\": {},{}\n \"observations\": [",
                    shortest(result.alpha), result.n_observations, result.degrees_of_freedom,
                    shortest(result.critical_tau), result.critical_tau_proven ? "" : " \"stop_proven\": false,");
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
        return tr("no observation exceeds the critical tau");
    }
    std::string names;
    for (const tested_observation& tested : result.observations) {
        if (tested.exceeds) {
            names += (names.empty() ? "" : ", ") + tested.data.name;
        }
    }
    if (result.gross_errors == 1) {
        return tr_format("{} of {} observations exceeds the critical tau (*): {}", result.gross_errors,
                         result.observations.size(), names);
    }
    return tr_format("{} of {} observations exceed the critical tau (*): {}", result.gross_errors,
                     result.observations.size(), names);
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
