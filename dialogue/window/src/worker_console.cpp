#include "worker_console.hpp"

#include "dialogue_window/console_picture.hpp"

#include <QMessageBox>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace dialogue_window {

namespace {

// Shows a box on the window thread and waits for its answer; the worker
// holds no lock meanwhile.  If the window goes away before the box is
// answered, the abandoned promise makes get() throw instead of waiting for ever.
template <class Answer, class ShowBox>
Answer wait_for_box(QObject& frame, ShowBox show_box)
{
    auto answer = std::make_shared<std::promise<Answer>>();
    auto result = answer->get_future();
    QMetaObject::invokeMethod(
        &frame, [answer, show_box]() mutable { show_box(answer); }, Qt::QueuedConnection);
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

int ConsoleFrame::worker_console::write_console_text(std::string_view text)
{
    auto drawing = frame_.run_.lock_for_drawing();
    frame_.grid_.write(text, frame_.picture_);
    frame_.post_damage();
    return static_cast<int>(text.size());
}

std::optional<std::string> ConsoleFrame::worker_console::read_console_line(int max_length)
{
    return frame_.input_.read_line(max_length);
}

std::int32_t ConsoleFrame::worker_console::set_window_state(std::int32_t unit, const dialogue::window_request& request)
{
    if (!request.known())
        return -1;
    if (unit == dialogue::frame_unit) {
        QMetaObject::invokeMethod(
            &frame_, [frame = &frame_, request] { frame->apply_frame_request(request); }, Qt::QueuedConnection);
        return 0;
    }
    if (dialogue::names_console_window(unit)) {
        QMetaObject::invokeMethod(
            &frame_, [frame = &frame_, request] { frame->apply_console_request(request); }, Qt::QueuedConnection);
        return 0;
    }
    return -1;
}

std::int32_t ConsoleFrame::worker_console::set_background_rgb(std::uint32_t rgb)
{
    auto drawing = frame_.run_.lock_for_drawing();
    return static_cast<std::int32_t>(frame_.grid_.set_background_rgb(rgb));
}

void ConsoleFrame::worker_console::clear_console(int area)
{
    // Only area 0, the whole console, is used by the program.
    if (area != 0)
        return;
    auto drawing = frame_.run_.lock_for_drawing();
    frame_.grid_.clear(frame_.picture_);
    frame_.post_damage();
}

dialogue::closing_answer ConsoleFrame::worker_console::ask_closing_question(std::string_view text)
{
    return wait_for_box<dialogue::closing_answer>(frame_, [frame = &frame_, question = box_text(text)](auto answer) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, frame->title_, question, QMessageBox::Yes | QMessageBox::No, frame);
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        frame->show_box(box, [answer](QMessageBox::StandardButton button) {
            answer->set_value(button == QMessageBox::Yes ? dialogue::closing_answer::yes
                                                         : dialogue::closing_answer::no);
        });
    });
}

void ConsoleFrame::worker_console::show_run_time_error(std::string_view caption, std::string_view text)
{
    wait_for_box<bool>(frame_, [frame = &frame_, title = box_text(caption), report = box_text(text)](auto answer) {
        auto* box = new QMessageBox(QMessageBox::Critical, title, report, QMessageBox::Ok, frame);
        box->setEscapeButton(QMessageBox::Ok);
        frame->show_box(box, [answer](QMessageBox::StandardButton) { answer->set_value(true); });
    });
}

void ConsoleFrame::worker_console::set_exit_code_on_close(int exit_code)
{
    frame_.close_exit_code_ = exit_code;
}

void ConsoleFrame::worker_console::close_window(int)
{
    QMetaObject::invokeMethod(
        &frame_,
        [frame = &frame_] {
            frame->closing_for_good_ = true;
            frame->close();
        },
        Qt::QueuedConnection);
}

void ConsoleFrame::worker_console::wait_until_closed()
{
    // The process ends when the user closes the frame; this thread is
    // never joined then.
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace dialogue_window
