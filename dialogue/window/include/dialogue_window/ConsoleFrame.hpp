#pragma once
// The frame window of the program: menus, the child-window area with the
// console window Graphic1, the status bar, and the console operations the
// dialogue calls from its worker thread.  The worker never touches a widget:
// it draws into the picture under the drawing lock and hands everything else
// to the window thread through queued calls.

#include "dialogue/console_window.hpp"
#include "dialogue_grid/console_grid.hpp"
#include "dialogue_window/console_input.hpp"
#include "dialogue_window/console_picture.hpp"
#include "dialogue_window/run_control.hpp"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace dialogue_window {

using dialogue_grid::cell_position;
using dialogue_grid::console_grid;

class ConsoleView;
class console_drawing;
class end_of_run_boxes;
class frame_commands;
class frame_menus;
class typed_feedback;
class worker_console;

class ConsoleFrame : public QMainWindow {
    Q_OBJECT
public:
    // end_process ends the program with the exit code when the user closes
    // the frame (Exit, Ctrl+C, the close box); it must not return to a
    // worker that may be blocked.
    ConsoleFrame(QString title, QSize screen_size, std::function<void(int)> end_process);
    ~ConsoleFrame() override;

    // The console operations, for the worker thread.
    dialogue::console_window& console() noexcept;

    const QString& title() const noexcept { return title_; }
    QMdiSubWindow* console_window() const noexcept { return child_; }
    ConsoleView* console_view() const noexcept { return view_; }
    // The menu entry with this text (mnemonic included, shortcut label left off).
    QAction* action(const QString& menu, const QString& entry) const;

    // Read-only views for the window thread.
    int columns() const noexcept { return grid_.columns(); }
    int rows() const noexcept { return grid_.rows(); }
    run_state state() const noexcept { return run_.state(); }
    QString state_text() const;
    QString message_text() const;
    QImage picture() const;
    std::string grid_text(cell_position first, cell_position last) const;
    cell_position cursor() const;
    bool input_waiting() const { return input_->waiting(); }
    int beep_count() const noexcept;
    int close_exit_code() const noexcept;

    // The worker's checkpoint, also used by the long computation.
    void checkpoint() { run_.checkpoint(); }
    // The dialogue has returned.
    void run_finished();

public slots:
    // The commands the console view's keys start, and Paste; the menus call
    // the frame's commands directly.
    void exit_program();
    void pause_run();
    void resume_run();
    void paste_input();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_console_window();
    void connect_console_view();
    void build_status_bar();
    void refresh_status();
    // The worker closes the frame: no question, and the close box's exit
    // code does not apply.
    void close_for_good();

    QString title_;
    std::function<void(int)> end_process_;
    mutable std::mutex drawing_lock_;
    console_grid grid_;
    console_picture picture_;
    run_control run_;
    bool closing_for_good_ = false;

    QMdiArea* area_ = nullptr;
    QMdiSubWindow* child_ = nullptr;
    ConsoleView* view_ = nullptr;
    QLabel* state_label_ = nullptr;
    QLabel* message_label_ = nullptr;

    // The frame's parts, built once its widgets are there.
    std::unique_ptr<console_drawing> drawing_;
    std::unique_ptr<typed_feedback> feedback_;
    std::unique_ptr<console_input> input_;
    std::unique_ptr<end_of_run_boxes> boxes_;
    std::unique_ptr<worker_console> worker_console_;
    std::unique_ptr<frame_commands> commands_;
    std::unique_ptr<frame_menus> menus_;
};

}  // namespace dialogue_window
