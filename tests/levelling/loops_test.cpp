// The misclosures of levelling loops and of lines between fixed heights,
// before any adjustment: the example network's basis worked out by hand,
// networks without fixed heights or without loops, and the tolerance.

#include "levelling/input_error.hpp"
#include "levelling/loops.hpp"
#include "levelling/network_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using levelling::loop_check;
using levelling::loop_misclosure;

struct expected_loop {
    bool line;
    std::vector<std::string> points;
    std::vector<std::string> observations;  // "-L9": run against L9
    double misclosure;                      // metres
    double length;                          // km
};

levelling::network example()
{
    levelling::network net;
    net.observations = levelling::read_observation_file(LEVELLING_EXAMPLES "/observations.csv", std::nullopt);
    net.fixed = levelling::read_fixed_height_file(LEVELLING_EXAMPLES "/fixed_heights.csv");
    return net;
}

std::vector<std::string> names_of(const levelling::network& net, const loop_misclosure& loop)
{
    std::vector<std::string> names;
    for (const levelling::loop_step& step : loop.steps) {
        names.push_back((step.forward ? "" : "-") + net.observations[step.observation].name);
    }
    return names;
}

// The spanning tree grows breadth first from the fixed points BM1 and BM2,
// each observation taken in file order at each point: L1 (BM1-P1), L8
// (P4-BM1), L4 (P3-BM2), L5 (BM2-P6), L2 (P1-P2), L9 (P1-P5).  Each of the
// other eight closes one loop or one line from a fixed height to the other
// (16 edges with the two fixed heights' edges, 9 nodes with the datum:
// 16 - 9 + 1 = 8).  The sums below are the file's dh, by hand.
const std::vector<expected_loop> example_loops{
    {false,
     {"P5", "P4", "BM1", "P1", "P5"},
     {"L7", "L8", "L1", "L9"},
     -1.2348 - 0.8653 + 1.2347 + 0.8793,
     0.81 + 0.57 + 0.69 + 1.05},
    {false, {"P2", "P5", "P1", "P2"}, {"L10", "-L9", "L2"}, -0.7714 - 0.8793 + 1.6377, 0.78 + 1.05 + 0.39},
    {false, {"P3", "P6", "BM2", "P3"}, {"L12", "-L5", "-L4"}, 0.4285 + 0.3102 - 0.7382, 0.65 + 0.34 + 0.91},
    {false, {"P4", "P1", "BM1", "P4"}, {"L13", "-L1", "-L8"}, 0.3694 - 1.2347 + 0.8653, 0.47 + 0.69 + 0.57},
    {true,
     {"BM1", "P1", "P2", "P3", "BM2"},
     {"L1", "L2", "L3", "L4"},
     100.0 + 1.2347 + 1.6377 + 0.6408 + 0.7382 - 104.25,
     0.69 + 0.39 + 0.94 + 0.91},
    {true,
     {"BM2", "P6", "P5", "P1", "BM1"},
     {"L5", "L6", "-L9", "-L1"},
     104.25 - 0.3102 - 1.8399 - 0.8793 - 1.2347 - 100.0,
     0.34 + 0.41 + 1.05 + 0.69},
    {true,
     {"BM1", "P1", "P2", "P6", "BM2"},
     {"L1", "L2", "L11", "-L5"},
     100.0 + 1.2347 + 1.6377 + 1.0713 + 0.3102 - 104.25,
     0.69 + 0.39 + 1.47 + 0.34},
    {true,
     {"BM1", "P1", "P5", "P3", "BM2"},
     {"L1", "L9", "L14", "L4"},
     100.0 + 1.2347 + 0.8793 + 1.4127 + 0.7382 - 104.25,
     0.69 + 1.05 + 1.28 + 0.91},
};

