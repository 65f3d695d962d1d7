#pragma once
// The frame's menu bar: its entries and keys, each wired to a frame command,
// the State entry that offers Pause or Resume, and F1 on a highlighted entry.

#include "console_widgets.hpp"

#include <QString>

#include <map>
#include <utility>

class QAction;
class QEvent;
class QMenu;
class QObject;
class QShortcut;

namespace dialogue_window {

class end_of_run_boxes;
class frame_commands;

class frame_menus {
public:
    // Builds the menus on the frame; the help box of an entry stands over
    // the frame with its title.
    frame_menus(console_widgets widgets, frame_commands& commands, end_of_run_boxes& boxes, QString title);
    frame_menus(const frame_menus&) = delete;
    frame_menus& operator=(const frame_menus&) = delete;

    // The entry with this text (mnemonic included, shortcut label left off).
    QAction* action(const QString& menu, const QString& entry) const;

    // The entries that follow the run: Pause or Resume, and Input while a
    // read waits.
    void show_run_state(bool paused, bool input_waiting);

    // F1 on a highlighted entry is seen by `filter`, which hands its events
    // to help_key_taken.
    void watch_for_help_key(QObject& filter);
    // Whether the event was F1 on a highlighted entry; its help is then on
    // the way.
    bool help_key_taken(QObject* watched, QEvent* event);

private:
    QAction* add_entry(QMenu* menu, const QString& menu_title, const QString& entry);
    QAction* add_command(QMenu* menu, const QString& menu_title, const QString& entry,
                         void (frame_commands::*command)());
    void build_file_and_edit_menus();
    void build_view_and_state_menus();
    void build_window_and_help_menus();
    void show_entry_help();

    console_widgets widgets_;
    frame_commands& commands_;
    end_of_run_boxes& boxes_;
    QString title_;
    QAction* state_action_ = nullptr;
    QAction* input_action_ = nullptr;
    QShortcut* paused_pause_key_ = nullptr;
    std::map<std::pair<QString, QString>, QAction*> actions_;
};

}  // namespace dialogue_window
