// What marks the program on the desktop: its own icon, built into the window
// library and shown on the frame and on the console window's system menu in
// place of the toolkit's logo; and the version in the About box.

#include "dialogue_window/ConsoleFrame.hpp"
#include "dialogue_window/program_identity.hpp"
#include "project_version/project_version.hpp"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace dialogue_window {
namespace {

// The console window's background, as the icon paints it behind the tau.
const QColor steel_blue(84, 118, 153);

QImage picture_of(const QIcon& icon, int size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage toolkit_logo(const QWidget& widget, int size)
{
    return picture_of(widget.style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, &widget), size);
}

int pixels_of_colour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return count;
}

TEST(program_icon, draws_a_white_tau_on_steel_blue_from_the_built_in_resource)
{
    const QIcon icon = program_icon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 48, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    const QImage picture = picture_of(icon, 256);
    ASSERT_EQ(picture.size(), QSize(256, 256));
    // Left of the tau's bar and below its hook: background only.
    EXPECT_EQ(picture.pixelColor(30, 140).rgb(), steel_blue.rgb());
    // On the stem and on the bar.
    EXPECT_EQ(picture.pixelColor(133, 120).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(picture.pixelColor(180, 70).rgb(), QColor(Qt::white).rgb());
    // The corner outside the rounded square stays transparent.
    EXPECT_EQ(picture.pixelColor(2, 2).alpha(), 0);
}

TEST(program_icon, replaces_the_toolkit_logo_on_the_frame_and_the_console_window)
{
    ConsoleFrame frame(QStringLiteral("testetau"), QSize(1024, 768), [](int) {});
    use_program_icon(frame);

    const QIcon frame_icon = frame.windowIcon();
    ASSERT_FALSE(frame_icon.isNull());
    EXPECT_NE(picture_of(frame_icon, 16), toolkit_logo(frame, 16));
    EXPECT_EQ(picture_of(frame_icon, 48), picture_of(program_icon(), 48));
    EXPECT_EQ(picture_of(QApplication::windowIcon(), 48), picture_of(program_icon(), 48));

    QMdiSubWindow* console = frame.console_window();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->windowIcon().isNull());
    EXPECT_NE(picture_of(console->windowIcon(), 16), toolkit_logo(*console, 16));
    EXPECT_EQ(picture_of(console->windowIcon(), 16), picture_of(program_icon(), 16));
}

// Maximised, the console window hands its system-menu button to the frame's
// menu bar; the button must show the tau, not the toolkit's logo.
TEST(program_icon, shows_on_the_system_menu_button_of_the_maximised_console_window)
{
    ConsoleFrame frame(QStringLiteral("testetau"), QSize(1024, 768), [](int) {});
    use_program_icon(frame);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.console_window()->showMaximized();
    QApplication::processEvents();

    QWidget* button = frame.menuBar()->cornerWidget(Qt::TopLeftCorner);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->isVisible(); }, 5000));
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(pixels_of_colour(shown, steel_blue), 20);
    EXPECT_EQ(pixels_of_colour(toolkit_logo(*frame.console_window(), 16), steel_blue), 0);
}

TEST(about_box, is_captioned_with_the_frame_title_and_shows_the_version)
{
    ConsoleFrame frame(QStringLiteral("testetau"), QSize(1024, 768), [](int) {});
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QString caption;
    QString text;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        watcher.stop();
        caption = box->windowTitle();
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    watcher.start(10);
    QAction* about = frame.action(QStringLiteral("&Help"), QStringLiteral("&About"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_EQ(caption, QStringLiteral("testetau"));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("testetau ") + QLatin1String(project_version::version) + QLatin1Char('\n')))
        << text.toStdString();
}

}  // namespace
}  // namespace dialogue_window
