// The progress line of a long search, on a terminal's standard error.

#include "search_display.hpp"

#include "tool_output.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tool {

search_display::search_display()
    : terminal_(isatty(STDERR_FILENO) == 1), line_(
                                                 [](const std::string& text) {
                                                     std::fputs(text.c_str(), stderr);
                                                     std::fflush(stderr);
                                                 },
                                                 tool::progress_bar::clock::now())
{}

critical::search_options search_display::options()
{
    critical::search_options options = search_options_of_tool();
    if (terminal_) {
        options.progress = [this](const critical::search_progress& progress) {
            line_.update_line([&progress](tool::progress_bar::clock::duration elapsed) {
                return "critical-tau: " + tool::search_progress_text(progress, elapsed);
            });
        };
    }
    return options;
}

void search_display::finish()
{
    line_.finish();
}

}  // namespace tool
