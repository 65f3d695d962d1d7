/*
 * Feeds typed lines to read_double and read_integer through a fake console, then checks the value
 * each stores or the run-time error it raises. A fake_console made in a test supplies its typed
 * lines to the reads that follow and records what is drawn in rows, log and requested_lengths. The
 * parameterized suites fix the accepted spellings, separators, repeat factors, null values and
 * failure numbers for a single answer. The plain tests cover an answer sharing a row with its
 * prompt and successive reads taking successive lines.
 */
#include "records/console_connection.hpp"
#include "records/read.hpp"
#include "records/run_time_error.hpp"
#include "records/units.hpp"
#include "records/write.hpp"
#include "support/fake_console.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testing_support::fake_console;

// One answer: the lines typed for it and either the value read or the
// failure number.  A start value shows that null values keep the target.
struct answer_case {
    // Lines typed in order; lines of only blanks or tabs are passed over, so {"", "   ", "\t",
    // "0.05"} still reads 0.05, while running out of lines, as with {} or {"   "}, gives 6500.
    std::vector<std::string> lines;
    // Compared only when failure is 0; cases that keep the target list start_value here.
    double expected;
    int failure;  // 0: no failure
};

// Brackets each line so that empty, blank and tab-only lines can be told apart in failure
// messages.
std::string describe(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += "[" + l + "]";
    }
    return out;
}

// Lets googletest show a case by its typed lines instead of the raw bytes of the struct.
void PrintTo(const answer_case& c, std::ostream* os)
{
    *os << describe(c.lines);
}

// Differs from every value a case reads, so a null answer that leaves alpha alone shows up as
// -7.5.
constexpr double start_value = -7.5;

class alpha_answer : public ::testing::TestWithParam<answer_case> {};

TEST_P(alpha_answer, reads_the_value_or_fails_with_its_number)
{
    const auto& c = GetParam();
    fake_console console;
    console.typed.assign(c.lines.begin(), c.lines.end());
    double alpha = start_value;
    try {
        records::read_double(alpha);
        EXPECT_EQ(c.failure, 0) << describe(c.lines) << " was accepted";
        EXPECT_EQ(alpha, c.expected) << describe(c.lines);
    } catch (const records::run_time_error& e) {
        EXPECT_EQ(e.number(), c.failure) << describe(c.lines) << ": " << e.report_text();
        // rfind with position 0 can match only at the start, so this checks that the report text
        // begins with F, the failure number and ": READ(CON) - ".
        EXPECT_EQ(e.report_text().rfind("F" + std::to_string(c.failure) + ": READ(CON) - ", 0), 0u);
        // A failing read must leave the target exactly as it was.
        EXPECT_EQ(alpha, start_value);
    }
}

// A one-character string holding code 26; alone or right after a value it makes the read fail with
// 6501.
const std::string eof(1, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    typed_lines, alpha_answer,
    ::testing::Values(answer_case{{"0.05"}, 0.05, 0}, answer_case{{"  0.05   outro texto"}, 0.05, 0},
                      answer_case{{".05"}, 0.05, 0}, answer_case{{"5.e-2"}, 0.05, 0}, answer_case{{"5e-2"}, 0.05, 0},
                      answer_case{{"5E-2"}, 0.05, 0}, answer_case{{"5d-2"}, 0.05, 0}, answer_case{{"5D-2"}, 0.05, 0},
                      answer_case{{"+0.05"}, 0.05, 0}, answer_case{{"5-2"}, 0.05, 0}, answer_case{{"5+1"}, 50.0, 0},
                      answer_case{{"-0.05"}, -0.05, 0}, answer_case{{"5q-2"}, 0, 6103}, answer_case{{"5e"}, 0, 6103},
                      answer_case{{"0.05x"}, 0, 6103}, answer_case{{"abc"}, 0, 6103}, answer_case{{"+"}, 0, 6103},
                      answer_case{{"."}, 0, 6103}, answer_case{{"0.0.5"}, 0, 6103}, answer_case{{"0,05"}, 0.0, 0},
                      answer_case{{"0,01"}, 0.0, 0}, answer_case{{"", "   ", "\t", "0.05"}, 0.05, 0},
                      answer_case{{","}, start_value, 0}, answer_case{{",0.05"}, start_value, 0},
                      answer_case{{"/"}, start_value, 0}, answer_case{{"  , 0.05"}, start_value, 0},
                      answer_case{{"3*0.05"}, 0.05, 0}, answer_case{{"0*5"}, 0, 6502}, answer_case{{"2*2*5"}, 0, 6503},
                      answer_case{{"x*5"}, 0, 6101}, answer_case{{"0.05 10 3"}, 0.05, 0},
                      answer_case{{"'0.05'"}, 0, 6504}, answer_case{{"\"0.05\""}, 0, 6504},
                      answer_case{{"(1,2)"}, 0, 6504}, answer_case{{"1e400"}, 0, 6102},
                      answer_case{{"-1e400"}, 0, 6102}, answer_case{{"1e-400"}, 0.0, 0},
                      answer_case{{"4.9e-324"}, 4.9e-324, 0}, answer_case{{eof}, 0, 6501},
                      answer_case{{"0.05" + eof}, 0, 6501}, answer_case{{}, 0, 6500}, answer_case{{"   "}, 0, 6500},
                      answer_case{{std::string("0.0\0"
                                               "5",
                                               5)},
                                  0,
                                  6103},
                      answer_case{{"-2147483648*0.05"}, 0, 6100}, answer_case{{"16#80000000*0.05"}, 0, 6100},
                      answer_case{{"2147483647*0.05"}, 0.05, 0}));

