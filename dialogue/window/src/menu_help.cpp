// The help of the menu entries: F1 on a highlighted entry, and the text the
// window's help gives for every entry.

#include "dialogue_window/ConsoleFrame.hpp"

#include "end_of_run_boxes.hpp"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace dialogue_window {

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
            boxes_->show(box, [](QMessageBox::StandardButton) {});
        },
        Qt::QueuedConnection);
}

}  // namespace dialogue_window
