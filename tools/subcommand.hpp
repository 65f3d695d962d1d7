#pragma once
// How a form of critical-tau joins the command line: its own file adds its
// options to the CLI11 app and hands back what runs it once it was parsed.
//
// A new subcommand NAME is one file tools/NAME_command.cpp defining
// add_NAME_command (settings, options and run function together), its line
// below, its line in all_forms.cpp and its line in tools/CMakeLists.txt.

#include <CLI/CLI.hpp>

#include <functional>

namespace tool {

// Runs a form with the settings its options were given and returns the exit
// status.  It owns those settings, which the app's options write to: keep it
// as long as the app.  Settings or a file that cannot be taken as they stand
// throw textio::input_error, for main to report under the subcommand's name.
using run_function = std::function<int()>;

// A subcommand as main knows it.
struct subcommand {
    CLI::App* command = nullptr;  // parsed() when the command line chose it
    run_function run;
};

// The plain form ALPHA N R: the app's own arguments and --exact (tools/plain_command.cpp).
run_function add_plain_form(CLI::App& app);
// The plain form's usage text on standard error, for a command line the
// parser refuses outside the subcommands; returns exit_usage.
int plain_form_usage();

// The subcommands, each defined in its own tools/NAME_command.cpp; main.cpp
// adds them in the order the help lists them.
subcommand add_table_command(CLI::App& app);
subcommand add_test_command(CLI::App& app);
subcommand add_adjust_command(CLI::App& app);
subcommand add_lines_command(CLI::App& app);
subcommand add_loops_command(CLI::App& app);

}  // namespace tool
