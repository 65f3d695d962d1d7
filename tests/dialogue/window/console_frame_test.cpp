// The frame and console window on the offscreen platform, driven by a worker
// thread that calls the console operations as the dialogue does.

#include "frame_fixture.hpp"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace dialogue_window {

using dialogue_grid::cell_position;

namespace {

using namespace frame_testing;

// A screen size and the grid it should give with 8 by 16 pixel cells.
struct screen_case {
    QSize screen;
    int columns;
    int rows;
};

void PrintTo(const screen_case& c, std::ostream* os)
{
    *os << c.screen.width() << "x" << c.screen.height();
}

class grid_size : public ::testing::TestWithParam<screen_case> {};

TEST_P(grid_size, follows_the_screen_and_the_8_by_16_cell)
{
    // The int callback is ignored here, since only the grid size and the picture are checked.
    ConsoleFrame frame("testetau", GetParam().screen, [](int) {});
    EXPECT_EQ(frame.columns(), GetParam().columns);
    EXPECT_EQ(frame.rows(), GetParam().rows);
    EXPECT_EQ(frame.picture().size(), GetParam().screen);
}

// Columns are width / 8 and rows height / 16, rounded down: 1366 by 770 gives 170 by 48. The
// picture still has the full screen size.
INSTANTIATE_TEST_SUITE_P(console_frame, grid_size,
                         ::testing::Values(screen_case{{1024, 768}, 128, 48}, screen_case{{640, 480}, 80, 30},
                                           screen_case{{1366, 770}, 170, 48}));

TEST(console_frame_screen, primary_screen_gives_the_grid)
{
    // Uses whatever size the platform reports for the primary screen, so the expected grid is
    // computed from it.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ConsoleFrame frame("testetau", screen, [](int) {});
    EXPECT_EQ(frame.columns(), screen.width() / 8);
    EXPECT_EQ(frame.rows(), screen.height() / 16);
}

TEST_F(console_frame, window_set_up_paints_steel_blue_with_white_text)
{
    // The worker sets the background before clearing, so clear fills with it. set_background_rgb
    // returns 0, the black that came before.
    auto worker = on_worker([this] {
        auto& console = frame_.console();
        const auto previous = console.set_background_rgb(steel_blue);
        console.clear_console(0);
        console.write_console_text("\xDB\xDB HHHH");
        return previous;
    });
    EXPECT_EQ(finish(worker), 0);
    const QImage picture = frame_.picture();
    EXPECT_EQ(picture.pixelColor(500, 300), QColor(84, 118, 153));      // a cell never written
    EXPECT_EQ(picture.pixelColor(2 * 8 + 4, 8), QColor(84, 118, 153));  // the drawn blank
    // Cells 4 to 7, pixels x 24 to 55 of the first row, hold "HHHH". Every pixel must be white
    // text or background, and more than 20 must be white.
    int white = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 3 * 8; x < 7 * 8; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            EXPECT_TRUE(pixel == QColor(255, 255, 255) || pixel == QColor(84, 118, 153)) << x << "," << y;
            white += pixel == QColor(255, 255, 255);
        }
    }
    EXPECT_GT(white, 20);
}

TEST_F(console_frame, text_drawn_before_the_colour_change_keeps_its_background)
{
    write("a");
    // The background changes between two writes. Cell 1 at pixel x 0 keeps black, and cell 2 at
    // pixel x 8 gets steel blue.
    auto worker = on_worker([this] { return frame_.console().set_background_rgb(steel_blue); });
    EXPECT_EQ(finish(worker), 0);
    write("b");
    const QImage picture = frame_.picture();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(8, 0), QColor(84, 118, 153));
}

TEST_F(console_frame, last_row_scrolls_the_picture)
{
    // 48 line ends on the 48 row grid: only the last one scrolls. Row 1 then holds "row 2", row 47
    // holds "row 48", and row 48 is empty.
    auto worker = on_worker([this] {
        frame_.console().set_background_rgb(steel_blue);
        for (int row = 1; row <= 48; ++row) {
            frame_.console().write_console_text("row " + std::to_string(row) + "\r\n");
        }
        return 0;
    });
    finish(worker);
    EXPECT_EQ(frame_.grid_text({1, 1}, {1, 128}), "row 2\n");
    EXPECT_EQ(frame_.grid_text({47, 1}, {48, 128}), "row 48\n\n");
    EXPECT_EQ(frame_.cursor(), (cell_position{48, 1}));
    // Pixel y 47*16+8 lies in row 48, the row the scroll filled with the current background.
    EXPECT_EQ(frame_.picture().pixelColor(4, 47 * 16 + 8), QColor(84, 118, 153));
}

