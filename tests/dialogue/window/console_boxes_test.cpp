// The boxes the worker shows at the end of a run: the closing question and
// the run-time error box.  They hold the worker until answered, never the
// window: closing the frame works while they are shown.

#include "frame_fixture.hpp"

#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <ostream>

namespace dialogue_window {
namespace {

using namespace frame_testing;

enum class box_kind { closing_question, run_time_error };

// The shortest report the program shows (alfa 2): its box is narrower than
// most captions need.
const char* const short_error_report = "M6201: MATH\r\n- pow: DOMAIN error";

// Shows the box on a worker thread as the dialogue does; the future ends
// when the box has been answered.
std::future<bool> show_box(ConsoleFrame& frame, box_kind kind)
{
    return on_worker([&frame, kind] {
        if (kind == box_kind::closing_question) {
            return frame.console().ask_closing_question("Program Terminated with exit code 0\nExit Window?") ==
                   dialogue::closing_answer::yes;
        }
        // The dialogue marks the run as failed before it shows the report.
        frame.console().set_exit_code_on_close(1);
        frame.console().show_run_time_error("run-time error ", short_error_report);
        return true;
    });
}

// Clicks File, then Exit, with the mouse.
void click_file_exit(ConsoleFrame& frame)
{
    QMenuBar* bar = frame.menuBar();
    QAction* file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    if (!spin_until([menu] { return menu->isVisible(); })) {
        return;  // the click did not reach the menu bar
    }
    QAction* exit = frame.action("&File", "E&xit");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
}

enum class closing_way { close_box, file_exit };

struct closing_case {
    const char* name;
    box_kind box;
    closing_way way;
    int expected_exit_code;
};

void PrintTo(const closing_case& c, std::ostream* os)
{
    *os << c.name;
}

class closing_while_a_box_is_shown : public console_frame, public ::testing::WithParamInterface<closing_case> {};

TEST_P(closing_while_a_box_is_shown, ends_the_process_with_the_close_code)
{
    box_seen seen;
    QWindow* blocking = nullptr;
    bool box_left_open = false;
    when_box_shown(seen, [&](QMessageBox&) {
        // Nothing may block the frame: the desktop drops its close requests
        // while a modal window is up.
        blocking = QGuiApplication::modalWindow();
        if (GetParam().way == closing_way::close_box) {
            frame_.windowHandle()->close();
        } else {
            click_file_exit(frame_);
        }
        // The box goes with the frame and lets the worker go; one left open
        // is closed here so that a failure does not leave the worker waiting.
        if (!spin_until([] { return shown_box() == nullptr; })) {
            box_left_open = true;
            shown_box()->done(0);
        }
    });
    auto worker = show_box(frame_, GetParam().box);
    finish(worker);
    EXPECT_EQ(blocking, nullptr);
    EXPECT_EQ(exit_codes_, std::vector<int>{GetParam().expected_exit_code});
    EXPECT_FALSE(box_left_open);
}

INSTANTIATE_TEST_SUITE_P(
    console_frame, closing_while_a_box_is_shown,
    ::testing::Values(closing_case{"closing_question_close_box", box_kind::closing_question, closing_way::close_box, 0},
                      closing_case{"closing_question_file_exit", box_kind::closing_question, closing_way::file_exit, 0},
                      closing_case{"error_box_close_box", box_kind::run_time_error, closing_way::close_box, 1},
                      closing_case{"error_box_file_exit", box_kind::run_time_error, closing_way::file_exit, 1}),
    [](const ::testing::TestParamInfo<closing_case>& info) { return std::string(info.param.name); });

struct box_case {
    const char* name;
    box_kind box;
    QMessageBox::StandardButton answer;
};

void PrintTo(const box_case& c, std::ostream* os)
{
    *os << c.name;
}

class end_of_run_box : public console_frame, public ::testing::WithParamInterface<box_case> {};

TEST_P(end_of_run_box, is_a_fixed_size_dialog_wide_enough_for_its_caption)
{
    box_seen seen;
    answer_box_when_shown(seen, GetParam().answer);
    auto worker = show_box(frame_, GetParam().box);
    finish(worker);
    EXPECT_EQ(seen.minimum_size, seen.maximum_size) << "the box can be resized";
    EXPECT_EQ(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), Qt::WindowFlags());
    EXPECT_TRUE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    // The caption as a window manager draws it, bold, beside the window's
    // icon and three buttons: with the gaps between them these take about
    // six times the height of the title bar.
    QFont title_font = QApplication::font();
    title_font.setBold(true);
    const QFontMetrics title(title_font);
    const int title_bar = title.height() + 4;
    EXPECT_GE(seen.size.width(), title.horizontalAdvance(seen.caption) + 6 * title_bar);
}

TEST_P(end_of_run_box, gives_the_keyboard_back_to_the_console_when_answered)
{
    box_seen seen;
    answer_box_when_shown(seen, GetParam().answer);
    auto worker = show_box(frame_, GetParam().box);
    finish(worker);
    EXPECT_TRUE(spin_until([this] { return QApplication::focusWidget() == view(); }));
    EXPECT_EQ(QApplication::activeWindow(), &frame_);
}

INSTANTIATE_TEST_SUITE_P(console_frame, end_of_run_box,
                         ::testing::Values(box_case{"closing_question", box_kind::closing_question, QMessageBox::No},
                                           box_case{"run_time_error", box_kind::run_time_error, QMessageBox::Ok}),
                         [](const ::testing::TestParamInfo<box_case>& info) { return std::string(info.param.name); });

struct help_case {
    const char* name;
    const char* menu;
    const char* entry;
};

void PrintTo(const help_case& c, std::ostream* os)
{
    *os << c.name;
}

class menu_entry_help : public console_frame, public ::testing::WithParamInterface<help_case> {};

TEST_P(menu_entry_help, f1_on_a_highlighted_entry_tells_that_there_is_none)
{
    QMenu* menu = nullptr;
    for (QAction* title : frame_.menuBar()->actions()) {
        if (title->text() == GetParam().menu) {
            menu = title->menu();
        }
    }
    ASSERT_NE(menu, nullptr);
    frame_.menuBar()->setActiveAction(menu->menuAction());
    ASSERT_TRUE(spin_until([menu] { return menu->isVisible(); }));
    menu->setActiveAction(frame_.action(GetParam().menu, GetParam().entry));
    QTest::keyClick(menu, Qt::Key_F1);
    ASSERT_TRUE(spin_until([] { return shown_box() != nullptr; }));
    QMessageBox* box = shown_box();
    EXPECT_EQ(box->text(), "Help not available for menu item");
    EXPECT_EQ(box->windowTitle(), "testetau");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stays open under the box";
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(spin_until([this] { return QApplication::focusWidget() == view(); }));
}

INSTANTIATE_TEST_SUITE_P(console_frame, menu_entry_help,
                         ::testing::Values(help_case{"file_save", "&File", "&Save..."},
                                           help_case{"state_pause", "&State", "&Pause"},
                                           help_case{"window_tile", "&Window", "&Tile"}),
                         [](const ::testing::TestParamInfo<help_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialogue_window
