// The frame's menu bar, its keys and the help of its entries.

#include "frame_menus.hpp"

#include "end_of_run_boxes.hpp"
#include "frame_commands.hpp"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>

namespace dialogue_window {

namespace {

// Keeps the text before the first tab, so "&Copy\tCtrl+Ins" is looked up as "&Copy"; text without
// a tab comes back whole.
QString without_mnemonic_shortcut(const QString& text)
{
    return text.section(QLatin1Char('\t'), 0, 0);
}

}  // namespace

// The three build calls add the menus in this order, which is their left-to-right order on the
// bar: File, Edit, View, State, Window, Help.
frame_menus::frame_menus(console_widgets widgets, frame_commands& commands, end_of_run_boxes& boxes, QString title)
    : widgets_(widgets), commands_(commands), boxes_(boxes), title_(std::move(title))
{
    build_file_and_edit_menus();
    build_view_and_state_menus();
    build_window_and_help_menus();
}

QAction* frame_menus::add_entry(QMenu* menu, const QString& menu_title, const QString& entry)
{
    QAction* added = menu->addAction(entry);
    // Keyed by menu title and entry text, mnemonics included; an entry added again under the same
    // pair replaces the earlier one in the map.
    actions_[{menu_title, without_mnemonic_shortcut(entry)}] = added;
    return added;
}

QAction* frame_menus::add_command(QMenu* menu, const QString& menu_title, const QString& entry,
                                  void (frame_commands::*command)())
{
    QAction* added = add_entry(menu, menu_title, entry);
    // The frame is the connection's context, so the connection goes when the frame does; the
    // lambda keeps only a pointer, so commands_ must outlive the frame's connections.
    QObject::connect(added, &QAction::triggered, &widgets_.frame,
                     [commands = &commands_, command] { (commands->*command)(); });
    return added;
}

QAction* frame_menus::action(const QString& menu, const QString& entry) const
{
    const auto found = actions_.find({menu, entry});
    // nullptr for an unknown menu and entry pair.
    return found == actions_.end() ? nullptr : found->second;
}

void frame_menus::build_file_and_edit_menus()
{
    QMainWindow& frame = widgets_.frame;
    const QString file = QStringLiteral("&File");
    QMenu* menu = frame.menuBar()->addMenu(file);
    add_command(menu, file, QStringLiteral("&Print..."), &frame_commands::print_picture);
    add_command(menu, file, QStringLiteral("&Save..."), &frame_commands::save_picture);
    menu->addSeparator();
    add_command(menu, file, QStringLiteral("E&xit"), &frame_commands::exit_program)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    const QString edit = QStringLiteral("&Edit");
    menu = frame.menuBar()->addMenu(edit);
    add_command(menu, edit, QStringLiteral("Select &Text"), &frame_commands::select_text);
    add_command(menu, edit, QStringLiteral("Select &Graphics"), &frame_commands::select_graphics);
    add_command(menu, edit, QStringLiteral("Select &All"), &frame_commands::select_all);
    menu->addSeparator();
    add_command(menu, edit, QStringLiteral("&Copy"), &frame_commands::copy_selection)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    add_command(menu, edit, QStringLiteral("&Paste"), &frame_commands::paste_input);
    // Shift+Insert has no entry of its own, so it gets a window-wide shortcut that calls the same
    // paste command.
    auto* paste_key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), &frame);
    QObject::connect(paste_key, &QShortcut::activated, &frame, [commands = &commands_] { commands->paste_input(); });
}

void frame_menus::build_view_and_state_menus()
{
    QMainWindow& frame = widgets_.frame;
    const QString view = QStringLiteral("&View");
    QMenu* menu = frame.menuBar()->addMenu(view);
    // Connected to toggled rather than triggered, so the command gets the new checked state.
    QAction* fit = add_entry(menu, view, QStringLiteral("&Size To Fit"));
    fit->setCheckable(true);
    QObject::connect(fit, &QAction::toggled, &frame,
                     [commands = &commands_](bool on) { commands->toggle_size_to_fit(on); });
    QAction* full = add_command(menu, view, QStringLiteral("&Full Screen"), &frame_commands::toggle_full_screen);
    full->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    // The frame carries the entry too, so that Alt+Enter still works while
    // full screen hides the menu bar; Esc leaves full screen as well.
    frame.addAction(full);

    const QString state = QStringLiteral("&State");
    menu = frame.menuBar()->addMenu(state);
    state_action_ = add_command(menu, state, QStringLiteral("&Pause"), &frame_commands::pause_or_resume);
    // The same action is registered under "&Resume" as well, so action() finds it whichever text
    // show_run_state has given it.
    actions_[{state, QStringLiteral("&Resume")}] = state_action_;
    state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // While paused the entry offers Resume with Ctrl+Q; a second Ctrl+S must
    // still be remembered wherever the focus is (also on the menu bar after a
    // menu was closed), so it has a window-wide key of its own meanwhile.
    paused_pause_key_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &frame);
    // Off until show_run_state reports a pause; it then calls pause_run rather than
    // pause_or_resume.
    paused_pause_key_->setEnabled(false);
    QObject::connect(paused_pause_key_, &QShortcut::activated, &frame,
                     [commands = &commands_] { commands->pause_run(); });
}

