// The console operations the dialogue calls on its worker thread, and the
// window requests they hand to the window thread.

#include "worker_console.hpp"

#include "console_drawing.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "dialogue_window/console_input.hpp"
#include "dialogue_window/console_picture.hpp"
#include "dialogue_window/run_control.hpp"
#include "end_of_run_boxes.hpp"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace dialogue_window {

namespace {

// Qt's event queue already orders what the worker builds before it posts a
// box against the box's use on the window thread, but through locks inside
// Qt that the thread sanitizer does not see; this counter states the same
// order in terms it does (a release when posting, an acquire when called).
std::atomic<unsigned> boxes_posted{0};

// Shows a box on the window thread and waits for its answer; the worker
// holds no lock meanwhile.  If the window goes away before the box is
// answered, the abandoned promise makes get() throw instead of waiting for ever.
template <class Answer, class ShowBox>
Answer wait_for_box(QObject& frame, ShowBox show_box)
{
    auto answer = std::make_shared<std::promise<Answer>>();
    auto result = answer->get_future();
    boxes_posted.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        &frame,
        [answer, show_box]() mutable {
            boxes_posted.load(std::memory_order_acquire);
            show_box(std::move(answer));
        },
        Qt::QueuedConnection);
    return result.get();
}

// Message boxes show line breaks as "\n" alone.
QString box_text(std::string_view cp1252_text)
{
    QString text = cp1252_to_qstring(cp1252_text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

int worker_console::write_console_text(std::string_view text)
{
    auto drawing = run_.lock_for_drawing();
    drawing_.write(text);
    return static_cast<int>(text.size());
}

std::optional<std::string> worker_console::read_console_line(int max_length)
{
    return input_.read_line(max_length);
}

std::int32_t worker_console::set_window_state(std::int32_t unit, const dialogue::window_request& request)
{
    if (!request.known()) {
        return -1;
    }
    if (unit == dialogue::frame_unit) {
        QMetaObject::invokeMethod(
            &widgets_.frame, [this, request] { apply_frame_request(request); }, Qt::QueuedConnection);
        return 0;
    }
    if (dialogue::names_console_window(unit)) {
        QMetaObject::invokeMethod(
            &widgets_.frame, [this, request] { apply_console_request(request); }, Qt::QueuedConnection);
        return 0;
    }
    return -1;
}

std::int32_t worker_console::set_background_rgb(std::uint32_t rgb)
{
    auto drawing = run_.lock_for_drawing();
    return static_cast<std::int32_t>(drawing_.set_background_rgb(rgb));
}

void worker_console::clear_console(int area)
{
    // Only area 0, the whole console, is used by the program.
    if (area != 0) {
        return;
    }
    auto drawing = run_.lock_for_drawing();
    drawing_.clear();
}

dialogue::closing_answer worker_console::ask_closing_question(std::string_view text)
{
    return wait_for_box<dialogue::closing_answer>(
        widgets_.frame, [boxes = &boxes_, question = box_text(text)](auto answer) {
            boxes->ask_closing_question(question, [answer](bool yes) {
                answer->set_value(yes ? dialogue::closing_answer::yes : dialogue::closing_answer::no);
            });
        });
}

void worker_console::show_run_time_error(std::string_view caption, std::string_view text)
{
    wait_for_box<bool>(widgets_.frame,
                       [boxes = &boxes_, title = box_text(caption), report = box_text(text)](auto answer) {
                           boxes->show_run_time_error(title, report, [answer] { answer->set_value(true); });
                       });
}

void worker_console::set_exit_code_on_close(int exit_code)
{
    close_exit_code_ = exit_code;
}

void worker_console::close_window(int)
{
    QMetaObject::invokeMethod(&widgets_.frame, close_for_good_, Qt::QueuedConnection);
}

void worker_console::wait_until_closed()
{
    // The process ends when the user closes the frame; this thread is
    // never joined then.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

int worker_console::apply_frame_request(const dialogue::window_request& request)
{
    QMainWindow& frame = widgets_.frame;
    if (frame.isMinimized() || frame.isMaximized()) {
        frame.showNormal();
    }
    switch (request.type) {
    case 1:
        frame.showMinimized();
        return 0;
    case 2:
        // Without a window manager to honour the request the frame is given
        // the screen's room itself.
        if (const QScreen* shown_on = frame.screen()) {
            frame.setGeometry(shown_on->availableGeometry());
        }
        frame.showMaximized();
        return 0;
    case 3:
        frame.showNormal();
        return 0;
    case 4: {
        frame.move(request.x, request.y);
        const int bars = frame.menuBar()->height() + (frame.statusBar()->isVisible() ? frame.statusBar()->height() : 0);
        frame.resize(request.width, request.height + bars);
        widgets_.area.cascadeSubWindows();
        return 0;
    }
    default:
        return -1;
    }
}

int worker_console::apply_console_request(const dialogue::window_request& request)
{
    QMdiSubWindow& child = widgets_.child;
    switch (request.type) {
    case 1:
        child.showMinimized();
        return 0;
    case 2:
        child.showMaximized();
        return 0;
    case 3:
        child.showNormal();
        return 0;
    case 4: {
        // Room for width columns and height rows besides the window's own border.
        const QSize border = child.size() - widgets_.view.viewport()->size();
        child.showNormal();
        child.setGeometry(request.x * cell_width, request.y * cell_height, request.width * cell_width + border.width(),
                          request.height * cell_height + border.height());
        return 0;
    }
    default:
        return -1;
    }
}

}  // namespace dialogue_window
