// critical-tau: the values behind the window's result, for teachers and for
// exactness checks, from the same critical_tau code; tables of them; and the
// tau test of the residuals of one's own adjustment.
//
//   critical-tau [--exact] ALPHA N R    one value (the form scripts rely on)
//   critical-tau table ...              a table of values, with a picture
//   critical-tau test FILE ...          the tau test of a residual file
//
// Each form lives in its own file (tools/subcommand.hpp); here the command
// line is read and handed to the form it chose.

#include "subcommand.hpp"
#include "tool_output.hpp"

#include "workbench/input_error.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <span>
#include <string>

namespace {

// The subcommand the command line chose, or none for the plain form.
const tool::subcommand* chosen(std::span<const tool::subcommand> subcommands)
{
    const auto found = std::ranges::find_if(
        subcommands, [](const tool::subcommand& candidate) { return candidate.command->parsed(); });
    return found == subcommands.end() ? nullptr : &*found;
}

// Whether any of the app's own arguments, those of the plain form, were given.
bool plain_form_given(const CLI::App& app)
{
    return std::ranges::any_of(app.get_options(), [](const CLI::Option* option) { return option->count() > 0; });
}

int run(int argc, char** argv)
{
    CLI::App app{"Critical values of the tau test, as the adjustment course computes them.", "critical-tau"};
    tool::add_version_flag(app);
    const tool::run_function run_plain_form = tool::add_plain_form(app);
    // At most one subcommand.  Set before they are added: CLI11 copies it into each.
    app.require_subcommand(0, 1);
    const std::array subcommands{
        tool::add_table_command(app),
        tool::add_test_command(app),
    };

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& request) {
        return app.exit(request);  // --help or --version
    } catch (const CLI::ParseError& error) {
        const tool::subcommand* subcommand = chosen(subcommands);
        return subcommand ? tool::usage_error(subcommand->command->get_name(), error.what()) : tool::plain_form_usage();
    }
    const tool::subcommand* subcommand = chosen(subcommands);
    if (subcommand == nullptr) {
        return run_plain_form();
    }
    const std::string name = subcommand->command->get_name();
    if (plain_form_given(app)) {
        return tool::usage_error(name, "ALPHA N R and --exact before a subcommand belong to the plain form");
    }
    try {
        return subcommand->run();
    } catch (const workbench::input_error& error) {
        return tool::input_error(name, error);
    }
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
    return tool::exit_run_time_error;
}