class integer_answer : public ::testing::TestWithParam<answer_case> {};

TEST_P(integer_answer, reads_the_value_or_fails_with_its_number)
{
    const auto& c = GetParam();
    fake_console console;
    console.typed.assign(c.lines.begin(), c.lines.end());
    // The start value that the "," case and every failing case expect to find unchanged.
    std::int32_t n = 77;
    try {
        records::read_integer(n);
        EXPECT_EQ(c.failure, 0) << describe(c.lines) << " was accepted";
        EXPECT_EQ(n, static_cast<std::int32_t>(c.expected)) << describe(c.lines);
    } catch (const records::run_time_error& e) {
        EXPECT_EQ(e.number(), c.failure) << describe(c.lines) << ": " << e.report_text();
        EXPECT_EQ(n, 77);
    }
}

// Digits after base# are read in that base: 16#FF and #ff give 255, 2#101 gives 5, 36#z gives 35
// and 0#10 gives 16, while bases 1 and 37 fail with 6303. 16#FFFFFFFF fits as the 32-bit pattern
// -1, but 16#100000000 needs 33 bits and fails. A lone "-" reads 0, and code 26 in "1\x1a2" ends
// the value after 1.
INSTANTIATE_TEST_SUITE_P(
    typed_lines, integer_answer,
    ::testing::Values(answer_case{{"12"}, 12, 0}, answer_case{{"+12"}, 12, 0}, answer_case{{"-"}, 0, 0},
                      answer_case{{"-5"}, -5, 0}, answer_case{{"12.0"}, 0, 6101}, answer_case{{"1e2"}, 0, 6101},
                      answer_case{{"12a"}, 0, 6101}, answer_case{{"--1"}, 0, 6101},
                      answer_case{{"2147483647"}, 2147483647, 0}, answer_case{{"2147483648"}, 0, 6100},
                      answer_case{{"99999999999"}, 0, 6100}, answer_case{{"-2147483648"}, -2147483648.0, 0},
                      answer_case{{"-2147483649"}, 0, 6100}, answer_case{{"16#FF"}, 255, 0},
                      answer_case{{"#ff"}, 255, 0}, answer_case{{"2#101"}, 5, 0}, answer_case{{"0#10"}, 16, 0},
                      answer_case{{"36#z"}, 35, 0}, answer_case{{"37#1"}, 0, 6303}, answer_case{{"1#1"}, 0, 6303},
                      answer_case{{"16#1#0"}, 0, 6302}, answer_case{{"8#9"}, 0, 6101},
                      answer_case{{"16#FFFFFFFF"}, -1, 0}, answer_case{{"16#100000000"}, 0, 6100},
                      answer_case{{"10#2147483648"}, 0, 6100}, answer_case{{"-16#10"}, -16, 0},
                      answer_case{{"99999999999*5"}, 0, 6100}, answer_case{{"", "  10  "}, 10, 0},
                      // A repeat factor whose pending count leaves the 32-bit range.
                      answer_case{{"-2147483648*5"}, 0, 6100}, answer_case{{"16#80000000*5"}, 0, 6100},
                      answer_case{{"-2147483647*5"}, 5, 0}, answer_case{{"16#FFFFFFFF*5"}, 5, 0},
                      answer_case{{"1" + std::string(1, '\x1a') + "2"}, 1, 0}, answer_case{{","}, 77, 0}));

