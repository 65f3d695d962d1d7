// What every form of critical-tau shares: exit statuses, checked results,
// --version and --format, and the reports of input it cannot take.

#include "tool_output.hpp"

#include "project_version/project_version.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cstdio>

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
