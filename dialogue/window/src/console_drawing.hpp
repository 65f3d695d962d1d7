#pragma once
// The console's grid drawn into its picture, with every drawn area handed to
// the console view, which repaints it on the window thread; and copies of
// both for the window thread, taken under the drawing lock.

#include "dialogue_grid/console_grid.hpp"

#include <QImage>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace dialogue_window {

using dialogue_grid::cell_position;
using dialogue_grid::console_grid;

class ConsoleView;
class console_picture;

class console_drawing {
public:
    console_drawing(std::mutex& drawing_lock, console_grid& grid, console_picture& picture, ConsoleView& view) noexcept
        : drawing_lock_(drawing_lock), grid_(grid), picture_(picture), view_(view)
    {}
    console_drawing(const console_drawing&) = delete;
    console_drawing& operator=(const console_drawing&) = delete;

    int columns() const noexcept { return grid_.columns(); }
    int rows() const noexcept { return grid_.rows(); }

    // Any thread, with the drawing lock held.
    void write(std::string_view text);
    // Backspace: false when the cursor stands in row 1, column 1.
    bool erase_back();
    void clear();
    std::uint32_t set_background_rgb(std::uint32_t rgb);

    // Window thread; these take the drawing lock themselves.
    QImage picture() const;
    std::string text(cell_position first, cell_position last) const;
    cell_position cursor() const;

private:
    void hand_over_damage();

    std::mutex& drawing_lock_;
    console_grid& grid_;
    console_picture& picture_;
    ConsoleView& view_;
};

}  // namespace dialogue_window
