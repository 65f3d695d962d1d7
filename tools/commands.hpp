#pragma once
// The three forms of critical-tau, each given its settings as read from the
// command line.  Results go to standard output, messages to standard error;
// each returns the exit status.  Settings that cannot be taken as they stand
// (a bad list, a bad residual file, a picture name that is neither SVG nor
// PNG) throw workbench::input_error for the caller's usage report.

#include "workbench/output_format.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace workbench_commands {

inline constexpr int exit_run_time_error = 1;  // a failed computation, an output not written
inline constexpr int exit_usage = 2;           // a bad command line or input file
inline constexpr int exit_gross_error = 3;     // test --fail-on-outlier, and one was found

// The plain form: t, tau and the search points with 17 significant digits,
// separated by tabs; with exact the exact t, its tau and the course tau
// minus that tau follow ("-" each where no exact quantile exists).  For
// r <= 1 an empty line and the dialogue's warning; a failed computation
// prints the run-time error report to standard error.
int print_critical_value(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool exact);

struct table_settings {
    std::string alphas = "0.05";  // the lists as typed
    std::string n_values;
    std::string r_values;
    int digits = 2;
    workbench::output_format format = workbench::output_format::text;
    bool exact = false;
    std::string plot;  // FILE.svg or FILE.png, or empty
};

// The table on standard output, a progress bar on a terminal's standard
// error for long ones; exit status 1 when a cell failed (the failures are
// listed on standard error).
int run_table(const table_settings& settings);

struct test_settings {
    std::string file;
    double alpha = 0.05;
    std::optional<std::int32_t> n_observations;  // default: the observations of the file
    std::int32_t degrees_of_freedom = 0;
    std::optional<double> sigma0;  // with it, the file gives cofactors qvv
    int digits = 2;
    workbench::output_format format = workbench::output_format::text;
    bool fail_on_outlier = false;
    std::string plot;
};

// The tau test of the file's residuals; exit status 0 whether or not gross
// errors are found (3 with fail_on_outlier when one is), 1 when the
// critical value cannot be computed.
int run_test(const test_settings& settings);

}  // namespace workbench_commands