TEST(read_statement, the_answer_continues_the_question_line_and_the_next_record_starts_below)
{
    fake_console console;
    console.typed = {"0.05", "10"};
    double alpha = 0;
    std::int32_t n = 0;
    // The backslash keeps the prompt's line open, so the echoed answer lands on the same row; the
    // prompt's first blank is carriage control, which is why the row begins with three blanks, not
    // four.
    records::write_formatted(records::console_unit, "(a\\)", {"    Entre com o valor de alfa  --> "});
    records::read_double(alpha);
    records::write_formatted(records::console_unit, "(a\\)", {"    Entre com o num de observacoes  --> "});
    records::read_integer(n);
    // The slash writes an empty record, seen as the blank row, before ' x' draws x after its
    // carriage-control blank.
    records::write_formatted(0, "(/,' x')");
    const std::vector<std::string> rows = {
        "   Entre com o valor de alfa  --> 0.05",
        "   Entre com o num de observacoes  --> 10",
        "",
        "x",
    };
    EXPECT_EQ(console.trimmed_rows(), rows);
    EXPECT_EQ(console.rows[0].find("0.05"), 34u);  // the answer starts in column 35
    // Each read asks the console for a line of at most 130 characters.
    EXPECT_EQ(console.requested_lengths, (std::vector<int>{130, 130}));
}

TEST(read_statement, an_open_line_without_backslash_is_ended_before_the_answer)
{
    fake_console console;
    console.typed = {"5"};
    std::int32_t r = 0;
    // Without a backslash this record leaves its line open; the read ends it, so the echoed 5 gets
    // a row of its own.
    records::write_formatted(0, "(' pergunta')");
    records::read_integer(r);
    EXPECT_EQ(console.trimmed_rows(), (std::vector<std::string>{"pergunta", "5"}));
    EXPECT_FALSE(records::console().line_open);
}

TEST(read_statement, nothing_typed_for_one_answer_reaches_the_next)
{
    fake_console console;
    console.typed = {"0.05 10 3", "4", "6"};
    double alpha = 0;
    std::int32_t n = 0;
    std::int32_t r = 0;
    // Only 0.05 is taken from the first line; 10 and 3 are dropped, and each later read starts on
    // the next typed line.
    records::read_double(alpha);
    records::read_integer(n);
    records::read_integer(r);
    EXPECT_EQ(alpha, 0.05);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(r, 6);
}

TEST(read_statement, a_full_line_with_control_characters_and_high_bytes_is_scanned_safely)
{
    // 130 characters, the longest line the record holds: every byte value
    // except the ones that end a value or a record.
    std::string line;
    // 37 is odd, so (i*37+1) % 256 passes through all 256 byte values in the first 256 steps; 245
    // remain after the eleven exclusions, so the line reaches 130 characters before any value
    // repeats.
    for (int i = 0; static_cast<int>(line.size()) < 130; ++i) {
        const char c = static_cast<char>((i * 37 + 1) % 256);
        if (c != ' ' && c != '\t' && c != ',' && c != '/' && c != '\r' && c != '\n' && c != '*' && c != '\'' &&
            c != '"' && c != '(' && c != 26) {
            line.push_back(c);
        }
    }
    fake_console console;
    // The appended text goes past the 130 characters a read requests.
    console.typed = {line + "overflow beyond the record"};
    std::int32_t n = 0;
    try {
        records::read_integer(n);
        ADD_FAILURE() << "garbage accepted";
    } catch (const records::run_time_error& e) {
        EXPECT_EQ(e.number(), 6101);
    }
}

TEST(read_statement, a_repeat_factor_with_nothing_after_it_gives_a_null_value)
{
    fake_console console;
    console.typed = {"3*", "9"};
    std::int32_t n = 4;
    // A repeat factor with nothing after it gives null values, so n keeps 4; the second read still
    // takes 9 from the next line instead of using up the remaining repeated nulls.
    records::read_integer(n);
    EXPECT_EQ(n, 4);
    records::read_integer(n);
    EXPECT_EQ(n, 9);
}

}  // namespace
