// What every form of critical-tau shares: exit statuses, checked results,
// --version and --format, and the reports of input it cannot take.

#include "tool_output.hpp"

#include "project_version/project_version.hpp"
#include "workbench/decimal_comma.hpp"
#include "workbench/translation.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace tool {

using workbench::tr;
using workbench::tr_format;
using workbench::tr_noop;

void translate_help(CLI::App& app)
{
    const char* help = tr_noop("Print this help message and exit");
    if (std::string_view(tr(help)) == help) {
        return;  // English: CLI11's own headings
    }
    const auto formatter = std::make_shared<CLI::Formatter>();
    for (const char* label : {tr_noop("Usage"), tr_noop("OPTIONS"), tr_noop("Positionals"), tr_noop("SUBCOMMAND"),
                              tr_noop("REQUIRED"), tr_noop("TEXT"), tr_noop("INT"), tr_noop("FLOAT"), tr_noop("FORMAT"),
                              tr_noop("Needs"), tr_noop("Excludes")}) {
        formatter->label(label, tr(label));
    }
    app.formatter(formatter);
    app.option_defaults()->group(tr("Options"));
    app.set_help_flag("-h,--help", tr(help));
}

void add_version_flag(CLI::App& app)
{
    app.set_version_flag("--version", fmt::format("critical-tau {}", project_version::version),
                         tr("Display program version information and exit"));
}

CLI::App& add_subcommand(CLI::App& app, const std::string& name, const std::string& description)
{
    CLI::App& subcommand = *app.add_subcommand(name, description);
    // The help flag CLI11 copies into a subcommand keeps the group it had.
    subcommand.get_help_ptr()->group(tr("Options"));
    add_version_flag(subcommand);
    return subcommand;
}

void add_format_option(CLI::App& subcommand, workbench::output_format& format, const format_names& formats)
{
    subcommand
        .add_option_function<std::string>(
            "--format", [&format, &formats](const std::string& name) { format = formats.at(name); },
            tr("the layout of the results"))
        ->check(CLI::IsMember(formats))
        ->type_name("FORMAT")
        ->default_str("text");
}

void add_decimal_comma_flag(CLI::App& subcommand, bool& decimal_comma)
{
    subcommand.add_flag("--decimal-comma", decimal_comma,
                        tr("with --format csv: semicolons between the fields and decimal commas"));
}

std::string with_decimal_marks(std::string text, workbench::output_format format, bool decimal_comma)
{
    if (!decimal_comma) {
        return text;
    }
    if (format != workbench::output_format::csv) {
        throw workbench::input_error(tr("--decimal-comma: only for --format csv"));
    }
    return workbench::decimal_comma_csv(text);
}

CLI::Option* taking_decimal_comma(CLI::Option* option)
{
    return option->transform(CLI::Validator(
        [](std::string& text) {
            text = workbench::with_decimal_point(text);
            return std::string();
        },
        ""));
}

int print_result(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs(tr("critical-tau: the result cannot be written to standard output\n"), stderr);
        return exit_run_time_error;
    }
    return 0;
}

void check_picture_name(const std::string& plot)
{
    if (!plot.empty() && !workbench_plot::picture_kind_of(plot)) {
        throw workbench::input_error(tr_format("--plot: \"{}\" does not end in .svg or .png", plot));
    }
}

int usage_error(const std::string& subcommand, const std::string& message)
{
    std::fputs(tr_format("critical-tau {}: {}\nRun \"critical-tau {} --help\" for the options.\n", subcommand, message,
                         subcommand)
                   .c_str(),
               stderr);
    return exit_usage;
}

int input_error(const std::string& subcommand, const workbench::input_error& error)
{
    std::fputs(tr_format("critical-tau {}: {}\n", subcommand, error.what()).c_str(), stderr);
    return exit_usage;
}

}  // namespace tool
