// The console's grid drawn into its picture, and the drawn areas handed to
// the console view for repainting.

#include "console_drawing.hpp"

#include "dialogue_window/ConsoleView.hpp"
#include "dialogue_window/console_picture.hpp"

#include <QMetaObject>

namespace dialogue_window {

using dialogue_grid::cell_position;

void console_drawing::write(std::string_view text)
{
    grid_.write(text, picture_);
    hand_over_damage();
}

bool console_drawing::erase_back()
{
    const bool erased = grid_.erase_back(picture_);
    hand_over_damage();
    return erased;
}

void console_drawing::clear()
{
    grid_.clear(picture_);
    hand_over_damage();
}

std::uint32_t console_drawing::set_background_rgb(std::uint32_t rgb)
{
    return grid_.set_background_rgb(rgb);
}

QImage console_drawing::picture() const
{
    std::lock_guard drawing(drawing_lock_);
    return picture_.image().copy();
}

std::string console_drawing::text(cell_position first, cell_position last) const
{
    std::lock_guard drawing(drawing_lock_);
    return grid_.area_text(first, last);
}

cell_position console_drawing::cursor() const
{
    std::lock_guard drawing(drawing_lock_);
    return grid_.cursor();
}

void console_drawing::hand_over_damage()
{
    // Called with the drawing lock held; the view repaints the area later.
    const QRect damage = picture_.take_damage();
    if (damage.isEmpty()) {
        return;
    }
    QMetaObject::invokeMethod(
        &view_, [view = &view_, damage] { view->picture_changed(damage); }, Qt::QueuedConnection);
}

}  // namespace dialogue_window