TEST_F(console_frame, pause_and_resume_change_the_state_field)
{
    ASSERT_NE(status_label(0), nullptr);
    EXPECT_EQ(status_label(0)->text(), "Running");
    // Ctrl+S pauses, and both status field 0 and the State menu entry follow the change.
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::paused);
    EXPECT_EQ(status_label(0)->text(), "Paused");
    EXPECT_EQ(frame_.action("&State", "&Resume")->text(), "&Resume");
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);  // remembered
    // After two Ctrl+S, one Ctrl+Q leaves the run paused, and Escape then resumes it.
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(status_label(0)->text(), "Paused");
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(status_label(0)->text(), "Running");
    EXPECT_EQ(frame_.action("&State", "&Pause")->text(), "&Pause");
}

TEST_F(console_frame, pause_holds_the_worker_before_its_next_drawing)
{
    // The run is paused before the worker starts, so its write blocks and the 50 ms wait times
    // out. Row 1 stays empty until resume_run, after which the write returns its four characters.
    frame_.pause_run();
    auto worker = on_worker([this] { return frame_.console().write_console_text("late"); });
    EXPECT_EQ(worker.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(frame_.grid_text({1, 1}, {1, 128}), "\n");
    frame_.resume_run();
    EXPECT_EQ(finish(worker), 4);
    EXPECT_EQ(frame_.grid_text({1, 1}, {1, 128}), "late\n");
}

TEST_F(console_frame, paused_computation_makes_no_progress_until_resume)
{
    std::atomic<long> steps{0};
    std::atomic<bool> stop{false};
    // The thread calls checkpoint in a loop and counts each pass, so the count shows whether pause
    // holds it.
    std::thread computation([&] {
        while (!stop) {
            frame_.checkpoint();
            ++steps;
        }
    });
    ASSERT_TRUE(spin_until([&] { return steps > 0; }));
    frame_.pause_run();
    // One step may be between its checkpoint and its count when Pause comes.
    ASSERT_TRUE(spin_until([&] {
        // A count that does not change over 5 ms means the thread is held in checkpoint.
        const long before = steps;
        std::this_thread::sleep_for(5ms);
        return steps == before;
    }));
    const long frozen = steps;
    // After 50 ms more the count must still not have moved.
    QTest::qWait(50);
    EXPECT_EQ(steps, frozen);
    frame_.resume_run();
    EXPECT_TRUE(spin_until([&] { return steps > frozen; }));
    // stop is set only after resume, so the thread is not held in checkpoint when it is joined.
    stop = true;
    computation.join();
}

// One entry as read from the menu bar: menu title, entry text and shortcut text, which is empty
// when there is none.
struct menu_entry {
    QString menu;
    QString entry;
    QString shortcut;
};

TEST_F(console_frame, menus_entries_and_shortcuts_in_order)
{
    // Every entry that is not a separator, in menu bar order. The State menu lists &Pause because
    // the run is not paused.
    const std::vector<menu_entry> expected = {
        {"&File", "&Print...", ""},        {"&File", "&Save...", ""},
        {"&File", "E&xit", "Ctrl+C"},      {"&Edit", "Select &Text", ""},
        {"&Edit", "Select &Graphics", ""}, {"&Edit", "Select &All", ""},
        {"&Edit", "&Copy", "Ctrl+Ins"},    {"&Edit", "&Paste", ""},
        {"&View", "&Size To Fit", ""},     {"&View", "&Full Screen", "Alt+Return"},
        {"&State", "&Pause", "Ctrl+S"},    {"&Window", "&Cascade", ""},
        {"&Window", "&Tile", ""},          {"&Window", "&Arrange Icons", ""},
        {"&Window", "&Input", ""},         {"&Window", "C&lear Paste", ""},
        {"&Window", "&Status Bar", ""},    {"&Window", "&1 Graphic1", ""},
        {"&Help", "&Contents", ""},        {"&Help", "Using &Help", ""},
        {"&Help", "&About", ""},
    };
    std::vector<menu_entry> found;
    for (QAction* menu : frame_.menuBar()->actions()) {
        if (menu->menu() == nullptr) {
            continue;  // the maximised child's own buttons
        }
        for (QAction* entry : menu->menu()->actions()) {
            if (!entry->isSeparator()) {
                found.push_back({menu->text(), entry->text(), entry->shortcut().toString()});
            }
        }
    }
    // The counts are checked first, so the loop below indexes both lists within range.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(found[k].menu, expected[k].menu) << k;
        EXPECT_EQ(found[k].entry, expected[k].entry) << k;
        EXPECT_EQ(found[k].shortcut, expected[k].shortcut) << k;
    }
}

