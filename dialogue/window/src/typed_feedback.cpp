#include "typed_feedback.hpp"

#include <mutex>

namespace dialogue_window {

void ConsoleFrame::typed_feedback::echo_typed(std::string_view text)
{
    // Typing is refused while paused, so the lock is never held up by a pause.
    std::lock_guard drawing(frame_.drawing_lock_);
    frame_.grid_.write(text, frame_.picture_);
    frame_.post_damage();
}

void ConsoleFrame::typed_feedback::echo_pasted(std::string_view text)
{
    if (text.empty())
        return;
    auto drawing = frame_.run_.lock_for_drawing();
    frame_.grid_.write(text, frame_.picture_);
    frame_.post_damage();
}

bool ConsoleFrame::typed_feedback::erase_back()
{
    std::lock_guard drawing(frame_.drawing_lock_);
    const bool erased = frame_.grid_.erase_back(frame_.picture_);
    frame_.post_damage();
    return erased;
}

void ConsoleFrame::typed_feedback::beep()
{
    frame_.beep();
}

void ConsoleFrame::typed_feedback::input_state_changed()
{
    QMetaObject::invokeMethod(
        &frame_, [frame = &frame_] { frame->refresh_status(); }, Qt::QueuedConnection);
}

}  // namespace dialogue_window
