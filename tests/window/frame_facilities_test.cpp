// The window's own facilities: saving and printing the picture, the views of
// the console window and the arrangement of the child windows.

#include "frame_fixture.hpp"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>

#include <ostream>

namespace dialogue_window {
namespace {

using namespace frame_testing;

// A picture that shows which part of it is where: steel blue, with a white
// block in the first and in the last cell of the grid.
class drawn_frame : public console_frame {
protected:
    drawn_frame()
    {
        auto worker = on_worker([this] {
            auto& console = frame_.console();
            console.set_background_rgb(steel_blue);
            console.clear_console(0);
            console.write_console_text("\xDB");
            console.write_console_text("\r\n" + std::string(47, '\n') + std::string(127, ' ') + "\xDB");
            return true;
        });
        finish(worker);
        QApplication::processEvents();
    }
};

// What the user does in the Save dialog and in the question whether an
// existing file is to be replaced.
struct save_case {
    const char* name;
    const char* typed;               // file name typed, in the temporary folder
    const char* existing;            // a file there before, or ""
    QMessageBox::StandardButton replace;  // answer to the question, if asked
    const char* saved;               // the file that must hold the picture, or ""
    bool asked;
};

void PrintTo(const save_case& c, std::ostream* os) { *os << c.name; }

class save_picture : public drawn_frame, public ::testing::WithParamInterface<save_case> {};

TEST_P(save_picture, adds_the_extension_and_replaces_only_after_asking)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray old_content = "not a picture";
    if (*GetParam().existing != '\0') {
        QFile existing(folder.filePath(GetParam().existing));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(old_content);
    }
    bool typed = false;
    bool asked = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            question->button(GetParam().replace)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (typed) {
                dialog->reject();  // back in the dialog after No: give up
                return;
            }
            typed = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(folder.filePath(GetParam().typed));
            // Enter may open the question, which waits in an event loop of
            // its own: the watcher must have returned by then.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        }
    });
    watcher.start(10);
    frame_.action("&File", "&Save...")->trigger();
    watcher.stop();

    EXPECT_TRUE(typed);
    EXPECT_EQ(asked, GetParam().asked);
    if (*GetParam().saved != '\0') {
        const QString saved = folder.filePath(GetParam().saved);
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
    EXPECT_LE(entries.size(), 1) << entries.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    console_frame, save_picture,
    ::testing::Values(
        save_case{"extension_left_out", "picture", "", QMessageBox::NoButton, "picture.bmp", false},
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
        if (dialog == nullptr || chosen)
            return;
        chosen = true;
        // The dialog's own choice for printing to a PDF file (the only one
        // where no print server runs).
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            const int pdf_entry = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            if (pdf_entry >= 0)
                printers->setCurrentIndex(pdf_entry);
        }
        auto* file_name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file_name, nullptr);
        file_name->setText(pdf);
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
    EXPECT_TRUE(content.contains("/Width 1024")) << "the picture is not printed whole";
    EXPECT_TRUE(content.contains("/Height 768"));
}

}  // namespace
}  // namespace dialogue_window
