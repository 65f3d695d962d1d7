// What every form of critical-tau shares: exit statuses, checked results,
// --version and --format, and the reports of input it cannot take.

#include "tool_output.hpp"

#include "project_version/project_version.hpp"
#include "workbench/number_list.hpp"
#include "workbench/number_text.hpp"
#include "workbench/table_output.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tool {

void add_version_flag(CLI::App& app)
{
    app.set_version_flag("--version", fmt::format("critical-tau {}", project_version::version));
}

CLI::App& add_subcommand(CLI::App& app, const std::string& name, const std::string& description)
{
    CLI::App& subcommand = *app.add_subcommand(name, description);
    add_version_flag(subcommand);
    return subcommand;
}

void add_format_option(CLI::App& subcommand, workbench::output_format& format, const format_names& formats)
{
    subcommand
        .add_option_function<std::string>(
            "--format", [&format, &formats](const std::string& name) { format = formats.at(name); },
            "the layout of the results")
        ->check(CLI::IsMember(formats))
        ->type_name("FORMAT")
        ->default_str("text");
}

int print_result(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("critical-tau: the result cannot be written to standard output\n", stderr);
        return exit_run_time_error;
    }
    return 0;
}

critical::search_options search_options_of_tool()
{
    critical::search_options options;
    if (const char* budget = std::getenv("CRITICAL_TAU_WALK_BUDGET")) {
        if (const std::optional<std::int64_t> value = workbench::parse_number<std::int64_t>(budget)) {
            options.walk_budget = *value;
        }
    }
    return options;
}

void report_unproven_value(const std::string& form, double alpha, std::int32_t n_observations,
                           std::int32_t degrees_of_freedom)
{
    fmt::print(stderr, "{}: alpha {}, n {}, r {}: {}\n", form, workbench::shortest(alpha), n_observations,
               degrees_of_freedom, workbench::unproven_note);
}

void check_picture_name(const std::string& plot)
{
    if (!plot.empty() && !workbench_plot::picture_kind_of(plot)) {
        throw workbench::input_error(fmt::format("--plot: \"{}\" does not end in .svg or .png", plot));
    }
}

int usage_error(const std::string& subcommand, const std::string& message)
{
    fmt::print(stderr, "critical-tau {}: {}\nRun \"critical-tau {} --help\" for the options.\n", subcommand, message,
               subcommand);
    return exit_usage;
}

int input_error(const std::string& subcommand, const workbench::input_error& error)
{
    fmt::print(stderr, "critical-tau {}: {}\n", subcommand, error.what());
    return exit_usage;
}

}  // namespace tool
