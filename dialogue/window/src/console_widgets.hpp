#pragma once
// The frame's widgets that its parts work on: the frame itself, its
// child-window area and the console window with its view.  Qt owns them;
// the frame builds them before any part and outlives every part.

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace dialogue_window {

class ConsoleView;

// The console window's caption.
inline constexpr const char* console_title = "Graphic1";

struct console_widgets {
    QMainWindow& frame;
    QMdiArea& area;
    QMdiSubWindow& child;
    ConsoleView& view;
};

}  // namespace dialogue_window
