// The window's own facilities: saving and printing the picture, the views of
// the console window and the arrangement of the child windows.

#include "frame_fixture.hpp"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <ostream>

namespace dialogue_window {
namespace {

using namespace frame_testing;

// A picture that shows which part of it is where: steel blue, with a white
// cell first and one in the last row, next to the last column (text in the
// last cell would wrap and scroll the grid).
class drawn_frame : public console_frame {
protected:
    // The console is drawn through on_worker and finish waits for it; processEvents then lets the
    // window take in the drawing before any test looks at the picture.
    drawn_frame()
    {
        auto worker = on_worker([this] {
            auto& console = frame_.console();
            console.set_background_rgb(steel_blue);
            console.clear_console(0);
            mark_cell(console);
            // Trace: the first mark fills row 1, column 1; "\r\n" and 46 line feeds reach row 48,
            // and 126 blanks move to column 127, where the second mark lands beside column 128.
            // With 8 by 16 pixel cells the picture is 128 by 48 cells, 1024 by 768 pixels.
            console.write_console_text("\r\n" + std::string(46, '\n') + std::string(126, ' '));
            mark_cell(console);
            return true;
        });
        finish(worker);
        QApplication::processEvents();
    }

private:
    static void mark_cell(dialogue::console_window& console)
    {
        // One blank on white makes the mark; the background then goes back to steel_blue for later
        // text.
        console.set_background_rgb(0xFFFFFF);
        console.write_console_text(" ");
        console.set_background_rgb(steel_blue);
    }
};

// What the user does in the Save dialog and in the question whether an
// existing file is to be replaced.
struct save_case {
    const char* name;
    const char* typed;                    // file name typed, in the temporary folder
    const char* existing;                 // a file there before, or ""
    QMessageBox::StandardButton replace;  // answer to the question, if asked
    const char* saved;                    // the file that must hold the picture, or ""
    bool asked;
};

void PrintTo(const save_case& c, std::ostream* os)
{
    *os << c.name;
}

class save_picture : public drawn_frame, public ::testing::WithParamInterface<save_case> {};

TEST_P(save_picture, adds_the_extension_and_replaces_only_after_asking)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray old_content = "not a picture";
    // The old file holds bytes that are no picture, so a kept file can be told apart from a saved
    // one.
    if (*GetParam().existing != '\0') {
        QFile existing(folder.filePath(GetParam().existing));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(old_content);
    }
    bool typed = false;
    bool asked = false;
    // The Save dialog and the question run modally inside trigger(), so this timer, firing every
    // 10 ms within their event loops, plays the user.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            question->button(GetParam().replace)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // typed is already set only when the dialog shows again after the question was
            // answered No.
            if (typed) {
                dialog->reject();  // back in the dialog after No: give up
                return;
            }
            typed = true;
            // fileNameEdit is the object name of the file name field in Qt's own file dialog.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The full path into the temporary folder is typed, so the save lands there.
            name->setText(folder.filePath(GetParam().typed));
            // Enter may open the question, which waits in an event loop of
            // its own: the watcher must have returned by then.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        }
    });
    watcher.start(10);
    // Returns only after the dialogs have closed, so the checks below see the finished save.
    frame_.action("&File", "&Save...")->trigger();
    watcher.stop();

    EXPECT_TRUE(typed);
    EXPECT_EQ(asked, GetParam().asked);
    if (*GetParam().saved != '\0') {
        const QString saved = folder.filePath(GetParam().saved);
        // The reader's format proves BMP content whatever the extension; the frame's picture is
        // converted to the loaded format before the pixels are compared.
        EXPECT_EQ(QImageReader(saved).format(), "bmp");
        EXPECT_EQ(QImage(saved), frame_.picture().convertToFormat(QImage(saved).format()));
    }
    if (*GetParam().existing != '\0' && GetParam().replace == QMessageBox::No) {
        QFile existing(folder.filePath(GetParam().existing));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), old_content) << "the existing file was changed";
    }
    // Nothing but the files named above.
    const auto entries = QDir(folder.path()).entryList(QDir::Files);
    // At most one file: a save leaves no second file beside the expected one.
    EXPECT_LE(entries.size(), 1) << entries.join(QLatin1Char(' ')).toStdString();
}

// With old.bmp present, typing "old" gets the question as well, because the extension is added
// before the check for an existing file.
INSTANTIATE_TEST_SUITE_P(
    console_frame, save_picture,
    ::testing::Values(save_case{"extension_left_out", "picture", "", QMessageBox::NoButton, "picture.bmp", false},
                      save_case{"extension_typed", "picture.bmp", "", QMessageBox::NoButton, "picture.bmp", false},
                      save_case{"existing_kept_on_no", "old", "old.bmp", QMessageBox::No, "", true},
                      save_case{"existing_replaced_on_yes", "old", "old.bmp", QMessageBox::Yes, "old.bmp", true},
                      save_case{"existing_typed_in_full_kept_on_no", "old.bmp", "old.bmp", QMessageBox::No, "", true}),
    [](const ::testing::TestParamInfo<save_case>& info) { return std::string(info.param.name); });

