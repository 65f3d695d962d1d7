// The real file of a digital level (examples/levelling/dna03_bffb.gsi, a
// Leica DNA03 in GSI-16, BFFB; from the BME surveying course's public
// tutorials, github.com/OSGeoLabBp/tutorials, english/data_processing/
// lessons/code/test.gsi at commit 7805583, CC0 1.0) against the
// instrument's own words, which are independent of the reader: the heights
// it carried from station to station (83) and its closing words (516, 290).

#include "gsi/checks.hpp"
#include "gsi/lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<gsi::level_line>& real_lines()
{
    static const std::vector<gsi::level_line> lines =
        gsi::read_line_file(std::string(LEVELLING_EXAMPLES) + "/dna03_bffb.gsi");
    return lines;
}

// The levelling lines the instrument's checks name.
std::set<std::size_t> lines_named(const std::vector<gsi::finding>& found)
{
    std::set<std::size_t> named;
    for (const gsi::finding& next : found) {
        named.insert(next.lines.begin(), next.lines.end());
    }
    return named;
}

TEST(RealFile, ThirtyTwoBffbLinesBetweenBenchmarks)
{
    const std::vector<gsi::level_line>& lines = real_lines();
    ASSERT_EQ(lines.size(), 32U);
    for (const gsi::level_line& line : lines) {
        EXPECT_EQ(line.how, gsi::method::bffb) << line.label();
        // The benchmarks are letters; the change points between them numbers.
        EXPECT_TRUE(line.from.size() == 1 && std::isalpha(static_cast<unsigned char>(line.from[0]))) << line.label();
        EXPECT_TRUE(line.to.size() == 1 && std::isalpha(static_cast<unsigned char>(line.to[0]))) << line.label();
    }
    // The first and the last line, as the file's blocks show them.
    EXPECT_EQ(lines.front().from, "G");
    EXPECT_EQ(lines.front().to, "F");
    EXPECT_EQ(lines.front().stations.size(), 2U);
    EXPECT_EQ(lines.back().from, "U");
    EXPECT_EQ(lines.back().to, "T");
    EXPECT_EQ(lines.back().stations.size(), 28U);
    // The first station by hand: ((1.59977 - 1.38073) + (1.59980 - 1.38071)) / 2,
    // its sights the means of 18.24936 and 18.25388, 19.34475 and 19.34527.
    const gsi::station& first = lines.front().stations.front();
    EXPECT_NEAR(first.dh, 0.219065, 1e-12);
    EXPECT_NEAR(*first.difference, -0.00005, 1e-12);
    EXPECT_NEAR(first.back_distance + first.fore_distance, 37.59663, 1e-9);
}

TEST(RealFile, EveryLineAgreesWithTheInstrumentWhereTheFileAgreesWithItself)
{
    const std::vector<gsi::level_line>& lines = real_lines();
    const std::set<std::size_t> disagreeing = lines_named(gsi::instrument_checks(lines));
    int compared = 0;
    for (const gsi::level_line& line : lines) {
        if (disagreeing.count(line.number) > 0) {
            continue;
        }
        const double instrument = *line.stations.back().written_height - line.start_height;
        EXPECT_NEAR(line.dh(), instrument, 0.05e-3) << line.label();
        if (line.closure_dh) {
            EXPECT_NEAR(line.dh(), *line.closure_dh, 0.05e-3) << line.label();
            EXPECT_EQ(*line.closure_stations, static_cast<long>(line.stations.size())) << line.label();
            ++compared;
        }
        // The instrument's running total distance over the line.
        EXPECT_NEAR(line.length_km(), *line.stations.back().written_distance / 1000, 1e-7) << line.label();
    }
    EXPECT_EQ(compared, 6);  // seven lines have closing words; L11 disagrees with them
}

TEST(RealFile, TheLinesWhereTheFileDisagreesWithItselfAreNamed)
{
    const std::vector<gsi::finding> found = gsi::instrument_checks(real_lines());
    EXPECT_EQ(lines_named(found), (std::set<std::size_t>{8, 11}));
    const auto said = [&found](gsi::finding_kind kind, const std::string& part) {
        return std::any_of(found.begin(), found.end(), [&](const gsi::finding& next) {
            return next.kind == kind && next.message.find(part) != std::string::npos;
        });
    };
    // L8 (U to G): at block 256 the station's word 571 and the height 83
    // disagree with the readings written beside them.
    EXPECT_TRUE(said(gsi::finding_kind::running_height, "L8 (U to G, lines 225-336): station 6 (block 256"));
    EXPECT_TRUE(said(gsi::finding_kind::station_word, "L8 (U to G"));
    // L11 (R to M): blocks 192 to 196, one station, are gone; the closing
    // words still count it.
    EXPECT_TRUE(said(gsi::finding_kind::missing_blocks, "L11 (R to M, lines 473-536): blocks 192 to 196 are missing"));
    EXPECT_TRUE(said(gsi::finding_kind::closure, "the instrument's closure (516) -0.49863 m"));
    EXPECT_TRUE(said(gsi::finding_kind::closure, "12 stations are in the file, the instrument counted 13 (290)"));
}

TEST(RealFile, FieldChecksFindTheLineRunBothWaysThatDoesNotClose)
{
    const std::vector<gsi::level_line>& lines = real_lines();
    const std::vector<gsi::finding> found = gsi::field_checks(lines, gsi::field_tolerances{});
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].kind, gsi::finding_kind::forward_back);
    EXPECT_EQ(found[0].lines, (std::vector<std::size_t>{17, 18}));
    // -0.17868 + 0.10533 (the sums of their stations, to 5 decimals).
    EXPECT_NE(found[0].message.find("differ by -73.3"), std::string::npos) << found[0].message;
    // Counted from the readings by hand (a script over the file): 37
    // stations above 0.1 mm, three above 0.2 mm (0.23, 0.25 and 0.27 mm);
    // the two of exactly 0.20 mm are within it.
    const auto stations_above = [&lines](double tolerance_mm) {
        const std::vector<gsi::finding> found = gsi::field_checks(lines, {tolerance_mm, 1000.0});
        for (const gsi::finding& next : found) {
            EXPECT_EQ(next.kind, gsi::finding_kind::station_difference) << next.message;
        }
        return found.size();
    };
    EXPECT_EQ(stations_above(0.1), 37U);
    EXPECT_EQ(stations_above(0.2), 3U);
    EXPECT_EQ(stations_above(0.3), 0U);
}

TEST(RealFile, ObservationsWeightedByTheLengthsOfTheLines)
{
    const std::vector<levelling::height_difference> observations = gsi::observations_of(real_lines(), 2.0);
    ASSERT_EQ(observations.size(), 32U);
    EXPECT_EQ(observations[6].name, "L7");
    EXPECT_EQ(observations[6].from, "G");
    EXPECT_EQ(observations[6].to, "U");
    EXPECT_NEAR(observations[6].sigma, 2e-3 * std::sqrt(real_lines()[6].length_km()), 1e-15);
    EXPECT_EQ(observations[6].line, 113U);
}

}  // namespace
