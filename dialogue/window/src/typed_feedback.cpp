// Echo and beeps of typed and pasted input, drawn into the console window.

#include "typed_feedback.hpp"

#include "console_drawing.hpp"
#include "dialogue_window/run_control.hpp"

#include <QApplication>
#include <QMetaObject>

namespace dialogue_window {

void typed_feedback::echo_typed(std::string_view text)
{
    // Typing is refused while paused, so the lock is never held up by a pause.
    std::lock_guard drawing(drawing_lock_);
    drawing_.write(text);
}

void typed_feedback::echo_pasted(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    auto drawing = run_.lock_for_drawing();
    drawing_.write(text);
}

bool typed_feedback::erase_back()
{
    std::lock_guard drawing(drawing_lock_);
    return drawing_.erase_back();
}

void typed_feedback::beep()
{
    ++beeps_;
    QApplication::beep();
}

void typed_feedback::input_state_changed()
{
    QMetaObject::invokeMethod(&window_, input_changed_, Qt::QueuedConnection);
}

}  // namespace dialogue_window
