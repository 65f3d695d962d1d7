// The progress bar of long tables and the progress line of long searches.

#include "workbench/progress_bar.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace workbench {

using textio::tr_format;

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

bool progress_bar::due(clock::time_point now) const
{
    return now - start_ >= delay_ && !(drawn_ && now - last_drawn_ < redraw_interval);
}

// The text over the line, with blanks over what is left of a longer one.
void progress_bar::draw(const std::string& text, clock::time_point now)
{
    const std::size_t width = text.size();
    write_("\r" + text + std::string(width_ > width ? width_ - width : 0, ' '));
    width_ = width;
    drawn_ = true;
    last_drawn_ = now;
}

void progress_bar::update(std::size_t done, std::size_t total, clock::time_point now)
{
    if (total == 0 || !due(now)) {
        return;
    }
    const std::size_t filled = done * bar_width / total;
    draw(tr_format("[{}{}] {:3} % ({} of {} cells)", std::string(filled, '#'), std::string(bar_width - filled, ' '),
                   done * 100 / total, done, total),
         now);
}

void progress_bar::update_line(const std::function<std::string(clock::duration elapsed)>& text, clock::time_point now)
{
    if (due(now)) {
        draw(text(now - start_), now);
    }
}

void progress_bar::finish()
{
    if (drawn_) {
        write_("\r" + std::string(std::max<std::size_t>(width_, 80), ' ') + "\r");
        drawn_ = false;
        width_ = 0;
    }
}

std::string search_progress_text(const critical::search_progress& progress, progress_bar::clock::duration elapsed)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (progress.points_in_progress == 0) {
        return tr_format("searching: {} points done, {} s", progress.points_evaluated, seconds);
    }
    return tr_format("searching: {} points done, {} in progress ({:.0f} %), {} s", progress.points_evaluated,
                     progress.points_in_progress, std::floor(progress.fraction_summed * 100.0), seconds);
}

}  // namespace workbench
