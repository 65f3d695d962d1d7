// What typed and pasted answers leave in the console window's picture: one
// byte is one cell, control characters included.

#include "frame_fixture.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <ostream>

namespace dialogue_window {

using dialogue_grid::cell_position;

namespace {

using namespace frame_testing;

// Copies the 8 by 16 pixel cell at a 1-based row and column; {2,3}, for example, starts at x 16, y
// 16.
QImage cell_image(const QImage& picture, cell_position cell)
{
    return picture.copy((cell.column - 1) * 8, (cell.row - 1) * 16, 8, 16);
}

// Whether anything but the background colour was drawn into the cell.
bool cell_has_text(const QImage& picture, cell_position cell, QColor background)
{
    // Scans the cell's pixels and reports text as soon as one differs from the given background. A
    // cell drawn only in its background reports false.
    const QImage image = cell_image(picture, cell);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// The pixel colour that cells painted with the steel_blue background are compared against.
const QColor steel_blue_colour(84, 118, 153);

struct control_case {
    const char* name;
    char byte;
};

void PrintTo(const control_case& c, std::ostream* os)
{
    *os << c.name;
}

class control_character : public console_frame, public ::testing::WithParamInterface<control_case> {};

TEST_P(control_character, takes_one_cell_and_leaves_its_neighbours_as_they_are)
{
    // Row 1 holds "A B" as a reference. Row 2 writes the control byte between the same letters, so
    // cells 1 and 3 must match row 1 pixel for pixel and cell 2 must show something. After three
    // cells the cursor sits at column 4, and that cell stays empty.
    auto worker = on_worker([this] {
        auto& console = frame_.console();
        console.set_background_rgb(steel_blue);
        console.clear_console(0);
        console.write_console_text("A B\r\n");
        return console.write_console_text(std::string("A") + GetParam().byte + "B");
    });
    EXPECT_EQ(finish(worker), 3);
    EXPECT_EQ(frame_.cursor(), (cell_position{2, 4}));
    const QImage picture = frame_.picture();
    EXPECT_EQ(cell_image(picture, {2, 1}), cell_image(picture, {1, 1}));
    EXPECT_EQ(cell_image(picture, {2, 3}), cell_image(picture, {1, 3}));
    EXPECT_TRUE(cell_has_text(picture, {2, 2}, steel_blue_colour));
    EXPECT_FALSE(cell_has_text(picture, {2, 4}, steel_blue_colour));
    // The grid keeps the raw byte, so its area text gives it back unchanged.
    EXPECT_EQ(frame_.grid_text({2, 1}, {2, 128}), std::string("A") + GetParam().byte + "B\n");
}

INSTANTIATE_TEST_SUITE_P(console_frame, control_character,
                         ::testing::Values(control_case{"escape", '\x1b'}, control_case{"tab", '\t'},
                                           control_case{"control_a", '\x01'}, control_case{"control_z", '\x1a'},
                                           control_case{"delete", '\x7f'}, control_case{"unassigned_0x81", '\x81'}),
                         [](const ::testing::TestParamInfo<control_case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(console_frame, escape_typed_in_an_answer_is_one_cell_and_copied_back)
{
    write("--> ");
    auto reader = start_read();
    QTest::keyClicks(view(), "0.05");
    QTest::keyClick(view(), Qt::Key_Escape);
    // "--> " and "0.05" fill columns 1 to 8, and the escape takes column 9, so the cursor is at
    // column 10.
    EXPECT_EQ(frame_.cursor(), (cell_position{1, 10}));
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(finish(reader), "0.05\x1b");
    const QImage picture = frame_.picture();
    EXPECT_TRUE(cell_has_text(picture, {1, 9}, Qt::black));
    EXPECT_FALSE(cell_has_text(picture, {1, 10}, Qt::black));

    frame_.action("&Edit", "Select &All")->trigger();
    // Ctrl+Ins copies the marked text, and its first line must hold the escape byte as typed.
    QTest::keyClick(view(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().section('\n', 0, 0), QStringLiteral("--> 0.05\x1b"));
    // Escape ends the marking that Select All started.
    QTest::keyClick(view(), Qt::Key_Escape);
}

TEST_F(console_frame, pasted_line_with_a_tab_is_echoed_when_it_is_used)
{
    QGuiApplication::clipboard()->setText("0.05\r\n\t10\r\n5\r\n");
    write("Q1 --> ");
    auto reader = start_read();
    QTest::keyClick(view(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(finish(reader), "0.05");
    write("\r\nQ2 --> ");
    auto second = on_worker([this] { return frame_.console().read_console_line(130); });
    // Each read takes the next pasted line, and the tab stays a tab in the line returned.
    EXPECT_EQ(finish(second), "\t10");
    write("\r\nQ3 --> ");
    auto third = on_worker([this] { return frame_.console().read_console_line(130); });
    EXPECT_EQ(finish(third), "5");
    EXPECT_EQ(frame_.grid_text({1, 1}, {3, 128}), "Q1 --> 0.05\nQ2 --> \t10\nQ3 --> 5\n");
    const QImage picture = frame_.picture();
    // "Q2 --> " fills columns 1 to 7 and the tab takes one cell at column 8. So "10" is drawn at
    // columns 9 and 10, and column 11 stays empty.
    for (int column : {9, 10}) {
        EXPECT_TRUE(cell_has_text(picture, {2, column}, Qt::black)) << "column " << column;
    }
    EXPECT_FALSE(cell_has_text(picture, {2, 11}, Qt::black));
}

}  // namespace
}  // namespace dialogue_window