TEST_F(drawn_frame, prints_the_whole_picture_to_a_pdf_file)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("console.pdf"));
    bool chosen = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // chosen keeps the dialog from being filled in again if the timer fires before it has
        // closed.
        if (dialog == nullptr || chosen) {
            return;
        }
        chosen = true;
        // The dialog's own choice for printing to a PDF file (the only one
        // where no print server runs).
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            const int pdf_entry = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            if (pdf_entry >= 0) {
                printers->setCurrentIndex(pdf_entry);
            }
        }
        auto* file_name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file_name, nullptr);
        file_name->setText(pdf);
        // Accepting from a zero-time single shot lets the watcher return before the dialog leaves
        // its loop.
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    watcher.start(10);
    frame_.action("&File", "&Print...")->trigger();
    watcher.stop();

    ASSERT_TRUE(chosen);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray content = printed.readAll();
    EXPECT_TRUE(content.startsWith("%PDF-"));
    // One image, the picture at full size, scaled onto the page.
    EXPECT_EQ(content.count("/Subtype /Image"), 1);
    // 1024 by 768 is the whole picture: 128 cells of 8 pixels across, 48 cells of 16 down.
    EXPECT_TRUE(content.contains("/Width 1024")) << "the picture is not printed whole";
    EXPECT_TRUE(content.contains("/Height 768"));
}

enum class earlier_view { normal, maximised, status_bar_hidden };

struct full_screen_case {
    const char* name;
    earlier_view before;
    Qt::Key leave_key;
    Qt::KeyboardModifiers leave_modifiers;
};

void PrintTo(const full_screen_case& c, std::ostream* os)
{
    *os << c.name;
}

class full_screen : public drawn_frame, public ::testing::WithParamInterface<full_screen_case> {
protected:
    void set_earlier_view()
    {
        switch (GetParam().before) {
        case earlier_view::normal:
            frame_.showNormal();
            break;
        case earlier_view::maximised:
            frame_.showMaximized();
            break;
        case earlier_view::status_bar_hidden:
            frame_.action("&Window", "&Status Bar")->trigger();
            break;
        }
        // Lets the window apply the chosen view before the test records it.
        QApplication::processEvents();
    }
    // The console's picture area on the screen.
    QRect shown_area() const
    {
        // Mapped to global coordinates so it can be compared with the screen's geometry.
        return QRect(view()->viewport()->mapToGlobal(QPoint(0, 0)), view()->viewport()->size());
    }
};

