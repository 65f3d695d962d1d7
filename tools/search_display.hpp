#pragma once
// The progress of one long search on a terminal: a line on standard error
// once the search has run for a second, cleared before the results.

#include "command_line/progress_bar.hpp"
#include "critical/critical_value.hpp"

namespace tool {

class search_display {
public:
    // Starts the clock; the line is drawn only when standard error is a
    // terminal.
    search_display();
    search_display(const search_display&) = delete;
    search_display& operator=(const search_display&) = delete;

    // The tool's search options (search_options_of_tool) with the progress
    // shown here; they refer to this display, which must outlive the search.
    critical::search_options options();

    // Clears the line, if it was drawn.
    void finish();

private:
    bool terminal_;
    tool::progress_bar line_;
};

}  // namespace tool
