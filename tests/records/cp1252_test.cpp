#include "records/cp1252.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(cp1252, accented_letters_and_the_high_block_round_trip)
{
    struct pair {
        unsigned char byte;
        char32_t code_point;
    };
    for (const pair p : {pair{'A', U'A'}, pair{0xE9, U'\u00E9'}, pair{0xE7, U'\u00E7'}, pair{0x80, U'\u20AC'},
                         pair{0x9F, U'\u0178'}, pair{0x81, U'\u0081'}}) {
        EXPECT_EQ(records::cp1252_to_unicode(p.byte), p.code_point);
        EXPECT_EQ(records::unicode_to_cp1252(p.code_point), p.byte);
    }
    EXPECT_FALSE(records::unicode_to_cp1252(U'\u0100').has_value());
    EXPECT_FALSE(records::unicode_to_cp1252(U'\u20AD').has_value());
    EXPECT_FALSE(records::unicode_to_cp1252(U'\u0080').has_value());
}

TEST(cp1252, converts_texts_to_and_from_utf8)
{
    EXPECT_EQ(records::cp1252_to_utf8("O teste TAU \xE9 usado, endere\xE7o"),
              "O teste TAU \u00E9 usado, endere\u00E7o");
    EXPECT_EQ(records::utf8_to_cp1252("caf\u00E9 \u20AC"), "caf\xE9 \x80");
}

// Nothing the user typed may vanish: each character cp1252 cannot hold, and
// each broken sequence, leaves one '?' where it stood.
TEST(cp1252, characters_it_cannot_hold_and_broken_utf8_become_one_question_mark_each)
{
    struct conversion {
        std::string utf8;
        std::string cp1252;
    };
    const conversion cases[] = {
        {"a\u4E2Db\xFF"
         "c\xC3",
         "a?b?c?"},
        {"0.0\xE9"
         "5",
         "0.0?5"},  // a Latin-1 byte, not UTF-8
        {"\xFF"
         "0.05",
         "?0.05"},
        {"0.0\U0001F600"
         "5",
         "0.0?5"},  // four bytes, one character
        {"1\u200B"
         "0",
         "1?0"},                 // zero-width space
        {"\uFF11\uFF12", "??"},  // fullwidth digits
        {"0\xC0\xAE"
         "05",
         "0?05"},                   // overlong "."
        {"\xE0\x80\xB5", "?"},      // overlong "5" in three bytes
        {"\xED\xA0\x80", "?"},      // a surrogate
        {"\xF4\x90\x80\x80", "?"},  // past U+10FFFF
        {"\xE2\x82"
         "5",
         "?5"},                             // cut short: the "5" still counts
        {"\x80\xBF", "??"},                 // continuation bytes alone
        {"\xF8\x88\x80\x80\x80", "?????"},  // five-byte forms never were UTF-8
        {"\xF4\x8F\xBF\xBF", "?"},          // U+10FFFF, valid but not in cp1252
        {"\u00E9\u0081", "\xE9\x81"},       // what cp1252 holds passes unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records::utf8_to_cp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

}  // namespace
