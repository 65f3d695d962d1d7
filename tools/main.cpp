// critical-tau: the values behind the window's result, for teachers and for
// exactness checks, from the same critical_tau code; tables of them; and the
// tau test of the residuals of one's own adjustment.
//
//   critical-tau [--exact] ALPHA N R    one value (the form scripts rely on)
//   critical-tau table ...              a table of values, with a picture
//   critical-tau test FILE ...          the tau test of a residual file
//   critical-tau adjust FILE ...        the adjustment of a levelling network
//
// Each form lives in its own file (tools/subcommand.hpp), and the build
// chooses the forms it offers (tools/forms.hpp); here the command line is
// read and handed to the form it chose.

#include "forms.hpp"
#include "tool_output.hpp"

#include "textio/input_error.hpp"
#include "textio/translation.hpp"
#include "textio/windows_1252.hpp"
#include "workbench_plot/pictures.hpp"
#include "workbench_plot/whole_file.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The subcommand the command line chose, or none for the plain form.
const tool::subcommand* chosen(std::span<const tool::subcommand> subcommands)
{
    const auto found = std::find_if(subcommands.begin(), subcommands.end(),
                                    [](const tool::subcommand& candidate) { return candidate.command->parsed(); });
    return found == subcommands.end() ? nullptr : &*found;
}

// Whether any of the app's own arguments, those of the plain form, were given.
bool plain_form_given(const CLI::App& app)
{
    const std::vector<const CLI::Option*> options = app.get_options();
    return std::any_of(options.begin(), options.end(), [](const CLI::Option* option) { return option->count() > 0; });
}

// share/locale beside the program's bin/ folder: /usr/share/locale when
// installed, build/share/locale in the build tree.
std::filesystem::path locale_folder()
{
#if defined(__EMSCRIPTEN__)
    // The browser edition's file system holds it at the root (web/site/js/tool.js).
    return "/share/locale";
#else
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path().parent_path() / "share" / "locale";
#endif
}

// A closed standard stream stays closed for writing: a file the tool opens
// must not take its number, and a write to it must fail.  A write beyond a
// file-size limit fails with its error rather than ending the process.
void guard_standard_streams()
{
#if !defined(__EMSCRIPTEN__)
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            ::open("/dev/null", O_RDONLY);  // the lowest free number: this one
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// A picture or a table that cannot be written: the subcommand's message, and
// the exit status of a run-time error.
int file_not_written(const std::string& name, const std::exception& error)
{
    std::fputs(fmt::format("critical-tau {}: {}\n", name, error.what()).c_str(), stderr);
    return tool::exit_run_time_error;
}

int run(int argc, char** argv)
{
    textio::choose_language(locale_folder());
    CLI::App app{textio::tr("Critical values of the tau test, as the adjustment course computes them."),
                 "critical-tau"};
    tool::translate_help(app);
    tool::add_version_flag(app);
    const tool::forms forms = tool::add_forms(app);
    const std::vector<tool::subcommand>& subcommands = forms.subcommands;

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& request) {
        // --help or --version, checked as every result is.
        std::ostringstream text;
        app.exit(request, text, std::cerr);
        return tool::print_result(text.str());
    } catch (const CLI::ParseError& error) {
        const tool::subcommand* subcommand = chosen(subcommands);
        return subcommand ? tool::usage_error(subcommand->command->get_name(), tool::parse_error_text(error, app))
                          : tool::plain_form_usage();
    }
    const tool::subcommand* subcommand = chosen(subcommands);
    if (subcommand == nullptr) {
        return forms.plain ? forms.plain() : tool::plain_form_usage();
    }
    const std::string name = subcommand->command->get_name();
    if (plain_form_given(app)) {
        return tool::usage_error(name,
                                 textio::tr("ALPHA N R and --exact before a subcommand belong to the plain form"));
    }
    // Notes of the file readers (a file read as Windows-1252) go to standard
    // error beside the messages, the results staying as they are; each once,
    // though a file be read twice (a network file is looked at for its kind
    // before it is read).
    textio::set_note_sink([&name, given = std::set<std::string>{}](std::string_view note) mutable {
        if (given.emplace(note).second) {
            std::fputs(fmt::format("critical-tau {}: {}\n", name, note).c_str(), stderr);
        }
    });
    try {
        return subcommand->run();
    } catch (const textio::input_error& error) {
        return tool::input_error(name, error);
    } catch (const workbench_plot::file_error& error) {
        return file_not_written(name, error);
    } catch (const workbench_plot::picture_error& error) {
        return file_not_written(name, error);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    guard_standard_streams();
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fputs(textio::tr_format("critical-tau: {}\n", error.what()).c_str(), stderr);
    } catch (...) {
        std::fputs(textio::tr("critical-tau: unexpected failure\n"), stderr);
    }
    return tool::exit_run_time_error;
}
