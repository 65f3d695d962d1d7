#pragma once
// The frame and its console window on the offscreen platform, with a worker
// thread that calls the console operations as the dialogue does, and a
// watcher that answers the boxes the window shows.

#include "dialogue_window/ConsoleFrame.hpp"
#include "dialogue_window/ConsoleView.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialogue_window::frame_testing {

using namespace std::chrono_literals;

inline constexpr std::uint32_t steel_blue = 0x997654;

template <class Predicate>
bool spin_until(Predicate predicate)
{
    return QTest::qWaitFor(predicate, 10000);
}

// Runs a worker call on its own thread while the test keeps the window
// thread's events going.
template <class Function>
auto on_worker(Function function)
{
    return std::async(std::launch::async, std::move(function));
}

template <class Result>
Result finish(std::future<Result>& worker)
{
    EXPECT_TRUE(spin_until([&] { return worker.wait_for(0s) == std::future_status::ready; }));
    return worker.get();
}

class console_frame : public ::testing::Test {
protected:
    console_frame() : frame_("testetau", QSize(1024, 768), [this](int exit_code) { exit_codes_.push_back(exit_code); })
    {
        frame_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame_));
        frame_.activateWindow();
        frame_.console_view()->setFocus();
    }
    ~console_frame() override { QApplication::processEvents(); }

    QLabel* status_label(int index) const { return frame_.statusBar()->findChildren<QLabel*>().value(index); }
    void write(std::string_view text)
    {
        auto worker = on_worker([this, text] { return frame_.console().write_console_text(text); });
        finish(worker);
        QApplication::processEvents();
    }
    std::future<std::optional<std::string>> start_read()
    {
        auto reader = on_worker([this] { return frame_.console().read_console_line(130); });
        EXPECT_TRUE(spin_until([this] { return frame_.input_waiting(); }));
        return reader;
    }
    ConsoleView* view() const { return frame_.console_view(); }
    // A key that carries a character but no key code of its own.
    void type_text(const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(view(), &press);
    }

    std::vector<int> exit_codes_;
    ConsoleFrame frame_;
};

// The message box on screen, if any.
inline QMessageBox* shown_box()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// What a box showed, noted when it appeared.
struct box_seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    Qt::WindowFlags flags;
    QSize size;
    QSize minimum_size;
    QSize maximum_size;
};

// Once a box appears, notes it and hands it to `act` (which answers it or
// leaves it open).
inline void when_box_shown(box_seen& seen, std::function<void(QMessageBox&)> act)
{
    auto* watcher = new QTimer(qApp);
    QObject::connect(watcher, &QTimer::timeout, watcher, [watcher, &seen, act] {
        QMessageBox* box = shown_box();
        if (box == nullptr) {
            return;
        }
        watcher->stop();
        watcher->deleteLater();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modality = box->windowModality();
        seen.default_button = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.flags = box->windowFlags();
        seen.size = box->size();
        seen.minimum_size = box->minimumSize();
        seen.maximum_size = box->maximumSize();
        act(*box);
    });
    watcher->start(10);
}

// Notes the box and answers it with a button, or with Enter.
inline void answer_box_when_shown(box_seen& seen, QMessageBox::StandardButton answer, bool press_enter = false)
{
    when_box_shown(seen, [answer, press_enter](QMessageBox& box) {
        if (press_enter) {
            QTest::keyClick(&box, Qt::Key_Return);
        } else {
            box.button(answer)->click();
        }
    });
}

}  // namespace dialogue_window::frame_testing
