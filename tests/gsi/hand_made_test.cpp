// Small GSI files made by hand, each checked by hand: GSI-8 in millimetres
// measured BF, GSI-16 in feet measured aBFFB, GSI-16 in 1/10 mm measured
// BBFF with an intermediate sight, and the checks they should and should
// not raise.

#include "gsi/checks.hpp"
#include "gsi/lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GSI-8, BF, millimetres.  Station 1: 1.500 - 1.200 = +0.300 at sights of
// 20 and 21 m; station 2: 0.800 - 2.000 = -1.200 at 30 and 30 m.  A to B:
// dh -0.900 m over 101 m, which the instrument's words repeat (83 at +300
// and -900 mm, 574 at 41 and 101 m, 573 at -1 and -1 m).
const std::string bf_mm = "410001+00000001 \r\n"
                          "110002+0000000A 83..00+00000000 \r\n"
                          "110003+0000000A 32...0+00020000 331.00+00001500 \r\n"
                          "110004+00000001 32...0+00021000 332.00+00001200 \r\n"
                          "110005+00000001 573..0-00001000 574..0+00041000 83..00+00000300 \r\n"
                          "110006+00000001 32...0+00030000 331.00+00000800 \r\n"
                          "110007+0000000B 32...0+00030000 332.00+00002000 \r\n"
                          "110008+0000000B 573..0-00001000 574..0+00101000 83..00-00000900 \r\n";

// GSI-16, aBFFB (code 6), feet: readings in 1/10000 ft (unit 7), distances
// in 1/1000 ft (unit 1).  B1 5.0000, F1 3.0000, F2 3.0002, B2 5.0004 ft:
// dh ((5.0000 - 3.0000) + (5.0004 - 3.0002)) / 2 = 2.0001 ft =
// 0.60963048 m; station difference -0.0002 ft; sights 50 ft each way, 100
// ft = 30.48 m.  The line is run back, Y to X, with dh -2.0003 ft.
const std::string abffb_feet = "*410001+0000000000000006 \n"
                               "*110002+000000000000000X 83..07+0000000000000000 \n"
                               "*110003+000000000000000X 32...1+0000000000050000 331.07+0000000000050000 \n"
                               "*110004+000000000000000Y 32...1+0000000000050000 332.07+0000000000030000 \n"
                               "*110005+000000000000000Y 32...1+0000000000050000 336.07+0000000000030002 \n"
                               "*110006+000000000000000X 32...1+0000000000050000 335.07+0000000000050004 \n"
                               "*110007+000000000000000Y 571.07-0000000000000002 83..07+0000000000020001 \n"
                               "*410008+0000000000000006 \n"
                               "*110009+000000000000000Y 83..07+0000000000020001 \n"
                               "*110010+000000000000000Y 32...1+0000000000050000 331.07+0000000000030000 \n"
                               "*110011+000000000000000X 32...1+0000000000050000 332.07+0000000000050003 \n"
                               "*110012+000000000000000X 32...1+0000000000050000 336.07+0000000000050003 \n"
                               "*110013+000000000000000Y 32...1+0000000000050000 335.07+0000000000030000 \n"
                               "*110014+000000000000000X 571.07+0000000000000000 83..07-0000000000000002 \n";

// GSI-16, BBFF (code 4), 1/10 mm: B1 1.2345, B2 1.2347, an intermediate
// sight on Q (333, no part of the line), F1 0.2340, F2 0.2344:
// dh ((1.2345 - 0.2340) + (1.2347 - 0.2344)) / 2 = 1.0004 m, station
// difference +0.2 mm.  The closing words give 1.0004 m and one station.
const std::string bbff_tenth =
    "*410001+0000000000000004 \n"
    "*110002+00000000000000BM 83..06+0000000000000000 \n"
    "*110003+00000000000000BM 32...6+0000000000150000 331.06+0000000000012345 \n"
    "*110004+00000000000000BM 32...6+0000000000150000 335.06+0000000000012347 \n"
    "*110005+000000000000000Q 32...6+0000000000070000 333.06+0000000000009000 83..06+0000000000003345 \n"
    "*110006+00000000000000CP 32...6+0000000000160000 332.06+0000000000002340 \n"
    "*110007+00000000000000CP 32...6+0000000000160000 336.06+0000000000002344 \n"
    "*110008+00000000000000CP 571.06+0000000000000002 83..06+0000000000010004 \n"
    "*516.06+0000000000010004 290...+0000000000000001 \n";

TEST(HandMade, BfInMillimetresInGsi8)
{
    const std::vector<gsi::level_line> lines = gsi::read_lines(bf_mm);
    ASSERT_EQ(lines.size(), 1U);
    const gsi::level_line& line = lines[0];
    EXPECT_EQ(line.how, gsi::method::bf);
    EXPECT_EQ(line.from, "A");
    EXPECT_EQ(line.to, "B");
    ASSERT_EQ(line.stations.size(), 2U);
    EXPECT_NEAR(line.stations[0].dh, 0.300, 1e-12);
    EXPECT_NEAR(line.stations[1].dh, -1.200, 1e-12);
    EXPECT_FALSE(line.stations[0].difference.has_value());
    EXPECT_NEAR(line.dh(), -0.900, 1e-12);
    EXPECT_NEAR(line.length_km(), 0.101, 1e-12);
    EXPECT_TRUE(gsi::instrument_checks(lines).empty());
}