TEST(loops, the_example_network_closes_as_worked_out_by_hand)
{
    const levelling::network net = example();
    const loop_check check = levelling::loop_misclosures(net, 4.0);
    ASSERT_EQ(check.loops.size(), example_loops.size());
    EXPECT_EQ(check.points, 8U);
    for (std::size_t k = 0; k < example_loops.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const expected_loop& expected = example_loops[k];
        const loop_misclosure& loop = check.loops[k];
        EXPECT_EQ(loop.line, expected.line);
        EXPECT_EQ(loop.points, expected.points);
        EXPECT_EQ(names_of(net, loop), expected.observations);
        // Sums of a few numbers of four decimals: equal to rounding.
        EXPECT_NEAR(loop.misclosure, expected.misclosure, 1e-12);
        ASSERT_TRUE(loop.length.has_value());
        EXPECT_NEAR(*loop.length, expected.length, 1e-12);
        ASSERT_TRUE(loop.tolerance.has_value());
        EXPECT_NEAR(*loop.tolerance, 4e-3 * std::sqrt(expected.length), 1e-15);
        // Every loop through L9 misses by about 14 mm: the example's gross
        // error.  The others stay within 4 mm sqrt(L).
        const bool through_l9 =
            std::find_if(expected.observations.begin(), expected.observations.end(),
                         [](const std::string& name) { return name.ends_with("L9"); }) != expected.observations.end();
        EXPECT_EQ(loop.within(), !through_l9);
    }
}

TEST(loops, a_network_without_fixed_heights_has_loops_and_no_line)
{
    levelling::network net;
    net.observations = levelling::read_observations(
        "from,to,dh,sigma\nA,B,1.002,0.001\nB,C,2.001,0.001\nC,A,-3.0,0.001\nD,E,1,0.001\nE,D,-0.998,0.001\n",
        std::nullopt);
    const loop_check check = levelling::loop_misclosures(net, std::nullopt);
    ASSERT_EQ(check.loops.size(), 2U);
    EXPECT_FALSE(check.loops[0].line);
    // The tree holds A-B and C-A; B-C closes the loop B-C-A-B.
    EXPECT_EQ(check.loops[0].points, (std::vector<std::string>{"B", "C", "A", "B"}));
    EXPECT_NEAR(check.loops[0].misclosure, 2.001 - 3.0 + 1.002, 1e-12);
    EXPECT_EQ(check.loops[1].points, (std::vector<std::string>{"E", "D", "E"}));
    EXPECT_NEAR(check.loops[1].misclosure, -0.998 + 1.0, 1e-12);
    // No distances and no k: no length, no tolerance, nothing outside it.
    EXPECT_FALSE(check.loops[0].length.has_value());
    EXPECT_FALSE(check.loops[0].tolerance.has_value());
    EXPECT_TRUE(check.loops[0].within());
}

TEST(loops, a_tree_between_two_fixed_heights_is_one_line)
{
    levelling::network net;
    net.observations = levelling::read_observations("from,to,dh,sigma\nA,B,1,0.001\nB,C,2,0.001\n", std::nullopt);
    net.fixed = levelling::read_fixed_heights("point,height\nC,13.0005\nA,10\n");
    const loop_check check = levelling::loop_misclosures(net, std::nullopt);
    ASSERT_EQ(check.loops.size(), 1U);
    EXPECT_TRUE(check.loops[0].line);
    // The tree hangs A and C from the datum and B from A; B-C closes the
    // line A-B-C.
    EXPECT_EQ(check.loops[0].points, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(check.loops[0].misclosure, 10.0 + 1.0 + 2.0 - 13.0005, 1e-12);
}

TEST(loops, a_tolerance_needs_every_distance_and_a_positive_k)
{
    levelling::network net;
    net.observations =
        levelling::read_observations("from,to,dh,sigma,distance\nA,B,1,0.001,0.5\nB,A,-1,0.001,0.5\n", std::nullopt);
    EXPECT_THROW(levelling::loop_misclosures(net, 0.0), levelling::input_error);
    EXPECT_THROW(levelling::loop_misclosures(net, -2.0), levelling::input_error);
    EXPECT_EQ(levelling::loop_misclosures(net, 2.0).loops.size(), 1U);
    net.observations[1].distance.reset();
    try {
        levelling::loop_misclosures(net, 2.0);
        FAIL() << "a line without a distance was taken";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), levelling::problem::bad_distance);
        EXPECT_NE(std::string(error.what()).find("\"3\""), std::string::npos) << error.what();
    }
}

}  // namespace
