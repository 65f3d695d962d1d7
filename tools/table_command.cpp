// critical-tau table: a grid of critical values, written in the chosen
// format, with its failures on standard error and its curves as a picture.

#include "subcommand.hpp"
#include "tool_output.hpp"

#include "command_line/number_list.hpp"
#include "command_line/progress_bar.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"
#include "workbench/course_charts.hpp"
#include "workbench/critical_table.hpp"
#include "workbench/table_output.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tool {

namespace {

using textio::tr;
using textio::tr_format;

struct table_settings {
    std::string alphas = "0.05";  // the lists as typed
    std::string n_values;
    std::string r_values;
    int digits = 2;
    textio::output_format format = textio::output_format::text;
    bool exact = false;
    bool decimal_comma = false;
    std::string plot;  // FILE.svg or FILE.png, or empty
};

const format_names table_formats{
    {"text", textio::output_format::text},         {"csv", textio::output_format::csv},
    {"markdown", textio::output_format::markdown}, {"latex", textio::output_format::latex},
    {"json", textio::output_format::json},
};

// On standard error, the first few cells for which what_of gives a text, each
// with that text, then how many more there are (more_text counts them).
void report_cells(const workbench::critical_table& table,
                  const std::function<std::optional<std::string>(const workbench::critical_cell&)>& what_of,
                  const char* more_text)
{
    constexpr std::size_t shown = 10;
    const workbench::table_request& request = table.request();
    std::size_t reported = 0;
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        for (std::size_t i = 0; i < request.n_values.size(); ++i) {
            for (std::size_t j = 0; j < request.r_values.size(); ++j) {
                const std::optional<std::string> what = what_of(table.cell(a, i, j));
                if (what && reported++ < shown) {
                    std::fputs(tr_format("critical-tau table: alpha {}, n {}, r {}: {}\n",
                                         textio::shortest(request.alphas[a]), request.n_values[i], request.r_values[j],
                                         *what)
                                   .c_str(),
                               stderr);
                }
            }
        }
    }
    if (reported > shown) {
        std::fputs(tr_format(more_text, reported - shown).c_str(), stderr);
    }
}

// The failed cells, with their run-time error reports.
void report_failed_cells(const workbench::critical_table& table)
{
    report_cells(
        table,
        [](const workbench::critical_cell& cell) {
            const critical::math_error* failure = cell.course.failure();
            return failure != nullptr ? std::optional(failure->report_text(" ")) : std::nullopt;
        },
        textio::tr_noop("critical-tau table: and {} more cells failed\n"));
}

// The cells whose value is the bisection's.
void report_unproven_cells(const workbench::critical_table& table)
{
    report_cells(
        table,
        [](const workbench::critical_cell& cell) {
            const bool unproven = cell.course && !cell.course->stop_proven;
            return unproven ? std::optional<std::string>(tr(textio::unproven_note)) : std::nullopt;
        },
        textio::tr_noop("critical-tau table: and {} more values of the bisection\n"));
}

// The cells, with a progress bar when standard error is a terminal and
// the table takes long enough to want one.
workbench::critical_table compute_with_progress(const workbench::table_request& request)
{
    const bool terminal = isatty(STDERR_FILENO) == 1;
    tool::progress_bar bar(
        [](const std::string& text) {
            std::fputs(text.c_str(), stderr);
            std::fflush(stderr);
        },
        tool::progress_bar::clock::now());
    return workbench::compute_table(request, [&](std::size_t done, std::size_t total) {
        if (terminal) {
            bar.update(done, total);
        }
    });
}

// The table on standard output, a progress bar on a terminal's standard
// error for long ones; exit status 1 when a cell failed (the failures are
// listed on standard error).
int run_table(const table_settings& settings)
{
    workbench::table_request request;
    request.alphas = tool::parse_level_list("--alpha", settings.alphas);
    request.n_values = tool::parse_count_list("--n", settings.n_values);
    request.r_values = tool::parse_count_list("--r", settings.r_values);
    request.exact = settings.exact;
    request.walk_budget = search_options_of_tool().walk_budget;
    workbench::check_table_request(request);
    check_picture_name(settings.plot);
    with_decimal_marks("", settings.format, settings.decimal_comma);

    const workbench::critical_table table = compute_with_progress(request);
    int status = print_result(with_decimal_marks(workbench::render_table(table, settings.format, settings.digits),
                                                 settings.format, settings.decimal_comma));
    if (table.failed_cells() > 0) {
        report_failed_cells(table);
        status = exit_run_time_error;
    }
    report_unproven_cells(table);
    if (!settings.plot.empty()) {
        const workbench_svg::curve_chart chart = workbench::table_chart(table);
        // A chart without a curve would replace a picture with empty axes.
        const bool drawn =
            std::any_of(chart.curves.begin(), chart.curves.end(), [](const workbench_svg::chart_curve& curve) {
                return std::any_of(curve.segments.begin(), curve.segments.end(),
                                   [](const auto& segment) { return !segment.empty(); });
            });
        if (!drawn) {
            std::fputs(
                tr_format("critical-tau table: --plot: no cell has a value to draw; {} is not written\n", settings.plot)
                    .c_str(),
                stderr);
            return exit_run_time_error;
        }
        workbench_plot::write_curve_chart(settings.plot, chart);
    }
    return status;
}

}  // namespace

subcommand add_table_command(CLI::App& app)
{
    CLI::App& table = add_subcommand(app, "table", tr("critical tau for a grid of n x r at one or more levels"));
    const auto settings = std::make_shared<table_settings>();
    table
        .add_option("--alpha", settings->alphas, tr("overall levels, e.g. 0.05,0.01 or 0,05;0,01 (0 stands for 0.05)"))
        ->capture_default_str();
    table.add_option("--n", settings->n_values, tr("numbers of observations (rows), e.g. 5,10,20..100:10"))->required();
    table.add_option("--r", settings->r_values, tr("degrees of freedom (columns), e.g. 2..30"))->required();
    table.add_option("--digits", settings->digits, tr("decimals shown (0 to 17)"))
        ->check(CLI::Range(0, textio::max_digits))
        ->capture_default_str();
    add_format_option(table, settings->format, table_formats);
    add_decimal_comma_flag(table, settings->decimal_comma);
    table.add_flag("--exact", settings->exact,
                   tr("a row per cell with t, tau, the exact t and tau, and the course tau minus the exact tau"));
    table.add_option("--plot", settings->plot, tr("FILE.svg or FILE.png: critical tau against n"));
    table.footer(tr("Every value comes from the window's computation.  A cell shows \"-\" for r <= 1\n"
                    "(nothing is computed) and \"error\" where the computation fails (null in JSON);\n"
                    "the failures are listed on standard error and the exit status is then 1.\n"
                    "A value marked \"?\" is the bisection's, not the proven stop of the step-by-step\n"
                    "search (\"stop_proven\": false in JSON); such cells are listed on standard error."));
    return {&table, [settings] { return run_table(*settings); }};
}

}  // namespace tool
