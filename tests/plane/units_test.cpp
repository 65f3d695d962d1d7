// Units of plane networks: angles read in each way they are written, in
// Brazil among others, and written back the same way, against values worked
// out by hand.

#include "plane/units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

using plane::dms_style;
using plane::unit;

constexpr double degree = std::numbers::pi / 180.0;

struct written_angle {
    const char* text;
    unit u;
    double degrees;  // the value, worked out by hand
    dms_style style;
    const char* written;  // written back with 1 decimal (of the seconds for dms)
};

class angle_text : public testing::TestWithParam<written_angle> {};

TEST_P(angle_text, is_read_and_written_back_the_same_way)
{
    const written_angle& row = GetParam();
    const std::optional<plane::read_value> read = plane::read_in_unit(row.text, row.u, false);
    ASSERT_TRUE(read.has_value()) << row.text;
    EXPECT_NEAR(read->value, row.degrees * degree, 1e-15) << row.text;
    EXPECT_EQ(plane::written_value(read->value, read->written, read->style, 1), row.written) << row.text;
    if (read->written == unit::dms) {
        EXPECT_EQ(read->style, row.style) << row.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    forms, angle_text,
    testing::Values(
        written_angle{"123\u00b045'12.3\"", unit::dms, 123.0 + 45.0 / 60 + 12.3 / 3600, dms_style::symbols,
                      "123\u00b045'12.3\""},
        written_angle{"123-45-12.3", unit::dms, 123.0 + 45.0 / 60 + 12.3 / 3600, dms_style::dashes, "123-45-12.3"},
        written_angle{"123 45 12.3", unit::degree, 123.0 + 45.0 / 60 + 12.3 / 3600, dms_style::spaces, "123 45 12.3"},
        written_angle{"0-6-24.5", unit::dms, 6.0 / 60 + 24.5 / 3600, dms_style::dashes, "0-06-24.5"},
        // 59.96" rounds to 60.0": the minutes and degrees carry.
        written_angle{"9-59-59.96", unit::dms, 9.0 + 59.0 / 60 + 59.96 / 3600, dms_style::dashes, "10-00-00.0"},
        written_angle{"100", unit::gon, 90.0, dms_style::dashes, "100.0"},
        written_angle{"5000", unit::cc, 0.45, dms_style::dashes, "5000.0"},
        written_angle{"250", unit::milligon, 0.225, dms_style::dashes, "250.0"},
        written_angle{"36", unit::arcsecond, 0.01, dms_style::dashes, "36.0"}));

TEST(angle_text, refuses_what_cannot_be_an_angle)
{
    for (const char* text :
         {"123\u00b075'", "123-60-00", "123-45-60", "12.5-30-00", "123-45", "1-2-3-4", "abc", "123\u00b045'12.3", ""}) {
        EXPECT_FALSE(plane::read_in_unit(text, unit::dms, false).has_value()) << text;
    }
    // A sexagesimal angle is read only in degrees.
    EXPECT_FALSE(plane::read_in_unit("123-45-12.3", unit::gon, false).has_value());
}

TEST(units, are_named_in_english_and_portuguese_and_checked_for_their_kind)
{
    EXPECT_EQ(plane::unit_named("GON"), unit::gon);
    EXPECT_EQ(plane::unit_named("graus"), unit::degree);
    EXPECT_EQ(plane::unit_named("gms"), unit::dms);
    EXPECT_EQ(plane::unit_named("mm"), unit::millimetre);
    EXPECT_FALSE(plane::unit_named("km").has_value());
    EXPECT_FALSE(plane::unit_named("").has_value());
    EXPECT_EQ(plane::small_unit(unit::gon), unit::cc);
    EXPECT_EQ(plane::small_unit(unit::dms), unit::arcsecond);
    EXPECT_EQ(plane::small_unit(unit::metre), unit::millimetre);
    EXPECT_FALSE(plane::is_angle_unit(unit::millimetre));
}

}  // namespace
