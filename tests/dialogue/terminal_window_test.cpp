/*
 * Drives terminal_window over temporary files used as its input, output and error streams,
 * expecting the same results the console window gives. Writes turn "\r\n" into "\n" and cp1252
 * bytes into UTF-8. Reads turn terminal text back into cp1252 lines edited like the window's input
 * line, and the end of input reads as Ctrl+Z. The last constructor argument decides whether read
 * answers are echoed to the output. The fixture fills the input file before each window is built,
 * since the window keeps the raw FILE pointer it was given.
 */
#include "dialogue/terminal_window.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, file_closer>;

// Writes content and rewinds, so the window reads from the start. The file from tmpfile is removed
// when it is closed.
file temporary_file(const std::string& content = {})
{
    file f(std::tmpfile());
    std::fwrite(content.data(), 1, content.size(), f.get());
    std::rewind(f.get());
    return f;
}

// Flushes first, so the window's buffered writes are in the file before it is read back from the
// start.
std::string content_of(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

struct terminal_fixture : ::testing::Test {
    file in = temporary_file();
    file out = temporary_file();
    file err = temporary_file();
    // Replaces the input file, and the unique_ptr closes the old one. Call it only before building
    // the window that reads it.
    void typed(const std::string& text) { in = temporary_file(text); }
};

TEST_F(terminal_fixture, shows_line_ends_and_cp1252_letters_as_the_terminal_expects)
{
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    t.write_console_text("abc\r\nendere\xE7o");
    t.write_console_text("");  // one blank, as the window draws
    t.write_console_text("\r\n");
    t.write_console_text("x\ry");
    // The empty write shows as one blank before the line end, and a lone \r passes through
    // unchanged.
    EXPECT_EQ(content_of(out.get()), "abc\nendere\u00E7o \nx\ry");
}

TEST_F(terminal_fixture, reads_lines_edited_as_the_window_edits_them)
{
    typed("0.05\r\n\t5\n" + std::string(140, '9') + "\ncaf\u00E9 \u4E2D\nlast");
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    EXPECT_EQ(t.read_console_line(130), "0.05");
    // A tab expands to eight blanks, and a line of 140 nines keeps its first 128. é becomes the
    // cp1252 byte 0xE9, and a character outside cp1252 becomes '?'.
    EXPECT_EQ(t.read_console_line(130), "        5");
    EXPECT_EQ(t.read_console_line(130), std::string(128, '9'));
    EXPECT_EQ(t.read_console_line(130), "caf\xE9 ?");
    EXPECT_EQ(t.read_console_line(130), "last");
    // The end of the input is the window's Ctrl+Z.
    EXPECT_EQ(t.read_console_line(130), "\x1a");
    EXPECT_EQ(t.read_console_line(130), "\x1a");
}

// What the terminal cannot show as a cp1252 character reaches the scan as
// '?', never as nothing: "0.0<E9>5" must not be read as 0.05.
TEST_F(terminal_fixture, bytes_that_are_not_text_reach_the_line_as_question_marks)
{
    // Splitting the literals ends each \x escape, which would otherwise also take the hex digits
    // after it, such as the 5 after \xE9.
    typed("0.0\xE9"
          "5\n\xFF"
          "0.05\n1\u200B"
          "0\n\uFF11\uFF12\n0\xC0\xAE"
          "05\r\n");
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    for (const char* expected : {"0.0?5", "?0.05", "1?0", "??", "0?05"}) {
        EXPECT_EQ(t.read_console_line(130), expected);
    }
}

// Only what the line can use is kept of a long line: its first 128
// characters, even when each takes four bytes, and nothing of the rest.
TEST_F(terminal_fixture, keeps_the_first_128_characters_of_a_long_line_and_drops_the_rest)
{
    std::string wide;
    for (int i = 0; i < 200; ++i) {
        wide += "\U0001F600";
    }
    typed(wide + "\n" + std::string(1'000'000, '7') + "\r\nnext\n");
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    // Each of the 200 four-byte characters counts as one character and becomes '?', so 128 are
    // kept. The million sevens are then cut to 128, and the next read still finds "next" after
    // them.
    EXPECT_EQ(t.read_console_line(130), std::string(128, '?'));
    EXPECT_EQ(t.read_console_line(130), std::string(128, '7'));
    EXPECT_EQ(t.read_console_line(130), "next");
}

// An input that never ends its line (/dev/zero) is no line at all; reading
// it neither holds on to it nor goes on for ever.
TEST_F(terminal_fixture, an_input_without_a_line_end_supplies_no_line)
{
    const std::size_t longest = dialogue::terminal_window::longest_input_line;
    // Exactly longest_input_line bytes before the line end still make a line.
    typed(std::string(longest, 'x') + "\n");
    {
        // This window is destroyed at the closing brace, before typed closes the stream it read
        // from.
        dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
        EXPECT_EQ(t.read_console_line(130), std::string(128, 'x'));
    }
    // One byte more with no line end gives no line at all, only nullopt.
    typed(std::string(longest + 1, '\0'));
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    EXPECT_EQ(t.read_console_line(130), std::nullopt);
}

TEST_F(terminal_fixture, echoes_piped_answers_on_the_question_row)
{
    typed("10\n");
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    // With echo on, the piped answer is written after the question, so the output shows the row as
    // a terminal would.
    t.write_console_text("  --> ");
    t.read_console_line(130);
    t.write_console_text("\r\n");
    EXPECT_EQ(content_of(out.get()), "  --> 10\n");
}

TEST_F(terminal_fixture, does_not_repeat_the_line_end_a_terminal_echo_already_showed)
{
    typed("10\n");
    dialogue::terminal_window t(in.get(), out.get(), err.get(), false);
    t.write_console_text("  --> ");
    t.read_console_line(130);
    t.write_console_text("\r\n");
    // With echo off, the terminal already showed the answer and its line end. So the window writes
    // neither and drops the next "\r\n" once, while the second one reaches the output.
    t.write_console_text("\r\nnext");
    EXPECT_EQ(content_of(out.get()), "  --> \nnext");
}

TEST_F(terminal_fixture, reports_errors_on_the_error_stream_after_ending_the_open_row)
{
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    t.write_console_text("question");
    // The open "question" row is ended on the output first. The report then goes to the error
    // stream with its line ends converted and one more added. The closing question answers yes
    // without reading input.
    t.show_run_time_error("run-time error ", "M6103: MATH\r\n- floating-point error: divide by zero");
    EXPECT_EQ(content_of(out.get()), "question\n");
    EXPECT_EQ(content_of(err.get()), "run-time error M6103: MATH\n- floating-point error: divide by zero\n");
    EXPECT_EQ(t.ask_closing_question("Program Terminated with exit code 1\nExit Window?"),
              dialogue::closing_answer::yes);
}

TEST_F(terminal_fixture, window_operations_answer_as_the_window_does)
{
    dialogue::terminal_window t(in.get(), out.get(), err.get(), true);
    // set_background_rgb returns the previous colour, which is 0 at first. set_window_state
    // returns 0 for the accepted requests and -1 for the value 5 or for unit 7.
    EXPECT_EQ(t.set_background_rgb(0x997654), 0);
    EXPECT_EQ(t.set_background_rgb(0x123456), 0x997654);
    EXPECT_EQ(t.set_window_state(dialogue::frame_unit, {2, 0, 0, 0, 0}), 0);
    EXPECT_EQ(t.set_window_state(0, {2, 0, 0, 0, 0}), 0);
    EXPECT_EQ(t.set_window_state(0, {5, 0, 0, 0, 0}), -1);
    EXPECT_EQ(t.set_window_state(7, {2, 0, 0, 0, 0}), -1);
}

}  // namespace