// The BF line run back to A instead of on to B: -0.900 m over 0.101 km is
// its misclosure, against k sqrt(0.101) = 1.27 mm at 4 mm per root km and
// 1036 mm at 3260; no other line makes a pair with it.
TEST(HandMade, ALineRunBackToItsStartIsCheckedAsALoop)
{
    std::string closed = bf_mm;
    for (std::size_t at = closed.find("0000000B"); at != std::string::npos; at = closed.find("0000000B")) {
        closed.replace(at, 8, "0000000A");
    }
    const std::vector<gsi::level_line> lines = gsi::read_lines(closed);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].from, "A");
    EXPECT_EQ(lines[0].to, "A");
    const std::vector<gsi::finding> found = gsi::field_checks(lines, {0.3, 4.0});
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].kind, gsi::finding_kind::closed_line);
    EXPECT_NE(found[0].message.find("run back to its start, it misses it by -900.00 mm, more than 1.27 mm (4 mm per "
                                    "square root of km)"),
              std::string::npos)
        << found[0].message;
    EXPECT_TRUE(gsi::field_checks(lines, {0.3, 3260.0}).empty());
}

TEST(HandMade, AlternatingBffbInFeetInGsi16)
{
    const std::vector<gsi::level_line> lines = gsi::read_lines(abffb_feet);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].how, gsi::method::abffb);
    EXPECT_EQ(gsi::method_name(lines[0].how), "aBFFB");
    EXPECT_NEAR(lines[0].dh(), 2.0001 * 0.3048, 1e-12);
    EXPECT_NEAR(*lines[0].stations[0].difference, -0.0002 * 0.3048, 1e-12);
    EXPECT_NEAR(lines[0].length_km(), 0.03048, 1e-12);
    EXPECT_NEAR(lines[1].dh(), -2.0003 * 0.3048, 1e-12);
    EXPECT_TRUE(gsi::instrument_checks(lines).empty());
    // Run both ways they differ by 0.0002 ft = 0.06096 mm over 0.03048 km:
    // within 1 mm per root km (0.17 mm), beyond 0.3 mm per root km (0.052 mm).
    EXPECT_TRUE(gsi::field_checks(lines, {1.0, 1.0}).empty());
    const std::vector<gsi::finding> found = gsi::field_checks(lines, {1.0, 0.3});
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].kind, gsi::finding_kind::forward_back);
    EXPECT_NE(found[0].message.find("differ by -0.06 mm, more than 0.05 mm"), std::string::npos) << found[0].message;
    // The station difference of 0.06 mm against a tolerance of 0.05 mm.
    EXPECT_EQ(gsi::field_checks(lines, {0.05, 1.0}).size(), 1U);
}

TEST(HandMade, BbffInTenthsOfMillimetresWithAnIntermediateSight)
{
    const std::vector<gsi::level_line> lines = gsi::read_lines(bbff_tenth);
    ASSERT_EQ(lines.size(), 1U);
    const gsi::level_line& line = lines[0];
    EXPECT_EQ(line.how, gsi::method::bbff);
    EXPECT_EQ(line.from, "BM");
    EXPECT_EQ(line.to, "CP");
    ASSERT_EQ(line.stations.size(), 1U);
    EXPECT_NEAR(line.dh(), 1.0004, 1e-12);
    EXPECT_NEAR(*line.stations[0].difference, 0.0002, 1e-12);
    EXPECT_NEAR(line.length_km(), 0.031, 1e-12);
    EXPECT_TRUE(gsi::instrument_checks(lines).empty());
}

// Each of the instrument's words changed by more than its rounding, one at
// a time, is found, named by its line, its block and its word.
TEST(HandMade, EachWordThatDisagreesIsFound)
{
    struct edit {
        const char* from;
        const char* to;
        gsi::finding_kind kind;
        const char* said;
    };
    const edit edits[] = {
        {"83..00+00000300", "83..00+00000304", gsi::finding_kind::running_height,
         "L1 (A to B, lines 1-8): station 1 (block 5, line 5): the readings give dh 0.30000 m"},
        {"574..0+00041000", "574..0+00041003", gsi::finding_kind::running_distance, "running distance (574)"},
        {"573..0-00001000 574..0+00101000", "573..0-00001500 574..0+00101000", gsi::finding_kind::running_distance,
         "station 2 (block 8, line 8): the distances give back minus fore 0.00 m"},
        {"110006+00000001", "110009+00000001", gsi::finding_kind::missing_blocks,
         "blocks 6 to 8 are missing before line 6"},
    };
    for (const edit& change : edits) {
        std::string text = bf_mm;
        text.replace(text.find(change.from), std::string(change.from).size(), change.to);
        const std::vector<gsi::finding> found = gsi::instrument_checks(gsi::read_lines(text));
        ASSERT_FALSE(found.empty()) << change.to;
        EXPECT_EQ(found[0].kind, change.kind) << found[0].message;
        EXPECT_NE(found[0].message.find(change.said), std::string::npos) << found[0].message;
    }
    // The last digit's rounding is no disagreement: the height one unit off.
    std::string rounded = bf_mm;
    rounded.replace(rounded.find("83..00+00000300"), 15, "83..00+00000301");
    EXPECT_TRUE(gsi::instrument_checks(gsi::read_lines(rounded)).empty());
    // The closing words of the BBFF file: a closure 0.5 mm off, a station too many.
    std::string closure = bbff_tenth;
    closure.replace(closure.find("516.06+0000000000010004"), 23, "516.06+0000000000010009");
    closure.replace(closure.find("290...+0000000000000001"), 23, "290...+0000000000000002");
    const std::vector<gsi::finding> found = gsi::instrument_checks(gsi::read_lines(closure));
    ASSERT_EQ(found.size(), 2U);
    EXPECT_NE(found[0].message.find("the stations give dh 1.00040 m, the instrument's closure (516) 1.00090 m"),
              std::string::npos);
    EXPECT_NE(found[1].message.find("1 stations are in the file, the instrument counted 2 (290)"), std::string::npos);
}

}  // namespace
