#pragma once
// A progress bar for long tables, or a progress line for one long search:
// drawn on one terminal line, and only once the work has run for a while, so
// that quick work leaves no trace.

#include "critical/critical_value.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace tool {

class progress_bar {
public:
    using clock = std::chrono::steady_clock;
    using writer = std::function<void(const std::string&)>;

    // write receives the text to put on the terminal; the bar appears once
    // delay has passed since start.
    progress_bar(writer write, clock::time_point start, std::chrono::milliseconds delay = std::chrono::seconds(1));
    progress_bar(const progress_bar&) = delete;
    progress_bar& operator=(const progress_bar&) = delete;
    ~progress_bar();

    // Redraws the bar when it is due and at most every tenth of a second.
    void update(std::size_t done, std::size_t total, clock::time_point now = clock::now());

    // The same for a line of text in place of the bar; text(elapsed) is
    // asked for only when the line is redrawn.
    void update_line(const std::function<std::string(clock::duration elapsed)>& text,
                     clock::time_point now = clock::now());

    // Clears the bar's line if the bar was drawn.
    void finish();

private:
    bool due(clock::time_point now) const;
    void draw(const std::string& text, clock::time_point now);

    writer write_;
    clock::time_point start_;
    std::chrono::milliseconds delay_;
    clock::time_point last_drawn_{};
    bool drawn_ = false;
    std::size_t width_ = 0;  // of the text drawn last
};

// A search as its progress line shows it: "searching: 4 points done, 4 in
// progress (63 %), 12 s", or "searching: 4687 points done, 3 s" between
// points.
std::string search_progress_text(const critical::search_progress& progress, progress_bar::clock::duration elapsed);

}  // namespace tool
