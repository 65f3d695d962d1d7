// The frame window: builds the console window, its menus, the status bar
// and the frame's parts, shows the run's state, and ends the program when
// closed.

#include "dialogue_window/ConsoleFrame.hpp"

#include "console_drawing.hpp"
#include "console_widgets.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "dialogue_window/program_identity.hpp"
#include "end_of_run_boxes.hpp"
#include "typed_feedback.hpp"
#include "worker_console.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>

namespace dialogue_window {

namespace {

const QString running_text = QStringLiteral("Running");
const QString paused_text = QStringLiteral("Paused");
const QString finished_text = QStringLiteral("Finished");
const QString input_pending_text = QStringLiteral("Input pending in ") + QLatin1String(console_title);
const QString paste_pending_text = QStringLiteral("Paste input pending");

QString without_mnemonic_shortcut(const QString& text)
{
    return text.section(QLatin1Char('\t'), 0, 0);
}

}  // namespace

ConsoleFrame::ConsoleFrame(QString title, QSize screen_size, std::function<void(int)> end_process)
    : title_(std::move(title)), end_process_(std::move(end_process)),
      grid_(screen_size.width() / cell_width, screen_size.height() / cell_height), picture_(screen_size),
      run_(drawing_lock_)
{
    setWindowTitle(title_);
    build_console_window();
    const console_widgets widgets{*this, *area_, *child_, *view_};
    drawing_ = std::make_unique<console_drawing>(drawing_lock_, grid_, picture_, *view_);
    feedback_ = std::make_unique<typed_feedback>(drawing_lock_, run_, *drawing_, *this, [this] { refresh_status(); });
    input_ = std::make_unique<console_input>(*feedback_);
    boxes_ = std::make_unique<end_of_run_boxes>(*this, title_, [this] {
        if (!closing_for_good_) {
            // The keyboard goes back to the console, where the user types.
            activateWindow();
            activate_input();
        }
    });
    worker_console_ =
        std::make_unique<worker_console>(widgets, run_, *drawing_, *input_, *boxes_, [this] { close_for_good(); });
    connect_console_view();
    build_menus();
    watch_menus_for_help();
    build_status_bar();
    refresh_status();
}

ConsoleFrame::~ConsoleFrame()
{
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

    view_ = new ConsoleView({&drawing_lock_, &picture_.image(), grid_.columns(), grid_.rows()});
    child_ = area_->addSubWindow(view_, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowMinMaxButtonsHint);
    child_->setWindowTitle(QString::fromLatin1(console_title));
    // The console window cannot be closed on its own.
    for (QAction* entry : child_->systemMenu()->actions())
        if (entry->shortcut() == QKeySequence::Close || entry->text().contains(QStringLiteral("Close")))
            child_->systemMenu()->removeAction(entry);
    child_->installEventFilter(this);
    child_->resize(640, 480);
    child_->show();
    area_->setActiveSubWindow(child_);
    view_->setFocus();
}

void ConsoleFrame::connect_console_view()
{
    connect(view_, &ConsoleView::character_typed, this,
            [this](char character) { input_->type_character(character, run_.paused()); });
    connect(view_, &ConsoleView::character_refused, this, [this] { feedback_->beep(); });
    connect(view_, &ConsoleView::escape_pressed, this, &ConsoleFrame::resume_run);
    connect(view_, &ConsoleView::pause_key_pressed, this, &ConsoleFrame::pause_run);
    connect(view_, &ConsoleView::resume_key_pressed, this, &ConsoleFrame::resume_run);
    connect(view_, &ConsoleView::exit_key_pressed, this, &ConsoleFrame::exit_program);
}

QAction* ConsoleFrame::add_entry(QMenu* menu, const QString& menu_title, const QString& entry)
{
    QAction* added = menu->addAction(entry);
    actions_[{menu_title, without_mnemonic_shortcut(entry)}] = added;
    return added;
}

QAction* ConsoleFrame::action(const QString& menu, const QString& entry) const
{
    const auto found = actions_.find({menu, entry});
    return found == actions_.end() ? nullptr : found->second;
}

void ConsoleFrame::build_menus()
{
    const QString file = QStringLiteral("&File");
    QMenu* menu = menuBar()->addMenu(file);
    connect(add_entry(menu, file, QStringLiteral("&Print...")), &QAction::triggered, this,
            &ConsoleFrame::print_picture);
    connect(add_entry(menu, file, QStringLiteral("&Save...")), &QAction::triggered, this, &ConsoleFrame::save_picture);
    menu->addSeparator();
    QAction* exit = add_entry(menu, file, QStringLiteral("E&xit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(exit, &QAction::triggered, this, &ConsoleFrame::exit_program);

    const QString edit = QStringLiteral("&Edit");
    menu = menuBar()->addMenu(edit);
    connect(add_entry(menu, edit, QStringLiteral("Select &Text")), &QAction::triggered, this,
            &ConsoleFrame::select_text);
    connect(add_entry(menu, edit, QStringLiteral("Select &Graphics")), &QAction::triggered, this,
            &ConsoleFrame::select_graphics);
    connect(add_entry(menu, edit, QStringLiteral("Select &All")), &QAction::triggered, this, &ConsoleFrame::select_all);
    menu->addSeparator();
    QAction* copy = add_entry(menu, edit, QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    connect(copy, &QAction::triggered, this, &ConsoleFrame::copy_selection);
    connect(add_entry(menu, edit, QStringLiteral("&Paste")), &QAction::triggered, this, &ConsoleFrame::paste_input);
    auto* paste_key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), this);
    connect(paste_key, &QShortcut::activated, this, &ConsoleFrame::paste_input);

    const QString view = QStringLiteral("&View");
    menu = menuBar()->addMenu(view);
    QAction* fit = add_entry(menu, view, QStringLiteral("&Size To Fit"));
    fit->setCheckable(true);
    connect(fit, &QAction::toggled, this, &ConsoleFrame::toggle_size_to_fit);
    QAction* full = add_entry(menu, view, QStringLiteral("&Full Screen"));
    full->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    connect(full, &QAction::triggered, this, &ConsoleFrame::toggle_full_screen);
    // The frame carries the entry too, so that Alt+Enter still works while
    // full screen hides the menu bar; Esc leaves full screen as well.
    addAction(full);
    leave_full_screen_key_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leave_full_screen_key_->setEnabled(false);
    connect(leave_full_screen_key_, &QShortcut::activated, this, &ConsoleFrame::toggle_full_screen);

    const QString state = QStringLiteral("&State");
    menu = menuBar()->addMenu(state);
    state_action_ = add_entry(menu, state, QStringLiteral("&Pause"));
    actions_[{state, QStringLiteral("&Resume")}] = state_action_;
    state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // While paused the entry offers Resume with Ctrl+Q; a second Ctrl+S must
    // still be remembered wherever the focus is (also on the menu bar after a
    // menu was closed), so it has a window-wide key of its own meanwhile.
    paused_pause_key_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    paused_pause_key_->setEnabled(false);
    connect(paused_pause_key_, &QShortcut::activated, this, &ConsoleFrame::pause_run);
    connect(state_action_, &QAction::triggered, this, [this] {
        if (run_.paused())
            resume_run();
        else
            pause_run();
    });

    const QString window = QStringLiteral("&Window");
    menu = menuBar()->addMenu(window);
    connect(add_entry(menu, window, QStringLiteral("&Cascade")), &QAction::triggered, this,
            &ConsoleFrame::cascade_windows);
    connect(add_entry(menu, window, QStringLiteral("&Tile")), &QAction::triggered, this, &ConsoleFrame::tile_windows);
    connect(add_entry(menu, window, QStringLiteral("&Arrange Icons")), &QAction::triggered, area_,
            &QMdiArea::tileSubWindows);
    menu->addSeparator();
    input_action_ = add_entry(menu, window, QStringLiteral("&Input"));
    connect(input_action_, &QAction::triggered, this, &ConsoleFrame::activate_input);
    connect(add_entry(menu, window, QStringLiteral("C&lear Paste")), &QAction::triggered, this,
            &ConsoleFrame::clear_paste);
    QAction* status = add_entry(menu, window, QStringLiteral("&Status Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, &ConsoleFrame::toggle_status_bar);
    menu->addSeparator();
    QAction* child_entry = add_entry(menu, window, QStringLiteral("&1 ") + QLatin1String(console_title));
    connect(child_entry, &QAction::triggered, this, &ConsoleFrame::activate_input);

    const QString help = QStringLiteral("&Help");
    menu = menuBar()->addMenu(help);
    connect(add_entry(menu, help, QStringLiteral("&Contents")), &QAction::triggered, this, &ConsoleFrame::show_help);
    connect(add_entry(menu, help, QStringLiteral("Using &Help")), &QAction::triggered, this, &ConsoleFrame::show_help);
    menu->addSeparator();
    connect(add_entry(menu, help, QStringLiteral("&About")), &QAction::triggered, this, &ConsoleFrame::show_about);
}

void ConsoleFrame::build_status_bar()
{
    state_label_ = new QLabel(this);
    state_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
    message_label_->setText(pasted ? paste_pending_text : waiting ? input_pending_text : QString());
    input_action_->setEnabled(waiting);
    if (run_.paused()) {
        state_action_->setText(QStringLiteral("&Resume"));
        state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    } else {
        state_action_->setText(QStringLiteral("&Pause"));
        state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    }
    paused_pause_key_->setEnabled(run_.paused());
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
    closing_for_good_ = true;
    close();
}

void ConsoleFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closing_for_good_)
        return;
    closing_for_good_ = true;
    input_->shut_down();
    end_process_(close_exit_code());
    boxes_->close_all();
}

bool ConsoleFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == child_ && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const auto* menu = qobject_cast<QMenu*>(watched);
        if ((menu != nullptr && menu->activeAction() != nullptr) ||
            (watched == menuBar() && menuBar()->activeAction() != nullptr)) {
            show_menu_item_help();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ConsoleFrame::exit_program()
{
    close();
}

void ConsoleFrame::pause_run()
{
    run_.pause();
    refresh_status();
}

void ConsoleFrame::resume_run()
{
    end_selection();
    run_.resume();
    refresh_status();
}

void ConsoleFrame::activate_input()
{
    area_->setActiveSubWindow(child_);
    view_->setFocus();
}

void ConsoleFrame::toggle_status_bar(bool shown)
{
    statusBar()->setVisible(shown);
}

void ConsoleFrame::show_about()
{
    QMessageBox::about(this, title_, about_text(title_));
}

void ConsoleFrame::show_help()
{
    QMessageBox::information(this, title_, no_help_text());
}

}  // namespace dialogue_window
