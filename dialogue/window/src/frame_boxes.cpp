// The boxes the window shows for the worker at the end of a run: the closing
// question and the run-time error report.  They hold the worker, which waits
// for the answer, but never the window: the frame can be closed, its menus
// used and the console scrolled while a box is shown.

#include "dialogue_window/ConsoleFrame.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSpacerItem>

#include <algorithm>

namespace dialogue_window {

namespace {

// Room for the caption as a window manager draws it, in a bold face that may
// be wider than ours, with the window's icon and three buttons beside it:
// with the gaps between them these take about six title-bar heights.
int caption_room(const QString& caption)
{
    QFont title_font = QApplication::font();
    title_font.setBold(true);
    const QFontMetrics title(title_font);
    const int title_bar = title.height() + 4;
    return title.horizontalAdvance(caption) * 5 / 4 + 6 * title_bar;
}

}  // namespace

void ConsoleFrame::show_box(QMessageBox* box, std::function<void(QMessageBox::StandardButton)> answered)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A fixed-size dialog: caption and close button, nothing to minimise or
    // maximise.  The box fixes its size itself before it is mapped.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setWindowModality(Qt::NonModal);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(caption_room(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    open_boxes_.emplace_back(box);
    connect(box, &QDialog::finished, this, [this, box, answered = std::move(answered)] {
        // Closed by its close button or with the frame: the answer is the
        // one Esc gives.
        QAbstractButton* button = box->clickedButton() != nullptr ? box->clickedButton() : box->escapeButton();
        std::erase_if(open_boxes_, [box](const QPointer<QMessageBox>& open) { return open == box || !open; });
        answered(box->standardButton(button));
        if (!closing_for_good_) {
            // The keyboard goes back to the console, where the user types.
            activateWindow();
            activate_input();
        }
    });
    box->show();
    box->raise();
    box->activateWindow();
}

void ConsoleFrame::close_open_boxes()
{
    // Closing answers each box as Esc would, which lets the worker go.
    const auto boxes = open_boxes_;
    for (const QPointer<QMessageBox>& box : boxes)
        if (box)
            box->close();
}

void ConsoleFrame::watch_menus_for_help()
{
    menuBar()->installEventFilter(this);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->installEventFilter(this);
}

QString ConsoleFrame::no_help_text()
{
    return QStringLiteral("Help not available for menu item");
}

void ConsoleFrame::show_menu_item_help()
{
    // The entries have no help topics of their own.  The menus close first,
    // and the box comes once the key has been dealt with.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto* box = new QMessageBox(QMessageBox::Information, title_, no_help_text(), QMessageBox::Ok, this);
            box->setEscapeButton(QMessageBox::Ok);
            show_box(box, [](QMessageBox::StandardButton) {});
        },
        Qt::QueuedConnection);
}

}  // namespace dialogue_window
