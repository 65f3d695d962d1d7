// The lists of a table's command line: what they give and what they refuse.

#include "command_line/number_list.hpp"
#include "textio/input_error.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tool::parse_count_list;
using tool::parse_level_list;

TEST(count_list, reads_numbers_ranges_and_stepped_ranges_in_the_order_written)
{
    EXPECT_EQ(parse_count_list("--n", "5,10,20..100:10"),
              (std::vector<std::int32_t>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(parse_count_list("--r", "2..6"), (std::vector<std::int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(parse_count_list("--r", "1..10:4,3"), (std::vector<std::int32_t>{1, 5, 9, 3}));
    EXPECT_EQ(parse_count_list("--r", "-3..0"), (std::vector<std::int32_t>{-3, -2, -1, 0}));
    EXPECT_EQ(parse_count_list("--n", "7..7"), (std::vector<std::int32_t>{7}));
    // The top of the 32-bit numbers: the range must stop there, not wrap.
    EXPECT_EQ(parse_count_list("--n", "2147483646..2147483647:5"), (std::vector<std::int32_t>{2147483646}));
}

// Blanks around items and the parts of a range, as people and spreadsheets
// write lists: "5, 10, 20"; blanks inside a number still part two numbers.
TEST(count_list, reads_blanks_around_items)
{
    EXPECT_EQ(parse_count_list("--n", "5, 10, 20"), (std::vector<std::int32_t>{5, 10, 20}));
    EXPECT_EQ(parse_count_list("--n", " 5 ,\t10 "), (std::vector<std::int32_t>{5, 10}));
    EXPECT_EQ(parse_count_list("--r", "2 .. 6 : 2, 9"), (std::vector<std::int32_t>{2, 4, 6, 9}));
    for (const char* text : {"1 0", "5, ,6", " ", "5, "}) {
        EXPECT_THROW(parse_count_list("--n", text), textio::input_error) << text;
    }
}

TEST(count_list, refuses_what_it_cannot_read_naming_the_option)
{
    for (const char* text : {"", "5,", ",5", "5,,6", "x", "1.5", "5..", "..5", "5..1", "1..5:0", "1..5:-1", "1..5:x",
                             "1..20000", "99999999999", "1-5", "1...5"}) {
        try {
            parse_count_list("--n", text);
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const textio::input_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("--n: ", 0), 0U) << error.what();
        }
    }
}

TEST(level_list, reads_decimal_numbers_as_the_plain_form_does)
{
    EXPECT_EQ(parse_level_list("--alpha", "0.05,0.01,1e-3,0"), (std::vector<double>{0.05, 0.01, 0.001, 0.0}));
    EXPECT_EQ(parse_level_list("--alpha", "-0.1"), (std::vector<double>{-0.1}));
    EXPECT_EQ(parse_level_list("--alpha", "0.05, 0.01"), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(parse_level_list("--alpha", " 0,05 ; 0,01 "), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(parse_level_list("--alpha", " 0,05 "), std::vector<double>{0.05});
}

TEST(level_list, refuses_words_gaps_infinities_and_nan)
{
    for (const char* text : {"", "0.05,", "x", "inf", "nan", "0.05x", "5 %"}) {
        EXPECT_THROW(parse_level_list("--alpha", text), textio::input_error) << text;
    }
}

// A level typed with a decimal comma, as a spreadsheet set to Portuguese
// writes it: semicolons then separate the levels.
TEST(level_list, reads_a_decimal_comma)
{
    EXPECT_EQ(parse_level_list("--alpha", "0,05"), std::vector<double>{0.05});
    EXPECT_EQ(parse_level_list("--alpha", "0,05;0,01"), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(parse_level_list("--alpha", "0.05,0.01"), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(parse_level_list("--alpha", "0,1"), std::vector<double>{0.1});
    EXPECT_EQ(parse_level_list("--alpha", "1,2"), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(parse_level_list("--alpha", "0.05,0,0.01"), (std::vector<double>{0.05, 0.0, 0.01}));
}

// Split at commas, "0,01" inside a list would silently become the levels 0
// (that is, 0.05) and 1: a list that may be read either way is refused.
TEST(level_list, refuses_a_decimal_comma_split_as_two_levels)
{
    for (const char* text : {"0.05,0,01", "0,05,0,01", "0,05, 0,01", "0.1,0,5"}) {
        EXPECT_THROW(parse_level_list("--alpha", text), textio::input_error) << text;
    }
    try {
        parse_level_list("--alpha", "0.05,0,01");
    } catch (const textio::input_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "--alpha: \"0,01\" in \"0.05,0,01\" may be one level with a decimal comma or the two levels 0 and "
                  "01: separate levels written with decimal commas by semicolons (0,05;0,01), or write decimal "
                  "points (0.05,0.01)");
    }
}

}  // namespace
