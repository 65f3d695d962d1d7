#pragma once
// What tells this program apart on the desktop: its icon, built into the
// window library as a resource so it shows also when the program runs from a
// build folder, and the version notice of the About box.

#include <QIcon>
#include <QString>
#include <QWidget>

namespace dialogue_window {

// The program's icon (a white tau on the console's steel blue), drawn at the
// sizes the window system asks for most.  Needs a QGuiApplication.
QIcon program_icon();

// Gives the application, the frame and its console window the program's icon,
// so that the console window's system menu shows it instead of the toolkit's
// logo, and names the desktop entry the desktop shows for the window.
void use_program_icon(QWidget& frame);

// The About box's text: the frame title with the program's version.
QString about_text(const QString& title);

}  // namespace dialogue_window
