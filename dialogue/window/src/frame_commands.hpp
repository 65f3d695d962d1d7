#pragma once
// What the frame's menu entries and keys do: Pause and Resume, text and
// picture selection, Copy and Paste, saving and printing the picture, the
// views of the console window, the status bar, About and Help.

#include "console_widgets.hpp"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QShortcut;

namespace dialogue_window {

class console_drawing;
class console_input;
class run_control;

// What the window's help says of every entry: it has no topics.
QString no_help_text();

// What full screen hides, to be given back when it ends.
struct view_before_full_screen {
    Qt::WindowStates frame_state;
    bool console_maximised;
    bool status_bar_shown;
    Qt::WindowFlags console_flags;
    QFrame::Shape console_frame_shape;
    QFrame::Shape area_frame_shape;
};

class frame_commands {
public:
    // status_changed runs after each change of the run's state, to show it.
    frame_commands(console_widgets widgets, const console_drawing& drawing, console_input& input, run_control& run,
                   QString title, std::function<void()> status_changed);
    frame_commands(const frame_commands&) = delete;
    frame_commands& operator=(const frame_commands&) = delete;

    void exit_program();
    void pause_run();
    void resume_run();
    // The State entry: Pause while running, Resume while paused.
    void pause_or_resume();
    void select_text();
    void select_graphics();
    void select_all();
    void copy_selection();
    void paste_input();
    void clear_paste();
    void save_picture();
    void print_picture();
    void toggle_size_to_fit(bool on);
    void toggle_full_screen();
    void cascade_windows();
    void tile_windows();
    void activate_input();
    void toggle_status_bar(bool shown);
    void show_about();
    void show_help();

private:
    void end_selection();
    void enter_full_screen();
    void leave_full_screen();
    void keep_console_useful();

    console_widgets widgets_;
    const console_drawing& drawing_;
    console_input& input_;
    run_control& run_;
    QString title_;
    std::function<void()> status_changed_;
    bool picture_selection_ = false;
    // Esc leaves full screen too; it is a key only while full screen lasts.
    QShortcut* leave_full_screen_key_ = nullptr;
    std::optional<view_before_full_screen> full_screen_from_;
};

}  // namespace dialogue_window
