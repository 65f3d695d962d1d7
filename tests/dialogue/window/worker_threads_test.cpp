// The whole dialogue on its worker thread against the frame on the offscreen
// platform, as the program runs it: answers pasted while a read waits, Pause,
// Resume and Exit while the critical value is searched, the boxes answered.
// Built with ThreadSanitizer these runs also show whether the worker and the
// window thread share anything without a lock.

#include "dialogue/critical_tau.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue_window/ConsoleFrame.hpp"
#include "dialogue_window/ConsoleView.hpp"
#include "frame_fixture.hpp"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dialogue_window {
namespace {

using namespace std::chrono_literals;

template <class Predicate>
bool spin_until(Predicate predicate)
{
    return QTest::qWaitFor(predicate, 20000);
}

// The search's checkpoint in these tests: it counts the points, holds the
// first one until the test has acted (so that the test acts while the search
// runs, whatever the machine's speed), and then holds a paused run as the
// program's own checkpoint does.
struct search_gate {
    std::atomic<ConsoleFrame*> frame{nullptr};
    std::atomic<long> points{0};
    std::mutex lock;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;
};
search_gate gate;

void gated_checkpoint()
{
    if (gate.points++ == 0) {
        std::unique_lock hold(gate.lock);
        gate.reached = true;
        gate.changed.notify_all();
        gate.changed.wait(hold, [] { return gate.released; });
    }
    if (ConsoleFrame* frame = gate.frame.load()) {
        frame->checkpoint();
    }
}

class dialogue_on_its_worker : public ::testing::Test {
protected:
    dialogue_on_its_worker()
        : frame_("testetau", QSize(1024, 768), [this](int exit_code) { closed_with_.push_back(exit_code); })
    {
        frame_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame_));
        frame_.console_view()->setFocus();
        {
            std::scoped_lock hold(gate.lock);
            gate.reached = false;
            gate.released = false;
        }
        gate.points = 0;
        gate.frame = &frame_;
        dialogue::set_search_checkpoint(&gated_checkpoint);
    }

    ~dialogue_on_its_worker() override
    {
        // A test that failed half-way must not leave the worker held: let the
        // search go, resume, and answer whatever box it still shows.
        release_search();
        frame_.resume_run();
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [] {
            answer_box(QMessageBox::Yes);
            answer_box(QMessageBox::Ok);
        });
        watcher.start(10);
        const bool ended = spin_until([this] { return worker_done_.load(); });
        if (ended) {
            worker_.join();
        } else if (worker_.joinable()) {
            worker_.detach();
        }
        dialogue::set_search_checkpoint(nullptr);
        gate.frame = nullptr;
    }

    // Starts the dialogue and pastes the answers at its first question.
    void start(const QString& answers)
    {
        QGuiApplication::clipboard()->setText(answers);
        worker_ = std::thread([this] {
            exit_code_ = dialogue::run_dialogue(frame_.console());
            worker_done_ = true;
        });
        ASSERT_TRUE(spin_until([this] { return frame_.input_waiting(); }));
        frame_.paste_input();
    }

    bool search_reached()
    {
        return spin_until([] {
            std::scoped_lock hold(gate.lock);
            return gate.reached;
        });
    }

    static void release_search()
    {
        std::scoped_lock hold(gate.lock);
        gate.released = true;
        gate.changed.notify_all();
    }

    // Clicks the button of the box shown now; its text, or an empty text
    // when no box with that button is shown.
    static QString answer_box(QMessageBox::StandardButton button)
    {
        QMessageBox* box = frame_testing::shown_box();
        if (box == nullptr || box->button(button) == nullptr) {
            return {};
        }
        const QString text = box->text();
        box->button(button)->click();
        return text;
    }

    // Waits for the box with that button and answers it, watched by a timer
    // that fires in the window's event loop.
    static QString wait_and_answer_box(QMessageBox::StandardButton button)
    {
        QString text;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (text.isEmpty()) {
                text = answer_box(button);
            }
        });
        watcher.start(10);
        EXPECT_TRUE(spin_until([&] { return !text.isEmpty(); }));
        return text;
    }

    bool finished()
    {
        return spin_until([this] { return worker_done_.load(); });
    }

    QString shown_text() const
    {
        return QString::fromStdString(frame_.grid_text({1, 1}, {frame_.rows(), frame_.columns()}));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(frame_.console_view(), key, modifiers);
    }

    std::vector<int> closed_with_;
    ConsoleFrame frame_;
    std::thread worker_;
    std::atomic<bool> worker_done_{false};
    std::atomic<int> exit_code_{-1};
};

