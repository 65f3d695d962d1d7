// critical-tau: the values behind the window's result, for teachers and for
// exactness checks, from the same critical_tau code; tables of them; and the
// tau test of the residuals of one's own adjustment.
//
//   critical-tau [--exact] ALPHA N R    one value (the form scripts rely on)
//   critical-tau table ...              a table of values, with a picture
//   critical-tau test FILE ...          the tau test of a residual file

#include "commands.hpp"
#include "project_version/project_version.hpp"
#include "workbench/input_error.hpp"
#include "workbench/number_list.hpp"
#include "workbench/number_text.hpp"
#include "workbench/output_format.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using workbench_commands::exit_run_time_error;
using workbench_commands::exit_usage;

// The plain form's text on a bad command line, unchanged for the scripts
// that read it.
constexpr const char* usage_text = "usage: critical-tau ALPHA N R\n"
                                   "  ALPHA  overall significance level as a decimal fraction (0.05 for 5 %;\n"
                                   "         0 is replaced by 0.05, widened from single precision)\n"
                                   "  N      number of observations (integer)\n"
                                   "  R      degrees of freedom (integer)\n"
                                   "Prints one line: t (the Student t quantile with its offset of 0.0005) and\n"
                                   "tau, each with 17 significant digits, and the number of search points,\n"
                                   "separated by tabs.  For R of 1 or less nothing is computed: it prints an\n"
                                   "empty line and the warning the dialogue shows, tau stays 0, exit status 0.\n"
                                   "A failed computation prints the run-time error report to standard error\n"
                                   "(exit status 1); a bad command line prints this text (exit status 2).\n";

constexpr const char* plain_help_footer =
    "The plain form prints one line: t (the Student t quantile with its offset of\n"
    "0.0005), tau, each with 17 significant digits, and the number of search\n"
    "points, separated by tabs.  With --exact three more follow: the exact\n"
    "two-sided Student t quantile with R - 1 degrees of freedom at the\n"
    "per-observation level, the tau it gives, and the course tau minus that tau\n"
    "(\"-\" each where the exact quantile does not exist, e.g. ALPHA outside 0..1).\n"
    "For R of 1 or less nothing is computed: an empty line and the warning the\n"
    "dialogue shows, exit status 0.  A failed computation prints the run-time\n"
    "error report (exit status 1); a bad command line the usage (exit status 2).\n"
    "ALPHA 0 is replaced by 0.05, widened from single precision, as in the window.";

// ---- the plain form ------------------------------------------------------

struct plain_options {
    // ALPHA N R as typed, read below as the scripts expect.
    std::array<std::string, 3> arguments;
    std::size_t arguments_given = 0;
    bool exact = false;
};

int run_plain(const plain_options& options)
{
    if (options.arguments_given != options.arguments.size()) {
        std::fputs(usage_text, stderr);
        return exit_usage;
    }
    const std::optional<double> alpha = workbench::parse_number<double>(options.arguments[0]);
    const std::optional<std::int32_t> n_observations = workbench::parse_number<std::int32_t>(options.arguments[1]);
    const std::optional<std::int32_t> degrees_of_freedom = workbench::parse_number<std::int32_t>(options.arguments[2]);
    if (!alpha || !n_observations || !degrees_of_freedom) {
        std::fputs(usage_text, stderr);
        return exit_usage;
    }
    return workbench_commands::print_critical_value(*alpha, *n_observations, *degrees_of_freedom, options.exact);
}

// ---- the subcommands' formats ----------------------------------------------

const std::map<std::string, workbench::output_format> table_formats{
    {"text", workbench::output_format::text},         {"csv", workbench::output_format::csv},
    {"markdown", workbench::output_format::markdown}, {"latex", workbench::output_format::latex},
    {"json", workbench::output_format::json},
};

const std::map<std::string, workbench::output_format> test_formats{
    {"text", workbench::output_format::text},
    {"csv", workbench::output_format::csv},
    {"json", workbench::output_format::json},
};

// ---- the command line ----------------------------------------------------

struct command_line {
    CLI::App app{"Critical values of the tau test, as the adjustment course computes them.", "critical-tau"};
    CLI::App* table = nullptr;
    CLI::App* test = nullptr;
    plain_options plain;
    workbench_commands::table_settings table_settings;
    workbench_commands::test_settings test_settings;
};

// --format NAME, one of the names of formats.
void add_format_option(CLI::App& subcommand, workbench::output_format& format,
                       const std::map<std::string, workbench::output_format>& formats)
{
    subcommand
        .add_option_function<std::string>(
            "--format", [&format, &formats](const std::string& name) { format = formats.at(name); },
            "the layout of the results")
        ->check(CLI::IsMember(formats))
        ->type_name("FORMAT")
        ->default_str("text");
}

