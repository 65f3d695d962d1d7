#include "workbench/progress_bar.hpp"

#include "workbench/translation.hpp"

#include <fmt/format.h>

#include <utility>

namespace workbench {

namespace {

constexpr std::size_t bar_width = 30;
// Often enough to look alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds redraw_interval{100};

}  // namespace

progress_bar::progress_bar(writer write, clock::time_point start, std::chrono::milliseconds delay)
    : write_(std::move(write)), start_(start), delay_(delay)
{}

progress_bar::~progress_bar()
{
    try {
        finish();
    } catch (...) {
        // A line left on the terminal is not worth ending the program for.
    }
}

void progress_bar::update(std::size_t done, std::size_t total, clock::time_point now)
{
    if (total == 0 || now - start_ < delay_ || (drawn_ && now - last_drawn_ < redraw_interval)) {
        return;
    }
    const std::size_t filled = done * bar_width / total;
    write_("\r" + tr_format("[{}{}] {:3} % ({} of {} cells)", std::string(filled, '#'),
                            std::string(bar_width - filled, ' '), done * 100 / total, done, total));
    drawn_ = true;
    last_drawn_ = now;
}

void progress_bar::finish()
{
    if (drawn_) {
        write_("\r" + std::string(80, ' ') + "\r");
        drawn_ = false;
    }
}

}  // namespace workbench
