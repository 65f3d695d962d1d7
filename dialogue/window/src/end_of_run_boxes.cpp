// The closing question and the run-time error report, shown without holding
// the window, and the bookkeeping of the boxes still open.

#include "end_of_run_boxes.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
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

void end_of_run_boxes::ask_closing_question(const QString& question, std::function<void(bool)> answered)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title_, question, QMessageBox::Yes | QMessageBox::No, &frame_);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    show(box, [answered = std::move(answered)](QMessageBox::StandardButton button) {
        answered(button == QMessageBox::Yes);
    });
}

void end_of_run_boxes::show_run_time_error(const QString& caption, const QString& report,
                                           std::function<void()> answered)
{
    auto* box = new QMessageBox(QMessageBox::Critical, caption, report, QMessageBox::Ok, &frame_);
    box->setEscapeButton(QMessageBox::Ok);
    show(box, [answered = std::move(answered)](QMessageBox::StandardButton) { answered(); });
}

void end_of_run_boxes::show(QMessageBox* box, std::function<void(QMessageBox::StandardButton)> answered)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A fixed-size dialog: caption and close button, nothing to minimise or
    // maximise.  The box fixes its size itself before it is mapped.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setWindowModality(Qt::NonModal);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(caption_room(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    open_.emplace_back(box);
    QObject::connect(box, &QDialog::finished, &frame_, [this, box, answered = std::move(answered)] {
        // Closed by its close button or with the frame: the answer is the
        // one Esc gives.
        QAbstractButton* button = box->clickedButton() != nullptr ? box->clickedButton() : box->escapeButton();
        std::erase_if(open_, [box](const QPointer<QMessageBox>& open) { return open == box || !open; });
        answered(box->standardButton(button));
        after_answer_();
    });
    box->show();
    box->raise();
    box->activateWindow();
}

void end_of_run_boxes::close_all()
{
    const auto boxes = open_;
    for (const QPointer<QMessageBox>& box : boxes) {
        if (box) {
            box->close();
        }
    }
}

}  // namespace dialogue_window