TEST_F(console_frame, select_all_and_copy_give_the_written_rows)
{
    // The cp1252 byte 0xE7 must come back as ç, and the trailing blank of " endereço " is dropped.
    write("      *****\r\n      * x *\r\n\r\n endere\xE7o \r\n");
    // Select All marks text, which pauses the run and shows Mark Text in the window title until
    // Escape.
    frame_.action("&Edit", "Select &All")->trigger();
    EXPECT_EQ(frame_.state(), run_state::paused);
    EXPECT_EQ(frame_.console_window()->windowTitle(), "Mark Text - Graphic1");
    QTest::keyClick(view(), Qt::Key_Insert, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 49);  // 48 rows, each ended by a line feed
    EXPECT_EQ(lines[0], "      *****");
    EXPECT_EQ(lines[1], "      * x *");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], QString::fromUtf8(" endereço"));
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(frame_.state(), run_state::running);
    EXPECT_EQ(frame_.console_window()->windowTitle(), "Graphic1");
}

TEST_F(console_frame, typed_keys_are_echoed_at_the_cursor_and_end_the_read)
{
    write("    Entre com o valor de alfa  --> ");
    // start_read leaves a read waiting on the worker. Status field 1 and Window, Input show that
    // it waits.
    auto reader = start_read();
    EXPECT_TRUE(spin_until([&] { return status_label(1)->text() == "Input pending in Graphic1"; }));
    EXPECT_TRUE(frame_.action("&Window", "&Input")->isEnabled());
    QTest::keyClicks(view(), "0.07");
    // Backspace takes off the 7, so the line read is 0.05 and the row shows only what stayed.
    QTest::keyClick(view(), Qt::Key_Backspace);
    QTest::keyClicks(view(), "5");
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(finish(reader), "0.05");
    EXPECT_EQ(frame_.grid_text({1, 1}, {1, 128}), "    Entre com o valor de alfa  --> 0.05\n");
    // Once the read ends, status field 1 clears and Window, Input is disabled again.
    EXPECT_TRUE(spin_until([&] { return status_label(1)->text().isEmpty(); }));
    EXPECT_FALSE(frame_.action("&Window", "&Input")->isEnabled());
}

TEST_F(console_frame, backspace_after_wrap_steps_back_to_the_last_column)
{
    // The 127 dots leave the cursor at column 128. "a" fills that column and wraps, and "b" lands
    // at {2,1}.
    write(std::string(127, '.'));
    auto reader = start_read();
    QTest::keyClicks(view(), "ab");
    EXPECT_EQ(frame_.cursor(), (cell_position{2, 2}));
    QTest::keyClick(view(), Qt::Key_Backspace);
    // The first backspace removes "b". The second steps from {2,1} back to column 128 of row 1 and
    // blanks "a", leaving the dots.
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_EQ(frame_.cursor(), (cell_position{1, 128}));
    EXPECT_EQ(frame_.grid_text({1, 120}, {2, 128}), "........\n\n");
    QTest::keyClick(view(), Qt::Key_Return);
    // The dots were written, not typed, so the line read is empty.
    EXPECT_EQ(finish(reader), "");
}

TEST_F(console_frame, refused_keys_beep)
{
    const int at_start = frame_.beep_count();
    QTest::keyClicks(view(), "12");  // no read waits
    EXPECT_EQ(frame_.beep_count(), at_start + 2);
    auto reader = start_read();
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClicks(view(), "3");  // paused
    EXPECT_EQ(frame_.beep_count(), at_start + 3);
    // Ctrl+Q resumes. € is in cp1252 and goes into the line as byte 0x80, while ω is refused with
    // a beep.
    QTest::keyClick(view(), Qt::Key_Q, Qt::ControlModifier);
    type_text(QString::fromUtf8("€"));  // in the code page
    type_text(QString::fromUtf8("ω"));  // not in the code page
    EXPECT_EQ(frame_.beep_count(), at_start + 4);
    // € plus 127 x's make 128 characters, so the 128th x is refused and beeps once.
    QTest::keyClicks(view(), QString(128, 'x'));
    EXPECT_EQ(frame_.beep_count(), at_start + 5);
    QTest::keyClick(view(), Qt::Key_Return);
    const auto line = finish(reader);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->size(), 128u);
    EXPECT_EQ(line->substr(0, 2), "\x80x");
}

