// The frame window: builds the console window, the status bar and the
// frame's parts, shows the run's state, and ends the program when closed.

#include "dialogue_window/ConsoleFrame.hpp"

#include "console_drawing.hpp"
#include "console_widgets.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "end_of_run_boxes.hpp"
#include "frame_commands.hpp"
#include "frame_menus.hpp"
#include "typed_feedback.hpp"
#include "worker_console.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>

namespace dialogue_window {

using dialogue_grid::cell_position;

namespace {

const QString running_text = QStringLiteral("Running");
const QString paused_text = QStringLiteral("Paused");
const QString finished_text = QStringLiteral("Finished");
const QString input_pending_text = QStringLiteral("Input pending in ") + QLatin1String(console_title);
const QString paste_pending_text = QStringLiteral("Paste input pending");

}  // namespace

// The grid is sized in whole cells from the screen: a 1920 by 1080 screen gives 1920 / 8 = 240
// columns and 1080 / 16 = 67 rows, the half row left over being dropped.
ConsoleFrame::ConsoleFrame(QString title, QSize screen_size, std::function<void(int)> end_process)
    : title_(std::move(title)), end_process_(std::move(end_process)),
      grid_(screen_size.width() / cell_width, screen_size.height() / cell_height), picture_(screen_size),
      run_(drawing_lock_)
{
    setWindowTitle(title_);
    build_console_window();
    // The construction order follows the dependencies. The widgets must exist before
    // console_widgets and console_drawing refer to them, and feedback, input, boxes, worker
    // console, commands and menus each take references to the parts built before them. The status
    // bar comes last because refresh_status reads input_ and menus_.
    const console_widgets widgets{*this, *area_, *child_, *view_};
    drawing_ = std::make_unique<console_drawing>(drawing_lock_, grid_, picture_, *view_);
    feedback_ = std::make_unique<typed_feedback>(drawing_lock_, run_, *drawing_, *this, [this] { refresh_status(); });
    input_ = std::make_unique<console_input>(*feedback_);
    // The callback reads closing_for_good_ and commands_ only when a box calls it, after
    // construction is over.
    boxes_ = std::make_unique<end_of_run_boxes>(*this, title_, [this] {
        if (!closing_for_good_) {
            // The keyboard goes back to the console, where the user types.
            activateWindow();
            commands_->activate_input();
        }
    });
    worker_console_ =
        std::make_unique<worker_console>(widgets, run_, *drawing_, *input_, *boxes_, [this] { close_for_good(); });
    commands_ =
        std::make_unique<frame_commands>(widgets, *drawing_, *input_, run_, title_, [this] { refresh_status(); });
    connect_console_view();
    menus_ = std::make_unique<frame_menus>(widgets, *commands_, *boxes_, title_);
    menus_->watch_for_help_key(*this);
    build_status_bar();
    refresh_status();
}

ConsoleFrame::~ConsoleFrame()
{
    // Shutting the input down first makes a read that is blocked in read_line return nullopt, so
    // the worker is not left waiting on a console that is going away.
    input_->shut_down();
    // The widgets paint from the picture, which goes with the members.
    delete takeCentralWidget();
}

dialogue::console_window& ConsoleFrame::console() noexcept
{
    return *worker_console_;
}

void ConsoleFrame::build_console_window()
{
    area_ = new QMdiArea(this);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);

    // The view keeps raw pointers to the drawing lock and the picture's image, so both members
    // must outlive it. The destructor's early delete of the central widget keeps that true.
    view_ = new ConsoleView({&drawing_lock_, &picture_.image(), grid_.columns(), grid_.rows()});
    child_ = area_->addSubWindow(view_, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowMinMaxButtonsHint);
    child_->setWindowTitle(QString::fromLatin1(console_title));
    // The console window cannot be closed on its own.
    for (QAction* entry : child_->systemMenu()->actions()) {
        if (entry->shortcut() == QKeySequence::Close || entry->text().contains(QStringLiteral("Close"))) {
            child_->systemMenu()->removeAction(entry);
        }
    }
    // The filter turns away Close events on the console window and lets the menus take the help
    // key there.
    child_->installEventFilter(this);
    child_->resize(640, 480);
    child_->show();
    area_->setActiveSubWindow(child_);
    view_->setFocus();
}