TEST_F(dialogue_on_its_worker, pause_holds_the_search_and_resume_lets_it_finish)
{
    // Two million degrees of freedom: each point's series is long enough to
    // pass the checkpoint many times, before the pause and after the resume.
    start("0.01\n50\n2000001\n");
    ASSERT_TRUE(search_reached());
    key(Qt::Key_S);  // Ctrl+S: Pause
    EXPECT_EQ(frame_.state(), run_state::paused);
    release_search();
    // The worker stops at its next checkpoint and makes no progress there.
    QTest::qWait(100);
    const long held_at = gate.points;
    QTest::qWait(100);
    EXPECT_EQ(gate.points, held_at);
    EXPECT_FALSE(shown_text().contains("valor de critico"));

    key(Qt::Key_Q);  // Ctrl+Q: Resume
    EXPECT_EQ(frame_.state(), run_state::running);
    EXPECT_TRUE(wait_and_answer_box(QMessageBox::Yes).startsWith("Program Terminated with exit code 0"));
    ASSERT_TRUE(finished());
    EXPECT_GT(gate.points, held_at);
    EXPECT_EQ(exit_code_, 0);
    EXPECT_TRUE(shown_text().contains("   Entre com o grau de liberdade  --> 2000001\n"));
    EXPECT_TRUE(shown_text().contains("valor de critico de tau"));
    EXPECT_TRUE(closed_with_.empty());  // Yes closes the window; the program ends itself
}

TEST_F(dialogue_on_its_worker, exit_during_the_search_ends_the_program_at_once)
{
    start("0.01\n50\n30\n");
    ASSERT_TRUE(search_reached());
    key(Qt::Key_C);  // Ctrl+C: Exit
    EXPECT_EQ(closed_with_, std::vector<int>{0});
    EXPECT_FALSE(frame_.isVisible());
    // The program would end here; the test lets the worker run out instead.
    release_search();
    wait_and_answer_box(QMessageBox::Yes);
    ASSERT_TRUE(finished());
    EXPECT_EQ(closed_with_, std::vector<int>{0});
}

TEST_F(dialogue_on_its_worker, pause_and_resume_while_a_read_waits_then_paste_answers_it)
{
    release_search();  // nothing to do while this search runs
    QGuiApplication::clipboard()->setText("0.05\n10\n5\n");
    worker_ = std::thread([this] {
        exit_code_ = dialogue::run_dialogue(frame_.console());
        worker_done_ = true;
    });
    ASSERT_TRUE(spin_until([this] { return frame_.input_waiting(); }));
    key(Qt::Key_S);
    EXPECT_EQ(frame_.state(), run_state::paused);
    key(Qt::Key_Q);
    EXPECT_EQ(frame_.state(), run_state::running);
    frame_.paste_input();
    EXPECT_TRUE(wait_and_answer_box(QMessageBox::Yes).startsWith("Program Terminated with exit code 0"));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(shown_text().contains("valor de critico de tau  2.10 para  10 observacoes,"));
}

// A pasted character the console cannot hold stands in the answer as a
// character that is no part of a number: the answer fails, it is not changed.
TEST_F(dialogue_on_its_worker, a_pasted_character_the_console_cannot_hold_fails_the_answer)
{
    start(QString::fromUtf8("0.0\U0001F600"
                            "5\n10\n5\n"));
    EXPECT_TRUE(wait_and_answer_box(QMessageBox::Ok).startsWith("F6103: READ(CON) - "));
    EXPECT_TRUE(wait_and_answer_box(QMessageBox::Yes).startsWith("Program Terminated with exit code 1"));
    ASSERT_TRUE(finished());
    EXPECT_EQ(exit_code_, 1);
    EXPECT_TRUE(shown_text().contains("   Entre com o valor de alfa  --> 0.0?5\n"));
    EXPECT_EQ(gate.points, 0);
}

}  // namespace
}  // namespace dialogue_window