TEST_F(console_frame, tab_echoes_blanks_and_stops_at_126)
{
    auto reader = start_read();
    QTest::keyClicks(view(), "a");
    // "a" followed by a tab: eight blanks put the cursor at column 10.
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_EQ(frame_.cursor(), (cell_position{1, 10}));
    QTest::keyClicks(view(), QString(116, 'y'));
    const int before = frame_.beep_count();
    // At 125 characters the tab adds one blank to reach 126 and beeps as refused.
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_EQ(frame_.beep_count(), before + 1);
    QTest::keyClick(view(), Qt::Key_Return);
    const auto line = finish(reader);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, "a" + std::string(8, ' ') + std::string(116, 'y') + " ");
}

TEST_F(console_frame, control_z_reaches_the_line)
{
    auto reader = start_read();
    // Ctrl+Z goes into the line as the byte 0x1A.
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(finish(reader), "\x1a");
}

TEST_F(console_frame, three_pasted_lines_answer_three_reads)
{
    QGuiApplication::clipboard()->setText("0.05\n10\n3\n");
    write("Q1 --> ");
    auto reader = start_read();
    // The first read takes "0.05" at once. Status field 1 shows Paste input pending while lines
    // remain, and each later read takes the next line and echoes it after its question.
    QTest::keyClick(view(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(finish(reader), "0.05");
    EXPECT_TRUE(spin_until([&] { return status_label(1)->text() == "Paste input pending"; }));
    write("\r\nQ2 --> ");
    auto second = on_worker([this] { return frame_.console().read_console_line(130); });
    EXPECT_EQ(finish(second), "10");
    write("\r\nQ3 --> ");
    auto third = on_worker([this] { return frame_.console().read_console_line(130); });
    EXPECT_EQ(finish(third), "3");
    EXPECT_EQ(frame_.grid_text({1, 1}, {3, 128}), "Q1 --> 0.05\nQ2 --> 10\nQ3 --> 3\n");
    // The status clears once the pasted lines are used up.
    EXPECT_TRUE(spin_until([&] { return status_label(1)->text().isEmpty(); }));
}

TEST_F(console_frame, scrolling_keys_move_only_the_view)
{
    // Shrinking the sub-window makes the view smaller than the picture, so it can scroll. Down and
    // Right each move it one cell, 8 or 16 pixels.
    view()->parentWidget()->resize(400, 300);
    QApplication::processEvents();
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Right);
    EXPECT_EQ(view()->offset(), (view_offset{8, 16}));
    // Writing text does not move the view.
    write("text\r\n");
    EXPECT_EQ(view()->offset(), (view_offset{8, 16}));
    // Ctrl+Home returns the view to the origin.
    QTest::keyClick(view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view()->offset(), (view_offset{0, 0}));
}

// How the box is answered: by clicking a button, or by pressing Enter with NoButton. expected is
// the answer the worker gets.
struct closing_case {
    const char* name;
    QMessageBox::StandardButton click;
    bool press_enter;
    dialogue::closing_answer expected;
};

void PrintTo(const closing_case& c, std::ostream* os)
{
    *os << c.name;
}

class closing_question : public console_frame, public ::testing::WithParamInterface<closing_case> {};

TEST_P(closing_question, box_texts_and_answer)
{
    box_seen seen;
    // The box takes the frame's caption, shows a warning icon and has No as its default, so Enter
    // answers no. The run state stays Running.
    answer_box_when_shown(seen, GetParam().click, GetParam().press_enter);
    auto worker = on_worker(
        [this] { return frame_.console().ask_closing_question("Program Terminated with exit code 0\nExit Window?"); });
    EXPECT_EQ(finish(worker), GetParam().expected);
    EXPECT_EQ(seen.caption, "testetau");
    EXPECT_EQ(seen.text, "Program Terminated with exit code 0\nExit Window?");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.default_button, QMessageBox::No);
    EXPECT_EQ(frame_.state_text(), "Running");
}

INSTANTIATE_TEST_SUITE_P(
    console_frame, closing_question,
    ::testing::Values(closing_case{"yes", QMessageBox::Yes, false, dialogue::closing_answer::yes},
                      closing_case{"no", QMessageBox::No, false, dialogue::closing_answer::no},
                      closing_case{"enter_is_no", QMessageBox::NoButton, true, dialogue::closing_answer::no}),
    [](const ::testing::TestParamInfo<closing_case>& info) { return std::string(info.param.name); });

