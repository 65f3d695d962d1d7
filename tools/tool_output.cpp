// What every form of critical-tau shares: exit statuses, checked results,
// --version and --format, and the reports of input it cannot take.

#include "tool_output.hpp"

#include "project_version/project_version.hpp"
#include "workbench/decimal_comma.hpp"
#include "workbench/number_list.hpp"
#include "workbench/translation.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/args.h>
#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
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

void check_picture_name(const std::string& plot)
{
    if (!plot.empty() && !workbench_plot::picture_kind_of(plot)) {
        throw workbench::input_error(tr_format("--plot: \"{}\" does not end in .svg or .png", plot));
    }
}

std::string parse_error_text(const std::string& message)
{
    // CLI11's wording, each as the catalogue's message for its parts (the
    // English message is CLI11's own).
    struct known_error {
        const char* pattern;
        const char* text;
    };
    static const std::array<known_error, 7> known{{
        {R"(^(\S+) is required$)", tr_noop("{} is required")},
        {R"(^Could not convert: (.+)$)", tr_noop("Could not convert: {}")},
        {R"(^The following argument was not expected: (.+)$)", tr_noop("The following argument was not expected: {}")},
        {R"(^The following arguments were not expected: (.+)$)",
         tr_noop("The following arguments were not expected: {}")},
        {R"(^(\S+): Value (\S+) not in range (\S+) to (\S+)$)", tr_noop("{}: Value {} not in range {} to {}")},
        {R"(^(\S+): (.+) not in (\{.*\})$)", tr_noop("{}: {} not in {}")},
        {R"(^(\S+): 1 required (\S+) missing$)", tr_noop("{}: 1 required {} missing")},
    }};
    for (const known_error& error : known) {
        std::smatch parts;
        if (!std::regex_match(message, parts, std::regex(error.pattern))) {
            continue;
        }
        fmt::dynamic_format_arg_store<fmt::format_context> arguments;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            arguments.push_back(parts[i].str());
        }
        return fmt::vformat(tr(error.text), arguments);
    }
    return message;
}

int usage_error(const std::string& subcommand, const std::string& message)
{
    std::fputs(tr_format("critical-tau {}: {}\nRun \"critical-tau {} --help\" for the options.\n", subcommand,
                         parse_error_text(message), subcommand)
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