void add_table_options(command_line& line)
{
    CLI::App& table = *line.table;
    workbench_commands::table_settings& settings = line.table_settings;
    table.add_option("--alpha", settings.alphas, "overall levels, e.g. 0.05,0.01 (0 stands for 0.05)")
        ->capture_default_str();
    table.add_option("--n", settings.n_values, "numbers of observations (rows), e.g. 5,10,20..100:10")->required();
    table.add_option("--r", settings.r_values, "degrees of freedom (columns), e.g. 2..30")->required();
    table.add_option("--digits", settings.digits, "decimals shown (0 to 17)")
        ->check(CLI::Range(0, workbench::max_digits))
        ->capture_default_str();
    add_format_option(table, settings.format, table_formats);
    table.add_flag("--exact", settings.exact,
                   "a row per cell with t, tau, the exact t and tau, and the course tau minus the exact tau");
    table.add_option("--plot", settings.plot, "FILE.svg or FILE.png: critical tau against n");
    table.footer("Every value comes from the window's computation.  A cell shows \"-\" for r <= 1\n"
                 "(nothing is computed) and \"error\" where the computation fails (null in JSON);\n"
                 "the failures are listed on standard error and the exit status is then 1.");
}

void add_test_options(command_line& line)
{
    CLI::App& test = *line.test;
    workbench_commands::test_settings& settings = line.test_settings;
    test.add_option("FILE", settings.file, "CSV with a header: name, v, and sigma_v (or qvv with --sigma0)")
        ->required();
    test.add_option("--alpha", settings.alpha, "overall level (between 0 and 1)")->capture_default_str();
    test.add_option("--r", settings.degrees_of_freedom, "degrees of freedom of the adjustment")->required();
    test.add_option("--n", settings.n_observations, "number of observations (default: the lines of FILE)");
    test.add_option("--sigma0", settings.sigma0, "a-priori sigma0: sigma_v = sigma0 sqrt(qvv)");
    test.add_option("--digits", settings.digits, "decimals shown (0 to 17)")
        ->check(CLI::Range(0, workbench::max_digits))
        ->capture_default_str();
    add_format_option(test, settings.format, test_formats);
    test.add_flag("--fail-on-outlier", settings.fail_on_outlier, "exit status 3 when a gross error is found");
    test.add_option("--plot", settings.plot, "FILE.svg or FILE.png: a bar per observation");
    test.footer("Lists every observation with |v|/sigma_v, largest first, \"*\" where it exceeds\n"
                "the critical tau.  Exit status 0 (3 with --fail-on-outlier and a gross error),\n"
                "2 for a bad command line or file, 1 when the critical value cannot be computed.");
}

void build_command_line(command_line& line)
{
    CLI::App& app = line.app;
    const std::string version = fmt::format("critical-tau {}", project_version::version);
    app.set_version_flag("--version", version);
    constexpr std::array<std::pair<const char*, const char*>, 3> plain_arguments{{
        {"ALPHA", "the plain form: overall significance level (0.05 for 5 %)"},
        {"N", "the plain form: number of observations"},
        {"R", "the plain form: degrees of freedom"},
    }};
    for (std::size_t i = 0; i < plain_arguments.size(); ++i) {
        app.add_option(plain_arguments[i].first, line.plain.arguments[i], plain_arguments[i].second)
            ->type_name("")
            ->each([&line](const std::string&) { ++line.plain.arguments_given; });
    }
    app.add_flag("--exact", line.plain.exact, "the plain form: the exact quantile and its tau after the three values");
    app.footer(plain_help_footer);
    app.require_subcommand(0, 1);
    line.table = app.add_subcommand("table", "critical tau for a grid of n x r at one or more levels");
    line.test = app.add_subcommand("test", "the tau test of the residuals in a CSV file");
    for (CLI::App* subcommand : {line.table, line.test}) {
        subcommand->set_version_flag("--version", version);
    }
    add_table_options(line);
    add_test_options(line);
}

// A command line the parser refuses: the plain form's usage text, or for a
// subcommand the parser's message and where to find the options.
int usage_error(const command_line& line, const std::string& message)
{
    if (line.table->parsed() || line.test->parsed()) {
        const std::string name = line.table->parsed() ? "table" : "test";
        fmt::print(stderr, "critical-tau {}: {}\nRun \"critical-tau {} --help\" for the options.\n", name, message,
                   name);
    } else {
        std::fputs(usage_text, stderr);
    }
    return exit_usage;
}

// Settings or a file that cannot be taken as they stand.
int input_error(const std::string& subcommand, const workbench::input_error& error)
{
    fmt::print(stderr, "critical-tau {}: {}\n", subcommand, error.what());
    return exit_usage;
}

int run(int argc, char** argv)
{
    command_line line;
    build_command_line(line);
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::Success& request) {
        return line.app.exit(request);  // --help or --version
    } catch (const CLI::ParseError& error) {
        return usage_error(line, error.what());
    }
    if (line.table->parsed() || line.test->parsed()) {
        if (line.plain.arguments_given > 0 || line.plain.exact) {
            return usage_error(line, "ALPHA N R and --exact before a subcommand belong to the plain form");
        }
    }
    try {
        if (line.table->parsed()) {
            return workbench_commands::run_table(line.table_settings);
        }
    } catch (const workbench::input_error& error) {
        return input_error("table", error);
    }
    try {
        if (line.test->parsed()) {
            return workbench_commands::run_test(line.test_settings);
        }
    } catch (const workbench::input_error& error) {
        return input_error("test", error);
    }
    return run_plain(line.plain);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "critical-tau: %s\n", error.what());
    } catch (...) {
        std::fputs("critical-tau: unexpected failure\n", stderr);
    }
    return exit_run_time_error;
}