void ConsoleFrame::connect_console_view()
{
    // The run's paused state travels with each character, because console_input beeps instead of
    // typing while paused, or when no read is waiting.
    connect(view_, &ConsoleView::character_typed, this,
            [this](char character) { input_->type_character(character, run_.paused()); });
    connect(view_, &ConsoleView::character_refused, this, [this] { feedback_->beep(); });
    connect(view_, &ConsoleView::escape_pressed, this, &ConsoleFrame::resume_run);
    connect(view_, &ConsoleView::pause_key_pressed, this, &ConsoleFrame::pause_run);
    connect(view_, &ConsoleView::resume_key_pressed, this, &ConsoleFrame::resume_run);
    connect(view_, &ConsoleView::exit_key_pressed, this, &ConsoleFrame::exit_program);
}

QAction* ConsoleFrame::action(const QString& menu, const QString& entry) const
{
    return menus_->action(menu, entry);
}

void ConsoleFrame::build_status_bar()
{
    state_label_ = new QLabel(this);
    state_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Ten average characters leave room for the longest state text, "Finished".
    state_label_->setMinimumWidth(10 * fontMetrics().averageCharWidth());
    message_label_ = new QLabel(this);
    message_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(state_label_);
    statusBar()->addWidget(message_label_, 1);
    statusBar()->setSizeGripEnabled(false);
}

void ConsoleFrame::refresh_status()
{
    state_label_->setText(state_text());
    const bool waiting = input_->waiting();
    const bool pasted = input_->paste_pending();
    // Pending pasted text takes precedence over a waiting read in the message. When neither
    // applies, the message is cleared.
    message_label_->setText(pasted ? paste_pending_text : waiting ? input_pending_text : QString());
    menus_->show_run_state(run_.paused(), waiting);
}

QString ConsoleFrame::state_text() const
{
    switch (run_.state()) {
    case run_state::running:
        return running_text;
    case run_state::paused:
        return paused_text;
    case run_state::finished:
        return finished_text;
    }
    // This is reached only for a run_state value outside the three cases, and it gives empty text.
    return {};
}

QString ConsoleFrame::message_text() const
{
    return message_label_->text();
}

QImage ConsoleFrame::picture() const
{
    return drawing_->picture();
}

std::string ConsoleFrame::grid_text(cell_position first, cell_position last) const
{
    return drawing_->text(first, last);
}

cell_position ConsoleFrame::cursor() const
{
    return drawing_->cursor();
}

int ConsoleFrame::beep_count() const noexcept
{
    return feedback_->beep_count();
}

int ConsoleFrame::close_exit_code() const noexcept
{
    return worker_console_->close_exit_code();
}

void ConsoleFrame::run_finished()
{
    run_.finish();
    refresh_status();
}

void ConsoleFrame::close_for_good()
{
    // The flag is set before close() so that closeEvent accepts the event without asking for an
    // exit code or ending the process.
    closing_for_good_ = true;
    close();
}

void ConsoleFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closing_for_good_) {
        return;
    }
    // Setting the flag here also makes any later close event return at once, so end_process_ runs
    // only once.
    closing_for_good_ = true;
    // The code as it stands when the user closes: the read that the shut
    // down input lets go fails on the worker thread, and the failure it
    // reports there (code 1) comes after the close, not before it.
    const int exit_code = close_exit_code();
    // The exit code is read before the shutdown, since the failed read that the shutdown causes
    // changes what the worker reports.
    input_->shut_down();
    end_process_(exit_code);
    boxes_->close_all();
}

bool ConsoleFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the console window on its own is refused. The event is ignored and consumed, so the
    // child stays open.
    if (watched == child_ && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    // The console window's events reach the filter while the frame is still
    // being built, before its menus exist.
    if (menus_ != nullptr && menus_->help_key_taken(watched, event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The slots hand each command to the frame's commands.

void ConsoleFrame::exit_program()
{
    commands_->exit_program();
}

void ConsoleFrame::pause_run()
{
    commands_->pause_run();
}

void ConsoleFrame::resume_run()
{
    commands_->resume_run();
}

void ConsoleFrame::paste_input()
{
    commands_->paste_input();
}

}  // namespace dialogue_window
