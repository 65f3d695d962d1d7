#pragma once
// A progress bar for long tables: drawn on one terminal line, and only once
// the work has run for a while, so that quick tables leave no trace.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace workbench {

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

    // Clears the bar's line if the bar was drawn.
    void finish();

private:
    writer write_;
    clock::time_point start_;
    std::chrono::milliseconds delay_;
    clock::time_point last_drawn_{};
    bool drawn_ = false;
};

}  // namespace workbench
