#pragma once
// The boxes the window shows for the worker at the end of a run: the closing
// question and the run-time error report.  They hold the worker, which waits
// for the answer, but never the window: the frame can be closed, its menus
// used and the console scrolled while a box is shown.

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace dialogue_window {

class end_of_run_boxes {
public:
    // The boxes stand over `frame` with its title; after_answer runs once a
    // box has been answered.
    end_of_run_boxes(QWidget& frame, QString title, std::function<void()> after_answer)
        : frame_(frame), title_(std::move(title)), after_answer_(std::move(after_answer))
    {}
    end_of_run_boxes(const end_of_run_boxes&) = delete;
    end_of_run_boxes& operator=(const end_of_run_boxes&) = delete;

    // Window thread.  The closing question, Yes or No (No by default and on
    // Esc); `answered` gets whether it was Yes.
    void ask_closing_question(const QString& question, std::function<void(bool)> answered);
    // Window thread.  The run-time error report with its own caption.
    void show_run_time_error(const QString& caption, const QString& report, std::function<void()> answered);
    // Window thread.  Any box, shown the same way: without blocking the
    // window; `answered` gets the button, or the Esc button when the box is
    // closed otherwise.
    void show(QMessageBox* box, std::function<void(QMessageBox::StandardButton)> answered);
    // Closing answers each box as Esc would, which lets the worker go.
    void close_all();

private:
    QWidget& frame_;
    QString title_;
    std::function<void()> after_answer_;
    std::vector<QPointer<QMessageBox>> open_;
};

}  // namespace dialogue_window
