// The frame's commands: the run's Pause and Resume, and the window's own
// facilities, which the dialogue neither configures nor relies on.

#include "frame_commands.hpp"

#include "console_drawing.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "dialogue_window/console_input.hpp"
#include "dialogue_window/console_picture.hpp"
#include "dialogue_window/program_identity.hpp"
#include "dialogue_window/run_control.hpp"
#include "records/cp1252.hpp"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

namespace dialogue_window {

namespace {

// The grid the dialogue's records and answers fit in.
constexpr int dialogue_columns = 80;
constexpr int dialogue_rows = 25;

}  // namespace

QString no_help_text()
{
    return QStringLiteral("Help not available for menu item");
}

// The Esc shortcut has the frame as its Qt parent, which owns it.
frame_commands::frame_commands(console_widgets widgets, const console_drawing& drawing, console_input& input,
                               run_control& run, QString title, std::function<void()> status_changed)
    : widgets_(widgets), drawing_(drawing), input_(input), run_(run), title_(std::move(title)),
      status_changed_(std::move(status_changed)),
      leave_full_screen_key_(new QShortcut(QKeySequence(Qt::Key_Escape), &widgets.frame))
{
    // Off until full screen starts, so Esc reaches the console and any box as usual.
    leave_full_screen_key_->setEnabled(false);
    QObject::connect(leave_full_screen_key_, &QShortcut::activated, &widgets_.frame, [this] { toggle_full_screen(); });
}

void frame_commands::exit_program()
{
    widgets_.frame.close();
}

void frame_commands::pause_run()
{
    run_.pause();
    // Runs after the run's state has changed, so the status shown is the new one.
    status_changed_();
}

void frame_commands::resume_run()
{
    // Selecting pauses the run, so resuming also leaves selection mode, dropping the marked cells
    // and the caption.
    end_selection();
    run_.resume();
    status_changed_();
}

void frame_commands::pause_or_resume()
{
    if (run_.paused()) {
        resume_run();
    } else {
        pause_run();
    }
}

void frame_commands::end_selection()
{
    // Outside selection mode nothing is touched, the caption included.
    if (!widgets_.view.selecting()) {
        return;
    }
    widgets_.view.set_selecting(false);
    widgets_.view.set_selection(std::nullopt);
    widgets_.child.setWindowTitle(QString::fromLatin1(console_title));
}

void frame_commands::select_text()
{
    // The run stays paused while cells are marked, so the console does not change under the
    // selection.
    pause_run();
    picture_selection_ = false;
    widgets_.view.set_selecting(true);
    widgets_.view.set_selection(std::nullopt);
    widgets_.child.setWindowTitle(QStringLiteral("Select Text - ") + QLatin1String(console_title));
}

void frame_commands::select_graphics()
{
    // The order matters: select_text sets picture_selection_ back to false, so picture mode is
    // switched on only after it.
    select_text();
    picture_selection_ = true;
}

void frame_commands::select_all()
{
    pause_run();
    picture_selection_ = false;
    widgets_.view.set_selecting(true);
    // Cells count from 1, so the whole grid runs from (1, 1) to (columns, rows), the same
    // numbering cell_rect uses.
    widgets_.view.set_selection(QRect(QPoint(1, 1), QPoint(drawing_.columns(), drawing_.rows())));
    widgets_.child.setWindowTitle(QStringLiteral("Mark Text - ") + QLatin1String(console_title));
}

void frame_commands::copy_selection()
{
    const auto cells = widgets_.view.selection();
    // Without a marked selection Copy leaves the clipboard as it is.
    if (!cells) {
        return;
    }
    if (picture_selection_) {
        // The pixel area is the union of the top and bottom rows of the selection: with cells 8 by
        // 16, left 3, top 2, width 4 and bottom 5, the rows start at y 16 and y 64, so the area is
        // x 16, y 16, 32 wide and 64 high.
        const QRect area = console_picture::cell_rect({cells->top(), cells->left()}, cells->width())
                               .united(console_picture::cell_rect({cells->bottom(), cells->left()}, cells->width()));
        QGuiApplication::clipboard()->setImage(drawing_.picture().copy(area));
        return;
    }
    const auto text = drawing_.text({cells->top(), cells->left()}, {cells->bottom(), cells->right()});
    QGuiApplication::clipboard()->setText(cp1252_to_qstring(text));
}

void frame_commands::paste_input()
{
    const QString text = QGuiApplication::clipboard()->text();
    // toStdString gives UTF-8, which is turned into cp1252 bytes, the encoding the console input
    // takes.
    input_.paste(records::utf8_to_cp1252(text.toStdString()));
}

void frame_commands::clear_paste()
{
    input_.clear_paste();
}

void frame_commands::save_picture()
{
    QFileDialog dialog(&widgets_.frame, QStringLiteral("Save"), QString(), QStringLiteral("Bitmap Files(*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The toolkit's own dialog adds the extension a name leaves out before
    // it asks whether an existing file is to be replaced, so the question is
    // about the file really written.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // Cancelling, or accepting with no file chosen, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString name = dialog.selectedFiles().constFirst();
    // A failed save is only reported; the name is shown with the platform's separators.
    if (!drawing_.picture().save(name, "BMP")) {
        QMessageBox::warning(
            &widgets_.frame, title_,
            QStringLiteral("The picture could not be saved as %1.").arg(QDir::toNativeSeparators(name)));
    }
}

void frame_commands::print_picture()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, &widgets_.frame);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QImage image = drawing_.picture();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    // The picture is scaled to the page with its proportions kept: 640 by 400 on a 4800 by 6000
    // page becomes 4800 by 3000, drawn at the page's top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
}

void frame_commands::toggle_size_to_fit(bool on)
{
    widgets_.view.set_size_to_fit(on);
}

void frame_commands::toggle_full_screen()
{
    // full_screen_from_ holds a value only while full screen lasts, so it also serves as the mode
    // flag.
    if (full_screen_from_) {
        leave_full_screen();
    } else {
        enter_full_screen();
    }
}

void frame_commands::enter_full_screen()
{
    QMainWindow& frame = widgets_.frame;
    QMdiSubWindow& child = widgets_.child;
    ConsoleView& view = widgets_.view;
    // Everything full screen changes is saved before any of it is hidden.
    full_screen_from_ =
        view_before_full_screen{frame.windowState(), child.isMaximized(), frame.statusBar()->isVisible(),
                                child.windowFlags(), view.frameShape(),   widgets_.area.frameShape()};
    // Only the console's picture on the whole screen: no menu bar, status
    // bar, scroll bars or caption of the console window.
    frame.menuBar()->hide();
    frame.statusBar()->hide();
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    widgets_.area.setFrameShape(QFrame::NoFrame);
    child.setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    // Changing window flags hides a widget, so the console is shown again here, maximised to fill
    // the area.
    child.showMaximized();
    frame.showFullScreen();
    // Esc leaves full screen only from now until leave_full_screen turns it off.
    leave_full_screen_key_->setEnabled(true);
    // Focus goes back to the console view so typing goes on at once.
    activate_input();
}

void frame_commands::leave_full_screen()
{
    QMainWindow& frame = widgets_.frame;
    QMdiSubWindow& child = widgets_.child;
    ConsoleView& view = widgets_.view;
    // Copied before the reset, which destroys the saved value.
    const view_before_full_screen earlier = *full_screen_from_;
    full_screen_from_.reset();
    leave_full_screen_key_->setEnabled(false);
    child.setWindowFlags(earlier.console_flags);
    view.setFrameShape(earlier.console_frame_shape);
    widgets_.area.setFrameShape(earlier.area_frame_shape);
    // The scroll bars go back to always shown rather than to a saved policy.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frame.menuBar()->show();
    frame.statusBar()->setVisible(earlier.status_bar_shown);
    if (earlier.console_maximised) {
        child.showMaximized();
    } else {
        child.showNormal();
    }
    // The frame's state is restored last, after its parts, which takes it out of full screen into
    // its earlier normal, maximised or minimised state.
    frame.setWindowState(earlier.frame_state);
    frame.show();
    activate_input();
}

void frame_commands::cascade_windows()
{
    widgets_.area.cascadeSubWindows();
    keep_console_useful();
}

void frame_commands::tile_windows()
{
    widgets_.area.tileSubWindows();
    keep_console_useful();
}

void frame_commands::keep_console_useful()
{
    // The toolkit cascades to a small default size; the console keeps room
    // for the 80 columns and 25 rows the dialogue needs, or else takes the
    // whole child-window area.
    QMdiSubWindow& child = widgets_.child;
    // The border is what surrounds the viewport in the console window: its caption, frame and
    // scroll bars.
    const QSize border = child.size() - widgets_.view.viewport()->size();
    // With cells 8 by 16 the dialogue needs 640 by 400 pixels of viewport, plus the border.
    const QSize dialogue = QSize(dialogue_columns * cell_width, dialogue_rows * cell_height) + border;
    // The area's whole inside: once the console fits, no scroll bars take from it.
    const QSize room = widgets_.area.contentsRect().size();
    // The console never shrinks here; it grows towards the dialogue's size but no further than the
    // area: a 300 by 200 window needing 660 by 440 in a 500 by 600 area becomes 500 by 440.
    child.resize(child.size().expandedTo(dialogue.boundedTo(room)));
    // How far the right and bottom edges run past the area: a window at x 300 and 660 wide ends at
    // 959, so in an 800-wide area it moves 160 to the left.
    const QPoint overhang(std::max(child.geometry().right() - room.width() + 1, 0),
                          std::max(child.geometry().bottom() - room.height() + 1, 0));
    child.move(child.pos() - overhang);
}

void frame_commands::activate_input()
{
    // The console window is made active before its view takes the focus, so the keys go to the
    // console.
    widgets_.area.setActiveSubWindow(&widgets_.child);
    widgets_.view.setFocus();
}

void frame_commands::toggle_status_bar(bool shown)
{
    widgets_.frame.statusBar()->setVisible(shown);
}

void frame_commands::show_about()
{
    QMessageBox::about(&widgets_.frame, title_, about_text(title_));
}

void frame_commands::show_help()
{
    // The help entry names no topic; it shows the same text for every item.
    QMessageBox::information(&widgets_.frame, title_, no_help_text());
}

}  // namespace dialogue_window
