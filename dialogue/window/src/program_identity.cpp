#include "dialogue_window/program_identity.hpp"

#include "project_version/project_version.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

// The icon's resource sits in a static library, where nothing would keep it
// unless it is named; the macro cannot stand inside a namespace.
static void load_program_icon_resource()
{
    Q_INIT_RESOURCE(program_icon);
}

namespace dialogue_window {

namespace {

// Drawn from the one SVG source at each size instead of leaving the scaling to
// the icon engine: the program then needs no image plugin at run time.
// 16 to 32 pixels serve title bars and menus, 48 to 256 docks and switchers.
constexpr std::array icon_sizes{16, 22, 24, 32, 48, 64, 128, 256};

QPixmap draw_icon(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon program_icon()
{
    load_program_icon_resource();
    QSvgRenderer renderer(QStringLiteral(":/testetau/testetau.svg"));
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int size : icon_sizes) {
        icon.addPixmap(draw_icon(renderer, size));
    }
    return icon;
}

void use_program_icon(QWidget& frame)
{
    const QIcon icon = program_icon();
    QApplication::setWindowIcon(icon);
    // Docks and task switchers match the window to its desktop entry by this
    // name, and show the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESTETAU_APP_ID));
    // The console window has no icon of its own: its system menu shows the
    // frame's, and follows it when it changes.
    frame.setWindowIcon(icon);
}

QString about_text(const QString& title)
{
    return title + QStringLiteral(" ") + QString::fromLatin1(project_version::version) +
           QStringLiteral("\nConsole window for the dialogue of the program.");
}

}  // namespace dialogue_window