void frame_menus::build_window_and_help_menus()
{
    QMainWindow& frame = widgets_.frame;
    const QString window = QStringLiteral("&Window");
    QMenu* menu = frame.menuBar()->addMenu(window);
    add_command(menu, window, QStringLiteral("&Cascade"), &frame_commands::cascade_windows);
    add_command(menu, window, QStringLiteral("&Tile"), &frame_commands::tile_windows);
    // Goes straight to the area's tileSubWindows, not through a frame command.
    QObject::connect(add_entry(menu, window, QStringLiteral("&Arrange Icons")), &QAction::triggered, &widgets_.area,
                     &QMdiArea::tileSubWindows);
    menu->addSeparator();
    // Kept so show_run_state can enable it only while a read waits.
    input_action_ = add_command(menu, window, QStringLiteral("&Input"), &frame_commands::activate_input);
    add_command(menu, window, QStringLiteral("C&lear Paste"), &frame_commands::clear_paste);
    QAction* status = add_entry(menu, window, QStringLiteral("&Status Bar"));
    status->setCheckable(true);
    // Checked before the connection is made, so building does not call toggle_status_bar.
    status->setChecked(true);
    QObject::connect(status, &QAction::toggled, &frame,
                     [commands = &commands_](bool shown) { commands->toggle_status_bar(shown); });
    menu->addSeparator();
    add_command(menu, window, QStringLiteral("&1 ") + QLatin1String(console_title), &frame_commands::activate_input);

    const QString help = QStringLiteral("&Help");
    menu = frame.menuBar()->addMenu(help);
    add_command(menu, help, QStringLiteral("&Contents"), &frame_commands::show_help);
    add_command(menu, help, QStringLiteral("Using &Help"), &frame_commands::show_help);
    menu->addSeparator();
    add_command(menu, help, QStringLiteral("&About"), &frame_commands::show_about);
}

// Needs the constructor to have run. Ctrl+S belongs either to the entry (running) or to
// paused_pause_key_ (paused), never to both at once, so Qt never sees two shortcuts on the same
// key.
void frame_menus::show_run_state(bool paused, bool input_waiting)
{
    input_action_->setEnabled(input_waiting);
    if (paused) {
        state_action_->setText(QStringLiteral("&Resume"));
        state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    } else {
        state_action_->setText(QStringLiteral("&Pause"));
        state_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    }
    paused_pause_key_->setEnabled(paused);
}

void frame_menus::watch_for_help_key(QObject& filter)
{
    QMenuBar* bar = widgets_.frame.menuBar();
    bar->installEventFilter(&filter);
    // Only the menus that exist at this call are watched; a menu added later gets no filter.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        menu->installEventFilter(&filter);
    }
}

bool frame_menus::help_key_taken(QObject* watched, QEvent* event)
{
    // Anything but an F1 press returns false and goes on to its target unchanged.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
        return false;
    }
    const QMenuBar* bar = widgets_.frame.menuBar();
    const auto* menu = qobject_cast<QMenu*>(watched);
    // F1 counts only with an entry highlighted, in an open menu or on the bar itself; F1 with
    // nothing highlighted is left alone.
    if ((menu != nullptr && menu->activeAction() != nullptr) || (watched == bar && bar->activeAction() != nullptr)) {
        show_entry_help();
        // true makes the filter swallow the key.
        return true;
    }
    return false;
}

void frame_menus::show_entry_help()
{
    // The entries have no help topics of their own.  The menus close first,
    // and the box comes once the key has been dealt with.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    // Queued, so the box is built only after the F1 event has returned to the event loop; the
    // lambda holds this, so the object must still exist when it runs.
    QMetaObject::invokeMethod(
        &widgets_.frame,
        [this] {
            auto* box =
                new QMessageBox(QMessageBox::Information, title_, no_help_text(), QMessageBox::Ok, &widgets_.frame);
            box->setEscapeButton(QMessageBox::Ok);
            // The answer is ignored: OK or Esc only closes the box.
            boxes_.show(box, [](QMessageBox::StandardButton) {});
        },
        Qt::QueuedConnection);
}

}  // namespace dialogue_window