TEST_F(console_frame, run_time_error_box)
{
    box_seen seen;
    answer_box_when_shown(seen, QMessageBox::Ok);
    // The caption is the first argument, and the text is the second with "\r\n" turned into "\n".
    auto worker = on_worker([this] {
        frame_.console().show_run_time_error("run-time error ",
                                             "M6103: MATH\r\n- floating-point error: divide by zero");
        return true;
    });
    EXPECT_TRUE(finish(worker));
    EXPECT_EQ(seen.caption, "run-time error ");
    EXPECT_EQ(seen.text, "M6103: MATH\n- floating-point error: divide by zero");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // The box holds the run, which waits for OK, but not the window: the
    // frame must stay closable while it is shown.
    EXPECT_EQ(seen.modality, Qt::NonModal);
}

TEST_F(console_frame, yes_closes_the_window_without_ending_the_process_itself)
{
    // close_window hides the frame, but the fixture's list of exit codes stays empty: this call
    // does not end the process.
    frame_.console().close_window(0);
    EXPECT_TRUE(spin_until([this] { return !frame_.isVisible(); }));
    EXPECT_TRUE(exit_codes_.empty());
}

struct close_case {
    const char* name;
    int exit_code_on_close;
    int expected;
};

void PrintTo(const close_case& c, std::ostream* os)
{
    *os << c.name;
}

class closing_by_the_user : public console_frame, public ::testing::WithParamInterface<close_case> {};

TEST_P(closing_by_the_user, ends_the_process_with_the_close_code_also_during_a_read)
{
    // The close code is 0 unless set, so set_exit_code_on_close is called only for a nonzero one.
    if (GetParam().exit_code_on_close != 0) {
        frame_.console().set_exit_code_on_close(GetParam().exit_code_on_close);
    }
    auto reader = start_read();
    // Ctrl+C is File, Exit. It closes the frame while the read waits and ends the process once,
    // with the close code.
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(exit_codes_, std::vector<int>{GetParam().expected});
    EXPECT_FALSE(frame_.isVisible());
    EXPECT_EQ(finish(reader), std::nullopt);  // the read is let go, not left hanging
}

INSTANTIATE_TEST_SUITE_P(console_frame, closing_by_the_user,
                         ::testing::Values(close_case{"before_any_error", 0, 0},
                                           close_case{"after_a_run_time_error", 1, 1}),
                         [](const ::testing::TestParamInfo<close_case>& info) { return std::string(info.param.name); });

// The read the close lets go fails on the worker thread, which reports the
// failure as the dialogue does, setting exit code 1 on close: the close came
// first, and the process ends with the code it had then, every time.
TEST_F(console_frame, a_failure_after_the_close_does_not_change_its_exit_code)
{
    auto reader = on_worker([this] {
        std::optional<std::string> line = frame_.console().read_console_line(130);
        if (!line) {
            frame_.console().set_exit_code_on_close(1);
        }
        return line;
    });
    // Waits until the read really waits, so the close arrives during it.
    ASSERT_TRUE(spin_until([this] { return frame_.input_waiting(); }));
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(finish(reader), std::nullopt);
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
}

TEST_F(console_frame, set_window_state_requests)
{
    auto worker = on_worker([this] {
        auto& console = frame_.console();
        return std::vector<int>{console.set_window_state(dialogue::frame_unit, {2, 0, 0, 0, 0}),
                                console.set_window_state(0, {2, 0, 0, 0, 0}),
                                console.set_window_state(0, {5, 0, 0, 0, 0}),
                                console.set_window_state(6, {2, 0, 0, 0, 0})};
    });
    // These are the answers terminal_window gives: 0 for frame_unit and for unit 0 with 2, and -1
    // for the value 5 and for unit 6.
    EXPECT_EQ(finish(worker), (std::vector<int>{0, 0, -1, -1}));
    // An accepted request leaves the console window maximised.
    EXPECT_TRUE(spin_until([this] { return frame_.console_window()->isMaximized(); }));
}

TEST_F(console_frame, console_window_cannot_be_closed_alone)
{
    // Closing the console sub-window alone is ignored: it stays shown and no exit code is sent.
    frame_.console_window()->close();
    QApplication::processEvents();
    EXPECT_TRUE(frame_.console_window()->isVisible());
    EXPECT_TRUE(exit_codes_.empty());
}

}  // namespace
}  // namespace dialogue_window
