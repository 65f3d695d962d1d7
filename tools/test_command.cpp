// critical-tau test FILE: the tau test of the residuals of one's own
// adjustment, with a bar chart of the statistics.

#include "tool_output.hpp"

#include "commands.hpp"
#include "records/run_time_error.hpp"
#include "workbench/chart_data.hpp"
#include "workbench/critical_cell.hpp"
#include "workbench/input_error.hpp"
#include "workbench/residual_file.hpp"
#include "workbench/tau_test.hpp"
#include "workbench/test_report.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace workbench_commands {

namespace {

// The picture must not take the place of the residual file.
void check_picture_is_not_input(const test_settings& settings)
{
    std::error_code error;
    if (!settings.plot.empty() && std::filesystem::equivalent(settings.plot, settings.file, error)) {
        throw workbench::input_error("--plot: the picture would overwrite the residual file");
    }
}

}  // namespace

int run_test(const test_settings& settings)
{
    detail::check_picture_name(settings.plot);
    check_picture_is_not_input(settings);
    if (settings.sigma0 && !(*settings.sigma0 > 0.0 && std::isfinite(*settings.sigma0))) {
        throw workbench::input_error("--sigma0: must be a number greater than 0");
    }
    const std::vector<workbench::observation> observations =
        workbench::read_residual_file(settings.file, settings.sigma0);
    workbench::tau_test_result result;
    try {
        result =
            workbench::run_tau_test(observations, settings.alpha, settings.n_observations, settings.degrees_of_freedom);
    } catch (const records::run_time_error& error) {
        fmt::print(stderr, "critical-tau test: the critical value cannot be computed: {}\n",
                   workbench::report_with_line_breaks(error.report_text(), " "));
        return exit_run_time_error;
    }
    int status = detail::print_result(workbench::render_test_report(result, settings.format, settings.digits));
    if (!settings.plot.empty()) {
        workbench_plot::write_bar_chart(settings.plot, workbench::test_chart(result, settings.digits));
    }
    if (status == 0 && settings.fail_on_outlier && result.gross_errors > 0) {
        status = exit_gross_error;
    }
    return status;
}

}  // namespace workbench_commands
