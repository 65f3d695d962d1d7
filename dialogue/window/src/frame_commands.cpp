// The window's own facilities, which the dialogue neither configures nor
// relies on: text and picture selection, Copy and Paste, saving and printing
// the picture, and the views of the console window.

#include "dialogue_window/ConsoleFrame.hpp"

#include "console_widgets.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "records/cp1252.hpp"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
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

void ConsoleFrame::end_selection()
{
    if (!view_->selecting())
        return;
    view_->set_selecting(false);
    view_->set_selection(std::nullopt);
    child_->setWindowTitle(QString::fromLatin1(console_title));
}

void ConsoleFrame::select_text()
{
    pause_run();
    picture_selection_ = false;
    view_->set_selecting(true);
    view_->set_selection(std::nullopt);
    child_->setWindowTitle(QStringLiteral("Select Text - ") + QLatin1String(console_title));
}

void ConsoleFrame::select_graphics()
{
    select_text();
    picture_selection_ = true;
}

void ConsoleFrame::select_all()
{
    pause_run();
    picture_selection_ = false;
    view_->set_selecting(true);
    view_->set_selection(QRect(QPoint(1, 1), QPoint(grid_.columns(), grid_.rows())));
    child_->setWindowTitle(QStringLiteral("Mark Text - ") + QLatin1String(console_title));
}

void ConsoleFrame::copy_selection()
{
    const auto cells = view_->selection();
    if (!cells)
        return;
    if (picture_selection_) {
        const QRect area = console_picture::cell_rect({cells->top(), cells->left()}, cells->width())
                               .united(console_picture::cell_rect({cells->bottom(), cells->left()}, cells->width()));
        QGuiApplication::clipboard()->setImage(picture().copy(area));
        return;
    }
    const auto text = grid_text({cells->top(), cells->left()}, {cells->bottom(), cells->right()});
    QGuiApplication::clipboard()->setText(cp1252_to_qstring(text));
}

void ConsoleFrame::paste_input()
{
    const QString text = QGuiApplication::clipboard()->text();
    input_->paste(records::utf8_to_cp1252(text.toStdString()));
}

void ConsoleFrame::clear_paste()
{
    input_->clear_paste();
}

void ConsoleFrame::save_picture()
{
    QFileDialog dialog(this, QStringLiteral("Save"), QString(), QStringLiteral("Bitmap Files(*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The toolkit's own dialog adds the extension a name leaves out before
    // it asks whether an existing file is to be replaced, so the question is
    // about the file really written.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().constFirst();
    if (!picture().save(name, "BMP"))
        QMessageBox::warning(
            this, title_, QStringLiteral("The picture could not be saved as %1.").arg(QDir::toNativeSeparators(name)));
}

void ConsoleFrame::print_picture()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QImage image = picture();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
}

void ConsoleFrame::toggle_size_to_fit(bool on)
{
    view_->set_size_to_fit(on);
}

void ConsoleFrame::toggle_full_screen()
{
    if (full_screen_from_)
        leave_full_screen();
    else
        enter_full_screen();
}

void ConsoleFrame::enter_full_screen()
{
    full_screen_from_ = earlier_view{windowState(),         child_->isMaximized(), statusBar()->isVisible(),
                                     child_->windowFlags(), view_->frameShape(),   area_->frameShape()};
    // Only the console's picture on the whole screen: no menu bar, status
    // bar, scroll bars or caption of the console window.
    menuBar()->hide();
    statusBar()->hide();
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    area_->setFrameShape(QFrame::NoFrame);
    child_->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    child_->showMaximized();
    showFullScreen();
    leave_full_screen_key_->setEnabled(true);
    activate_input();
}

void ConsoleFrame::leave_full_screen()
{
    const earlier_view earlier = *full_screen_from_;
    full_screen_from_.reset();
    leave_full_screen_key_->setEnabled(false);
    child_->setWindowFlags(earlier.console_flags);
    view_->setFrameShape(earlier.console_frame_shape);
    area_->setFrameShape(earlier.area_frame_shape);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    menuBar()->show();
    statusBar()->setVisible(earlier.status_bar_shown);
    if (earlier.console_maximised)
        child_->showMaximized();
    else
        child_->showNormal();
    setWindowState(earlier.frame_state);
    show();
    activate_input();
}

void ConsoleFrame::cascade_windows()
{
    area_->cascadeSubWindows();
    keep_console_useful();
}

void ConsoleFrame::tile_windows()
{
    area_->tileSubWindows();
    keep_console_useful();
}

void ConsoleFrame::keep_console_useful()
{
    // The toolkit cascades to a small default size; the console keeps room
    // for the 80 columns and 25 rows the dialogue needs, or else takes the
    // whole child-window area.
    const QSize border = child_->size() - view_->viewport()->size();
    const QSize dialogue = QSize(dialogue_columns * cell_width, dialogue_rows * cell_height) + border;
    // The area's whole inside: once the console fits, no scroll bars take from it.
    const QSize room = area_->contentsRect().size();
    child_->resize(child_->size().expandedTo(dialogue.boundedTo(room)));
    const QPoint overhang(std::max(child_->geometry().right() - room.width() + 1, 0),
                          std::max(child_->geometry().bottom() - room.height() + 1, 0));
    child_->move(child_->pos() - overhang);
}

}  // namespace dialogue_window
