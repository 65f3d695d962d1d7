#pragma once
// What every form of critical-tau shares: its exit statuses, its results on
// standard output, its --version and --format options, and its reports of a
// command line or an input it cannot take.

#include "critical/critical_value.hpp"
#include "textio/input_error.hpp"
#include "textio/output_format.hpp"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace tool {

inline constexpr int exit_run_time_error = 1;  // a failed computation, an output not written
inline constexpr int exit_usage = 2;           // a bad command line or input file
inline constexpr int exit_gross_error = 3;     // test --fail-on-outlier, and one was found

// The formats a subcommand offers, by the names --format takes.
using format_names = std::map<std::string, textio::output_format>;

// The headings of app's help (usage, options, subcommands) in the chosen
// language; its subcommands take them over when added afterwards.
void translate_help(CLI::App& app);

// --version on app: "critical-tau VERSION" on standard output, exit status 0.
void add_version_flag(CLI::App& app);

// A new subcommand of app with --help and --version ahead of the options
// its file adds.
CLI::App& add_subcommand(CLI::App& app, const std::string& name, const std::string& description);

// --format NAME, one of the names of formats; formats must outlive the app.
void add_format_option(CLI::App& subcommand, textio::output_format& format, const format_names& formats);

// --decimal-comma: CSV results with semicolons and decimal commas, as a
// spreadsheet set to Portuguese reads them.
void add_decimal_comma_flag(CLI::App& subcommand, bool& decimal_comma);

// The rendered results as written: CSV with decimal commas when asked;
// throws input_error for --decimal-comma with another format.
std::string with_decimal_marks(std::string text, textio::output_format format, bool decimal_comma);

// An option holding a decimal number also takes it with a decimal comma
// ("--alpha 0,05").
CLI::Option* taking_decimal_comma(CLI::Option* option);

// Writes text to standard output; a result that cannot be written is
// reported on standard error and gives exit status 1, otherwise 0.
int print_result(const std::string& text);

// The options of every search of the tool: the library's, except that the
// environment variable CRITICAL_TAU_WALK_BUDGET, when it holds a whole
// number, sets the walk budget.  The tool's tests use it to leave a stop
// unproven on purpose; it is no setting for users.
critical::search_options search_options_of_tool();

// Throws input_error when plot is neither empty nor an SVG or PNG name.
void check_picture_name(const std::string& plot);

// The parser's reason for refusing app's command line in the chosen
// language: the common ones (a missing, unreadable or unexpected argument, a
// value out of range or not among the choices) are translated, others left as
// CLI11 words them.
std::string parse_error_text(const CLI::ParseError& error, const CLI::App& app);

// A subcommand's command line that the parser refuses: the reason and where
// to find the options on standard error; gives exit_usage.
int usage_error(const std::string& subcommand, const std::string& message);

// A subcommand's settings or file that cannot be taken as they stand: the
// message on standard error; gives exit_usage.
int input_error(const std::string& subcommand, const textio::input_error& error);

}  // namespace tool
