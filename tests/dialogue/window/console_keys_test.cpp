// Keys as the desktop hands them to the console window: which of them add a
// character to the typed line and which only command the window.

#include "frame_fixture.hpp"

#include <QMenu>
#include <QMenuBar>

#include <ostream>

namespace dialogue_window {

using dialogue_grid::cell_position;

namespace {

using namespace frame_testing;

// A key press as the X11 desktop delivers it: some keys without a character
// of their own still come with a text (Delete brings the byte 0x7F).
struct key_case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Sent with the key as Latin-1, so a key may carry text yet be expected to add nothing, as
    // Delete does with 0x7F.
    const char* text;
    const char* added;  // what the key adds to the typed line
};

// gtest prints a parameter through this PrintTo, so failures and test listings show the case name
// rather than raw bytes.
void PrintTo(const key_case& c, std::ostream* os)
{
    *os << c.name;
}

class typed_key : public console_frame, public ::testing::WithParamInterface<key_case> {
protected:
    void press()
    {
        // Press and release both carry the case's own text and modifiers, as a desktop key
        // delivers them.
        QTest::sendKeyEvent(QTest::Press, view(), GetParam().key, QString::fromLatin1(GetParam().text),
                            GetParam().modifiers);
        QTest::sendKeyEvent(QTest::Release, view(), GetParam().key, QString::fromLatin1(GetParam().text),
                            GetParam().modifiers);
    }
};

TEST_P(typed_key, adds_only_a_character_of_its_own)
{
    auto reader = start_read();
    QTest::keyClicks(view(), "5");
    // Beeps are counted after the "5", so only the pressed key and what follows it are compared.
    const int beeps = frame_.beep_count();
    press();
    QTest::keyClicks(view(), "6");
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(finish(reader), "5" + std::string(GetParam().added) + "6");
    EXPECT_EQ(frame_.beep_count(), beeps);
    // The first row, columns 1 to 128, shows exactly the echo: a key that adds nothing leaves no
    // gap and no mark.
    EXPECT_EQ(frame_.grid_text({1, 1}, {1, 128}), "5" + std::string(GetParam().added) + "6\n");
}

TEST_P(typed_key, without_a_waiting_read_beeps_only_for_a_character)
{
    const int beeps = frame_.beep_count();
    press();
    // With no read waiting, only a key that adds a character beeps, and only once; the cursor
    // staying at row 1, column 1 shows nothing was echoed.
    EXPECT_EQ(frame_.beep_count(), beeps + (std::string_view(GetParam().added).empty() ? 0 : 1));
    EXPECT_EQ(frame_.cursor(), (cell_position{1, 1}));
}

// Delete in every form brings 0x7F and Alt with a letter brings its letter, yet all of them add
// nothing; only the keypad digit and the shifted letter add their characters.
INSTANTIATE_TEST_SUITE_P(console_frame, typed_key,
                         ::testing::Values(key_case{"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", ""},
                                           key_case{"shift_delete", Qt::Key_Delete, Qt::ShiftModifier, "\x7f", ""},
                                           key_case{"keypad_delete", Qt::Key_Delete, Qt::KeypadModifier, "\x7f", ""},
                                           key_case{"bare_control", Qt::Key_Control, Qt::ControlModifier, "", ""},
                                           key_case{"bare_alt", Qt::Key_Alt, Qt::AltModifier, "", ""},
                                           key_case{"alt_with_a_letter", Qt::Key_Z, Qt::AltModifier, "z", ""},
                                           key_case{"insert", Qt::Key_Insert, Qt::NoModifier, "", ""},
                                           key_case{"keypad_digit", Qt::Key_4, Qt::KeypadModifier, "4", "4"},
                                           key_case{"shifted_letter", Qt::Key_E, Qt::ShiftModifier, "E", "E"}),
                         [](const ::testing::TestParamInfo<key_case>& info) { return std::string(info.param.name); });

// Where the keyboard focus is when Pause and Resume keys come.
enum class focus_place { console, menu_bar_after_state_menu, menu_bar_after_alt, frame };

struct focus_case {
    const char* name;
    focus_place place;
};

void PrintTo(const focus_case& c, std::ostream* os)
{
    *os << c.name;
}

// Ctrl+S and Ctrl+Q are sent to wherever the focus has been moved, to check that they reach the
// frame's run state from there.
class run_keys : public console_frame, public ::testing::WithParamInterface<focus_case> {
protected:
    // Sends the key to whichever widget has the focus, as the desktop does.
    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        // Falls back to the frame when no widget has the focus.
        QTest::keyClick(target != nullptr ? target : static_cast<QWidget*>(&frame_), code, modifiers);
    }
    void move_focus()
    {
        switch (GetParam().place) {
        case focus_place::console:
            break;
        case focus_place::menu_bar_after_state_menu:
            // Alt+S opens the state menu, whose popup comes up through the event loop; Escape
            // closes it, leaving the focus in the menu bar.
            key(Qt::Key_S, Qt::AltModifier);
            ASSERT_TRUE(spin_until([] { return QApplication::activePopupWidget() != nullptr; }));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            ASSERT_TRUE(spin_until([] { return QApplication::activePopupWidget() == nullptr; }));
            break;
        case focus_place::menu_bar_after_alt:
            // A lone Alt press and release, for the case where the focus sits in the menu bar
            // after it.
            QTest::keyPress(view(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(view(), Qt::Key_Alt, Qt::NoModifier);
            break;
        case focus_place::frame:
            frame_.setFocus();
            break;
        }
    }
};

TEST_P(run_keys, second_pause_is_remembered_wherever_the_focus_is)
{
    view()->setFocus();
    // Ctrl+S pauses, and a second Ctrl+S after the focus has moved still counts, so the first
    // Ctrl+Q leaves the frame paused and only the second resumes it.
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(frame_.state(), run_state::paused);
    move_focus();
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::paused) << "the second Pause was forgotten";
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::running);
    EXPECT_EQ(frame_.state_text(), "Running");
}

TEST_P(run_keys, resume_while_running_changes_nothing_wherever_the_focus_is)
{
    move_focus();
    // Ctrl+Q while running is not kept, so after one Ctrl+S a single Ctrl+Q resumes.
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::running);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::paused);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(frame_.state(), run_state::running);
}

INSTANTIATE_TEST_SUITE_P(console_frame, run_keys,
                         ::testing::Values(focus_case{"console", focus_place::console},
                                           focus_case{"menu_bar_after_state_menu",
                                                      focus_place::menu_bar_after_state_menu},
                                           focus_case{"menu_bar_after_alt", focus_place::menu_bar_after_alt},
                                           focus_case{"frame", focus_place::frame}),
                         [](const ::testing::TestParamInfo<focus_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialogue_window
