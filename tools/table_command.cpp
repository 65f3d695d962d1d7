// critical-tau table: a grid of critical values, written in the chosen
// format, with its failures on standard error and its curves as a picture.

#include "tool_output.hpp"

#include "commands.hpp"
#include "workbench/chart_data.hpp"
#include "workbench/critical_table.hpp"
#include "workbench/number_list.hpp"
#include "workbench/number_text.hpp"
#include "workbench/progress_bar.hpp"
#include "workbench/table_output.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <unistd.h>

#include <cstdio>

namespace workbench_commands {

namespace {

// The failed cells on standard error, the first few of them in full.
void report_failed_cells(const workbench::critical_table& table)
{
    constexpr std::size_t shown = 10;
    const workbench::table_request& request = table.request();
    std::size_t reported = 0;
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        for (std::size_t i = 0; i < request.n_values.size(); ++i) {
            for (std::size_t j = 0; j < request.r_values.size(); ++j) {
                const workbench::critical_cell& cell = table.cell(a, i, j);
                if (cell.status == workbench::cell_status::failed && reported++ < shown) {
                    fmt::print(stderr, "critical-tau table: alpha {}, n {}, r {}: {}\n",
                               workbench::shortest(request.alphas[a]), request.n_values[i], request.r_values[j],
                               cell.error);
                }
            }
        }
    }
    if (reported > shown) {
        fmt::print(stderr, "critical-tau table: and {} more cells failed\n", reported - shown);
    }
}

// The cells, with a progress bar when standard error is a terminal and
// the table takes long enough to want one.
workbench::critical_table compute_with_progress(const workbench::table_request& request)
{
    const bool terminal = isatty(STDERR_FILENO) == 1;
    workbench::progress_bar bar(
        [](const std::string& text) {
            std::fputs(text.c_str(), stderr);
            std::fflush(stderr);
        },
        workbench::progress_bar::clock::now());
    return workbench::compute_table(request, [&](std::size_t done, std::size_t total) {
        if (terminal) {
            bar.update(done, total);
        }
    });
}

}  // namespace

int run_table(const table_settings& settings)
{
    workbench::table_request request;
    request.alphas = workbench::parse_level_list("--alpha", settings.alphas);
    request.n_values = workbench::parse_count_list("--n", settings.n_values);
    request.r_values = workbench::parse_count_list("--r", settings.r_values);
    request.exact = settings.exact;
    workbench::check_table_request(request);
    detail::check_picture_name(settings.plot);

    const workbench::critical_table table = compute_with_progress(request);
    int status = detail::print_result(workbench::render_table(table, settings.format, settings.digits));
    if (table.failed_cells() > 0) {
        report_failed_cells(table);
        status = exit_run_time_error;
    }
    if (!settings.plot.empty()) {
        workbench_plot::write_curve_chart(settings.plot, workbench::table_chart(table));
    }
    return status;
}

}  // namespace workbench_commands
