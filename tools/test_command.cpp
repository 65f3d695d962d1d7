// critical-tau test FILE: the tau test of the residuals of one's own
// adjustment, with a bar chart of the statistics.

#include "search_display.hpp"
#include "subcommand.hpp"
#include "tool_output.hpp"

#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"
#include "workbench/chart_data.hpp"
#include "workbench/residual_file.hpp"
#include "workbench/table_output.hpp"
#include "workbench/tau_test.hpp"
#include "workbench/test_report.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tool {

namespace {

using textio::tr;

struct test_settings {
    std::string file;
    double alpha = 0.05;
    std::optional<std::int32_t> n_observations;  // default: the observations of the file
    std::int32_t degrees_of_freedom = 0;
    std::optional<double> sigma0;  // with it, the file gives cofactors qvv
    int digits = 2;
    textio::output_format format = textio::output_format::text;
    bool fail_on_outlier = false;
    bool decimal_comma = false;
    std::string plot;
};

const format_names test_formats{
    {"text", textio::output_format::text},
    {"csv", textio::output_format::csv},
    {"json", textio::output_format::json},
};

// The picture must not take the place of the residual file.
void check_picture_is_not_input(const test_settings& settings)
{
    std::error_code error;
    if (!settings.plot.empty() && std::filesystem::equivalent(settings.plot, settings.file, error)) {
        throw textio::input_error(tr("--plot: the picture would overwrite the residual file"));
    }
}

// The tau test of the file's residuals; exit status 0 whether or not gross
// errors are found (3 with fail_on_outlier when one is), 1 when the
// critical value cannot be computed.
int run_test(const test_settings& settings)
{
    check_picture_name(settings.plot);
    check_picture_is_not_input(settings);
    with_decimal_marks("", settings.format, settings.decimal_comma);
    if (settings.sigma0 && !(*settings.sigma0 > 0.0 && std::isfinite(*settings.sigma0))) {
        throw textio::input_error(tr("--sigma0: must be a number greater than 0"));
    }
    const std::vector<workbench::observation> observations =
        workbench::read_residual_file(settings.file, settings.sigma0);
    workbench::tau_test_result result;
    search_display display;
    try {
        result = workbench::run_tau_test(observations, settings.alpha, settings.n_observations,
                                         settings.degrees_of_freedom, display.options());
        display.finish();
    } catch (const workbench::critical_value_error& error) {
        display.finish();
        std::fputs(
            textio::tr_format("critical-tau test: the critical value cannot be computed: {}\n", error.what()).c_str(),
            stderr);
        return exit_run_time_error;
    }
    int status =
        print_result(with_decimal_marks(workbench::render_test_report(result, settings.format, settings.digits),
                                        settings.format, settings.decimal_comma));
    if (!result.critical_tau_proven) {
        std::fputs(textio::tr_format("critical-tau test: alpha {}, n {}, r {}: {}\n", textio::shortest(result.alpha),
                                     result.n_observations, result.degrees_of_freedom,
                                     textio::tr(textio::unproven_note))
                       .c_str(),
                   stderr);
    }
    if (!settings.plot.empty()) {
        workbench_plot::write_bar_chart(settings.plot, workbench::test_chart(result, settings.digits));
    }
    if (status == 0 && settings.fail_on_outlier && result.gross_errors > 0) {
        status = exit_gross_error;
    }
    return status;
}

}  // namespace

subcommand add_test_command(CLI::App& app)
{
    CLI::App& test = add_subcommand(app, "test", tr("the tau test of the residuals in a CSV file"));
    const auto settings = std::make_shared<test_settings>();
    test.add_option("FILE", settings->file, tr("CSV with a header: name, v, and sigma_v (or qvv with --sigma0)"))
        ->required();
    taking_decimal_comma(test.add_option("--alpha", settings->alpha, tr("overall level (between 0 and 1)")))
        ->capture_default_str();
    test.add_option("--r", settings->degrees_of_freedom, tr("degrees of freedom of the adjustment"))->required();
    test.add_option("--n", settings->n_observations, tr("number of observations (default: the lines of FILE)"));
    taking_decimal_comma(test.add_option("--sigma0", settings->sigma0,
                                         tr("sigma0 for a qvv column: sigma_v = sigma0 sqrt(qvv); for the tau test the "
                                            "adjustment's a-posteriori sigma0")));
    test.add_option("--digits", settings->digits, tr("decimals shown (0 to 17)"))
        ->check(CLI::Range(0, textio::max_digits))
        ->capture_default_str();
    add_format_option(test, settings->format, test_formats);
    add_decimal_comma_flag(test, settings->decimal_comma);
    test.add_flag("--fail-on-outlier", settings->fail_on_outlier, tr("exit status 3 when a gross error is found"));
    test.add_option("--plot", settings->plot, tr("FILE.svg or FILE.png: a bar per observation"));
    test.footer(tr("Lists every observation with |v|/sigma_v, largest first, \"*\" where it exceeds\n"
                   "the critical tau.  Exit status 0 (3 with --fail-on-outlier and a gross error),\n"
                   "2 for a bad command line or file, 1 when the critical value cannot be computed.\n"
                   "A critical tau marked \"?\" is the bisection's, not the proven stop of the\n"
                   "step-by-step search; standard error says so too."));
    return {&test, [settings] { return run_test(*settings); }};
}

}  // namespace tool
