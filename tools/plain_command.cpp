// critical-tau ALPHA N R: the values behind the window's result, for
// teachers and for exactness checks, from the same critical_tau code.

#include "tool_output.hpp"

#include "commands.hpp"
#include "critical/critical_tau.hpp"
#include "records/run_time_error.hpp"
#include "workbench/critical_cell.hpp"
#include "workbench/exact_value.hpp"

#include <fmt/format.h>

#include <cstdio>

namespace workbench_commands {

namespace {

// The report as the terminal shows it: the caption on its own line, then the
// report text with its line break.
void print_run_time_error(const records::run_time_error& error)
{
    const std::string text = workbench::report_with_line_breaks(error.report_text(), "\n");
    std::fprintf(stderr, "run-time error \n%s\n", text.c_str());
}

// The exact quantile, its tau and the course tau minus that tau, each after a tab.
std::string exact_columns(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, double course_tau)
{
    const std::optional<workbench::exact_value> exact =
        workbench::exact_critical_value(alpha, n_observations, degrees_of_freedom);
    if (!exact) {
        return "\t-\t-\t-";
    }
    return fmt::format("\t{:.17g}\t{:.17g}\t{:.17g}", exact->t, exact->tau, course_tau - exact->tau);
}

}  // namespace

int print_critical_value(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool exact)
{
    critical::set_worker_floating_point_environment();
    try {
        const std::optional<critical::critical_value> value =
            critical::compute_critical_value(alpha, n_observations, degrees_of_freedom);
        if (!value) {
            return detail::print_result(fmt::format("\n{}\n", critical::degrees_of_freedom_warning));
        }
        // {:.17g} writes what printf's %.17g writes.
        std::string line = fmt::format("{:.17g}\t{:.17g}\t{}", value->t, value->tau, value->search_steps);
        if (exact) {
            // alpha holds the level used: a 0 has become 0.05.
            line += exact_columns(alpha, n_observations, degrees_of_freedom, value->tau);
        }
        return detail::print_result(line + '\n');
    } catch (const records::run_time_error& error) {
        print_run_time_error(error);
        return exit_run_time_error;
    }
}

}  // namespace workbench_commands