TEST_P(full_screen, shows_only_the_console_and_returns_to_the_earlier_view)
{
    set_earlier_view();
    // Recorded before full screen so the view after leaving can be compared with it.
    const bool was_maximised = frame_.isMaximized();
    const bool status_bar_shown = frame_.statusBar()->isVisible();
    const QRect screen = frame_.screen()->geometry();

    // Alt+Enter on the console enters full screen; reaching the whole screen's geometry may take
    // several events, hence spin_until.
    QTest::keyClick(view(), Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(spin_until([this, screen] { return frame_.isFullScreen() && frame_.geometry() == screen; }));
    EXPECT_TRUE(spin_until([this, screen] { return shown_area() == screen; }))
        << "the console covers " << shown_area().width() << "x" << shown_area().height() << " at " << shown_area().x()
        << "," << shown_area().y();
    EXPECT_FALSE(frame_.menuBar()->isVisible());
    EXPECT_FALSE(frame_.statusBar()->isVisible());
    EXPECT_FALSE(view()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view()->verticalScrollBar()->isVisible());
    // The picture fills the screen from its top-left corner.
    const QImage shown = view()->viewport()->grab().toImage();
    // Pixel (4, 8) lies inside the first 8 by 16 cell, which mark_cell made white, so the picture
    // starts at the screen's top-left corner.
    EXPECT_EQ(shown.pixelColor(4, 8), QColor(Qt::white));

    // The leaving key goes to whatever widget has the focus, as the desktop would send it.
    QTest::keyClick(QApplication::focusWidget(), GetParam().leave_key, GetParam().leave_modifiers);
    ASSERT_TRUE(spin_until([this] { return !frame_.isFullScreen(); }));
    EXPECT_EQ(frame_.isMaximized(), was_maximised);
    EXPECT_TRUE(frame_.menuBar()->isVisible());
    EXPECT_EQ(frame_.statusBar()->isVisible(), status_bar_shown);
    EXPECT_TRUE(view()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view()->verticalScrollBar()->isVisible());
    // The focus comes back to the console view, so typing goes on there.
    EXPECT_EQ(QApplication::focusWidget(), view());
}

INSTANTIATE_TEST_SUITE_P(
    console_frame, full_screen,
    ::testing::Values(
        full_screen_case{"from_normal_by_escape", earlier_view::normal, Qt::Key_Escape, Qt::NoModifier},
        full_screen_case{"from_maximised_by_escape", earlier_view::maximised, Qt::Key_Escape, Qt::NoModifier},
        full_screen_case{"from_normal_by_alt_enter", earlier_view::normal, Qt::Key_Return, Qt::AltModifier},
        full_screen_case{"without_status_bar_by_alt_enter", earlier_view::status_bar_hidden, Qt::Key_Return,
                         Qt::AltModifier}),
    [](const ::testing::TestParamInfo<full_screen_case>& info) { return std::string(info.param.name); });

TEST_F(drawn_frame, escape_that_leaves_full_screen_is_not_typed)
{
    auto reader = start_read();
    frame_.action("&View", "&Full Screen")->trigger();
    ASSERT_TRUE(spin_until([this] { return frame_.isFullScreen(); }));
    // This Escape only leaves full screen: the read then gets "5" alone, with no Escape character
    // before it.
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_TRUE(spin_until([this] { return !frame_.isFullScreen(); }));
    QTest::keyClicks(view(), "5");
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(finish(reader), "5");
}

TEST_F(drawn_frame, size_to_fit_scales_the_whole_picture_into_the_window)
{
    frame_.console_window()->showNormal();
    frame_.console_window()->resize(400, 300);
    QApplication::processEvents();
    QAction* fit = frame_.action("&View", "&Size To Fit");
    const QSize view_size = view()->viewport()->size();
    // Where the marked cell next to the last column of the last row lands when scaled.
    const QPoint last_mark(view_size.width() * 253 / 256, view_size.height() * 95 / 96);
    // At full size only part of the picture fits in a 400 by 300 window, so that point of the view
    // shows something other than the mark, and the view can scroll.
    EXPECT_NE(view()->viewport()->grab().toImage().pixelColor(last_mark), QColor(Qt::white));
    EXPECT_GT(view()->verticalScrollBar()->maximum(), 0);

    fit->trigger();
    EXPECT_TRUE(fit->isChecked());
    QApplication::processEvents();
    QImage shown = view()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(last_mark), QColor(Qt::white));
    // The centre lies between the two marks, on the background.
    EXPECT_EQ(shown.pixelColor(view_size.width() / 2, view_size.height() / 2), QColor(84, 118, 153));
    // Scaled to fit, nothing is left to scroll.
    EXPECT_EQ(view()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view()->verticalScrollBar()->maximum(), 0);

    // Triggering again unchecks the entry and returns to full size, with the first mark again at
    // the top-left.
    fit->trigger();
    EXPECT_FALSE(fit->isChecked());
    QApplication::processEvents();
    shown = view()->viewport()->grab().toImage();
    EXPECT_NE(shown.pixelColor(last_mark), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(4, 8), QColor(Qt::white));
    EXPECT_GT(view()->verticalScrollBar()->maximum(), 0);
}

struct arrange_case {
    const char* name;
    const char* entry;
    QSize frame;
};

void PrintTo(const arrange_case& c, std::ostream* os)
{
    *os << c.name;
}

class arranged_console : public console_frame, public ::testing::WithParamInterface<arrange_case> {};

TEST_P(arranged_console, keeps_room_for_80_by_25_cells_or_fills_the_area)
{
    // The frame becomes an unmaximised window of the case's size before the arrangement is chosen.
    frame_.showNormal();
    frame_.resize(GetParam().frame);
    QApplication::processEvents();
    frame_.action("&Window", GetParam().entry)->trigger();
    QApplication::processEvents();
    auto* area = qobject_cast<QMdiArea*>(frame_.centralWidget());
    ASSERT_NE(area, nullptr);
    // The room is the area's viewport, the space the child windows are arranged in.
    const QSize room = area->viewport()->size();
    const QSize shown = view()->viewport()->size();
    // 80 by 25 cells of 8 by 16 pixels make 640 by 400.
    const QSize dialogue(80 * 8, 25 * 16);
    const bool dialogue_fits = shown.width() >= dialogue.width() && shown.height() >= dialogue.height();
    // Filling the area counts when the console window covers the whole area viewport.
    const bool fills_area = frame_.console_window()->geometry().contains(area->viewport()->rect());
    const QRect placed = frame_.console_window()->geometry();
    EXPECT_TRUE(dialogue_fits || fills_area)
        << "the console shows " << shown.width() << "x" << shown.height() << " in an area of " << room.width() << "x"
        << room.height() << ", its window " << placed.width() << "x" << placed.height();
    EXPECT_TRUE(area->viewport()->rect().contains(frame_.console_window()->geometry()))
        << "the console window reaches out of the area";
}

// In a 500 by 350 frame the view cannot be 640 by 400, so there only filling the area passes.
INSTANTIATE_TEST_SUITE_P(console_frame, arranged_console,
                         ::testing::Values(arrange_case{"cascade_in_a_large_frame", "&Cascade", {1000, 700}},
                                           arrange_case{"cascade_in_a_small_frame", "&Cascade", {500, 350}},
                                           arrange_case{"tile_in_a_large_frame", "&Tile", {1000, 700}},
                                           arrange_case{"tile_in_a_small_frame", "&Tile", {500, 350}}),
                         [](const ::testing::TestParamInfo<arrange_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dialogue_window
