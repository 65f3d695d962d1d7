// The portable double conversions must give what the standard library's
// give: every texts' end, error and value, and every double's digits.

#include "compat/bit.hpp"
#include "compat/charconv.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Both readings start from the same value, -7.25, because std::from_chars leaves its value
// untouched when it finds no number; a failed reading then still compares equal bit for bit, and a
// reading that wrongly writes a value shows up.
void expect_same_reading(const std::string& text)
{
    double expected = -7.25;
    double portable = -7.25;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto got = compat::portable_from_chars(first, last, portable);
    // The end is compared as an offset from the start of the text, so the message shows how many
    // characters each reading consumed.
    EXPECT_EQ(got.ptr - first, want.ptr - first) << text;
    EXPECT_EQ(got.ec, want.ec) << text;
    // Bit patterns are compared, so a sign of zero or a last bit that differs fails. Only NaN-ness
    // is compared for a NaN, since its payload bits are not required to match.
    if (!std::isnan(expected)) {
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(portable), compat::bit_cast<std::uint64_t>(expected)) << text;
    } else {
        EXPECT_TRUE(std::isnan(portable)) << text;
    }
}

// Each text's expected end, error and value come from std::from_chars itself. The list covers
// signs, infinities and NaN spellings, texts where a valid prefix stops early, exponents far out
// of range, values near the limits of the double range, and empty or malformed texts.
TEST(portable_from_chars, reads_the_grammar_of_from_chars)
{
    for (const char* text : {"0.05",
                             "10",
                             "-0",
                             "-0.0e-0",
                             "1e400",
                             "-1e400",
                             "1e-400",
                             "-1e-400",
                             "4e-320",
                             "2.4703282292062327e-324",
                             "2.4703282292062328e-324",
                             "1.7976931348623158e308",
                             "1.7976931348623159e308",
                             "inf",
                             "-Infinity",
                             "infinit",
                             "INFx",
                             "nan",
                             "-NaN",
                             "NaN(abc_1)",
                             "nan(",
                             "nan(a b)",
                             "+1",
                             ".5",
                             "5.",
                             ".",
                             "-.",
                             "e5",
                             "5e",
                             "5e+",
                             "5E-3x",
                             "0x10",
                             "1e99999999999999999999",
                             "0e99999999999999999",
                             "0.000e-999999",
                             "  1",
                             "-.e1",
                             "1_",
                             "",
                             "-",
                             "00012.5e-3",
                             "0.1000000000000000055511151231257827021181583404541015625",
                             "9007199254740993",
                             "1,5",
                             "1.5.5",
                             "123456789012345678901234567890e-30"}) {
        expect_same_reading(text);
    }
}

// Random bit patterns become doubles, and infinities and NaNs are skipped. Each value is written
// in scientific form and read back by both conversions, so the texts hold every size of exponent.
TEST(portable_from_chars, rounds_as_the_standard_reading_on_random_texts)
{
    // A fixed seed keeps the texts the same on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::array<char, 64> text{};
    for (int i = 0; i < 20000; ++i) {
        double value = compat::bit_cast<double>(bits(random));
        if (!std::isfinite(value)) {
            continue;
        }
        // Short and long digit strings, so that some round and some are exact.
        const int precision = static_cast<int>(bits(random) % 25);
        const auto written =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, precision);
        expect_same_reading(std::string(text.data(), written.ptr));
    }
}

// The first six passes take the fixed edge values, and the rest take the absolute value of random
// bit patterns. Each value is written at three precisions and the two texts must be identical.
TEST(portable_to_chars, writes_the_exact_digits_of_every_double)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::array<char, 800> want{};
    std::array<char, 800> got{};
    const std::array<double, 6> edges{
        0.0, 5e-324, 0.1, 1.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 3000; ++i) {
        // The index picks edges[i] while i < 6. fabs keeps every random value non-negative, and a
        // NaN it leaves is skipped below.
        const double value = i < static_cast<int>(edges.size()) ? edges[static_cast<std::size_t>(i)]
                                                                : std::fabs(compat::bit_cast<double>(bits(random)));
        if (std::isnan(value)) {
            continue;
        }
        // At precision 767 the text is at most 1 digit, 1 point, 767 digits and 5 exponent
        // characters, 774 in all, which fits the 800-character buffers.
        for (const int precision : {0, 16, 767}) {
            const auto w =
                std::to_chars(want.data(), want.data() + want.size(), value, std::chars_format::scientific, precision);
            const auto g = compat::portable_to_chars_scientific(got.data(), got.data() + got.size(), value, precision);
            // The error codes are asserted first, so the texts are never compared when one
            // conversion failed.
            ASSERT_EQ(g.ec, w.ec);
            EXPECT_EQ(std::string(got.data(), g.ptr), std::string(want.data(), w.ptr)) << precision;
        }
    }
}

// Eight characters cannot hold 767 digits. The portable conversion must fail as std::to_chars
// does, with value_too_large and the end pointer set to the end of the buffer.
TEST(portable_to_chars, reports_a_buffer_too_small)
{
    std::array<char, 8> text{};
    const auto result = compat::portable_to_chars_scientific(text.data(), text.data() + text.size(), 0.1, 767);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text.data() + text.size());
}

}  // namespace
