// Data snooping against the same loop run on the dense textbook adjustment,
// on a network with a planted blunder and on the example network.

#include "dense_reference.hpp"
#include "levelling/network_file.hpp"
#include "levelling/report.hpp"
#include "levelling/snooping.hpp"
#include "prepared_network.hpp"

#include "critical/critical_value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

using levelling::network;

// A 4 x 4 grid of points 1 km apart, levelled along every row and column
// and one diagonal of each square, sigma 1 mm; two opposite corners fixed.
// The measured differences carry noise of 0.5 sigma and line "blunder"
// (G5 -> G6) 12 mm more.
network grid_with_a_blunder(unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.0005);
    const auto name = [](int row, int column) { return "G" + std::to_string(4 * row + column); };
    const auto height = [](int row, int column) { return 100.0 + 0.8 * row - 0.3 * column * column; };
    network net;
    const auto add = [&](int r1, int c1, int r2, int c2) {
        const bool blunder = name(r1, c1) == "G5" && name(r2, c2) == "G6";
        net.observations.push_back(
            {blunder ? "blunder" : "L" + std::to_string(net.observations.size() + 1), name(r1, c1), name(r2, c2),
             height(r2, c2) - height(r1, c1) + noise(random) + (blunder ? 0.012 : 0.0), 0.001, 0});
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (column < 3) {
                add(row, column, row, column + 1);
            }
            if (row < 3) {
                add(row, column, row + 1, column);
            }
            if (row < 3 && column < 3) {
                add(row, column, row + 1, column + 1);
            }
        }
    }
    net.fixed = {{"G0", height(0, 0), "line 1"}, {"G15", height(3, 3), "line 2"}};
    return net;
}

double course_tau(std::int32_t n, std::int32_t r)
{
    return critical::compute_critical_value(0.05, n, r).value().tau;
}

// The observation the dense adjustment of net flags with the largest tau,
// with that tau and the critical value; nothing when none is flagged.
struct expected_round {
    std::size_t index;
    double tau;
    double critical;
};
std::optional<expected_round> dense_round(const network& net)
{
    const levelling_test::dense_adjustment dense = levelling_test::adjust_densely(net);
    const auto n = static_cast<std::int32_t>(net.observations.size());
    const std::int32_t r = n - dense.unknowns;
    const double sigma0_hat = std::sqrt(dense.vtpv / r);
    const double critical = course_tau(n, r);
    std::optional<expected_round> largest;
    for (std::size_t i = 0; i < net.observations.size(); ++i) {
        const double tau = std::abs(dense.v[i]) / (sigma0_hat * std::sqrt(dense.qvv[i]));
        if (tau > critical && (!largest || tau > largest->tau)) {
            largest = expected_round{i, tau, critical};
        }
    }
    return largest;
}

TEST(snooping, removes_the_planted_blunder_first_and_then_stops)
{
    for (const unsigned seed : {11U, 12U, 13U}) {
        const network net = grid_with_a_blunder(seed);
        const levelling::snooping_result snooped = levelling::snoop(net, {});
        // The same loop on dense matrices, dropping observations by name.
        network remaining = net;
        std::size_t round = 0;
        while (const std::optional<expected_round> expected = dense_round(remaining)) {
            ASSERT_LT(round, snooped.record.rounds.size()) << seed;
            const levelling::snooping_round& done = snooped.record.rounds[round];
            EXPECT_EQ(net.observations[done.removed].name, remaining.observations[expected->index].name) << seed;
            EXPECT_NEAR(done.tau, expected->tau, 1e-9) << seed;
            EXPECT_EQ(done.critical_tau, expected->critical) << seed;
            EXPECT_EQ(done.n, static_cast<std::int64_t>(remaining.observations.size()));
            remaining.observations.erase(remaining.observations.begin() + static_cast<std::ptrdiff_t>(expected->index));
            const levelling_test::dense_adjustment after = levelling_test::adjust_densely(remaining);
            const double r = static_cast<double>(remaining.observations.size()) - after.unknowns;
            EXPECT_NEAR(done.sigma0_hat, std::sqrt(after.vtpv / r), 1e-9) << seed;
            ++round;
        }
        EXPECT_EQ(snooped.record.rounds.size(), round) << seed;
        EXPECT_EQ(snooped.record.end, levelling::snooping_end::clean);
        // The blunder is what goes, and all that goes.
        ASSERT_EQ(snooped.record.rounds.size(), 1U) << seed;
        EXPECT_EQ(net.observations[snooped.record.rounds[0].removed].name, "blunder") << seed;
        EXPECT_EQ(snooped.final.n, static_cast<std::int64_t>(net.observations.size()) - 1);
        EXPECT_EQ(snooped.final.flagged, 0U);
    }
}

TEST(snooping, finds_the_blunder_of_the_example_network)
{
    for (const std::optional<double> sigma_km : {std::optional<double>(), std::optional<double>(1.0)}) {
        network net;
        net.observations = levelling::read_observation_file(LEVELLING_EXAMPLES "/observations.csv", sigma_km);
        net.fixed = levelling::read_fixed_height_file(LEVELLING_EXAMPLES "/fixed_heights.csv");
        const levelling::snooping_result snooped = levelling::snoop(net, {});
        ASSERT_EQ(snooped.record.rounds.size(), 1U);
        // L9 was measured 12 mm too long when the file was made.
        EXPECT_EQ(net.observations[snooped.record.rounds[0].removed].name, "L9");
        EXPECT_EQ(snooped.record.end, levelling::snooping_end::clean);
        EXPECT_TRUE(snooped.final.global.accepted);
    }
}

TEST(snooping, stops_at_once_without_a_critical_tau)
{
    // One loop of three lines with one fixed point: n = 3, u = 2, r = 1, for
    // which the course computes no critical tau.
    network net;
    net.observations = {{"1", "A", "B", 1, 0.001, 0}, {"2", "B", "C", 1, 0.001, 0}, {"3", "C", "A", -1.95, 0.001, 0}};
    net.fixed = {{"A", 10.0, "A=10"}};
    const levelling::snooping_result snooped = levelling::snoop(net, {});
    EXPECT_EQ(snooped.final.r, 1);
    EXPECT_TRUE(snooped.final.critical.course.not_computed());
    EXPECT_TRUE(snooped.record.rounds.empty());
    EXPECT_EQ(snooped.record.end, levelling::snooping_end::no_critical_tau);
    // Every tau is there, none flagged: each line carries a third of the
    // 50 mm misclosure, r_i = 1/3, so tau = sqrt(r) = 1 for each.
    for (const levelling::adjusted_observation& tested : snooped.final.observations) {
        EXPECT_NEAR(*tested.tau, 1.0, 1e-12);
        EXPECT_FALSE(tested.flagged);
    }
    const std::string text =
        levelling::render_report(net, snooped.final, &snooped.record, textio::output_format::text, 2);
    EXPECT_NE(text.find("no critical tau (alpha 0.05, n 3, r 1): the course computes none for r <= 1\n"
                        "no observation is tested without a critical tau\n"
                        "data snooping removed 0 observations; it stopped without a critical tau\n"),
              std::string::npos)
        << text;
}

TEST(snooping, the_search_from_the_fixed_points_finds_what_a_removal_cuts_off)
{
    // A loop A-B-C-A with A fixed and a spur C-D: without the spur, D has no
    // connection; without a loop line, everything stays connected.
    network net;
    net.observations = {{"1", "A", "B", 1, 0.001, 0},
                        {"2", "B", "C", 1, 0.001, 0},
                        {"3", "C", "A", -2, 0.001, 0},
                        {"spur", "C", "D", 1, 0.001, 0}};
    net.fixed = {{"A", 10.0, "A=10"}};
    const levelling::detail::prepared_network prepared = levelling::detail::prepare(net, {});
    std::vector<char> active{1, 1, 1, 0};
    const levelling::detail::reached_heights without_spur = levelling::detail::approximate_heights(prepared, active);
    ASSERT_EQ(without_spur.unreached.size(), 1U);
    EXPECT_EQ(prepared.names[without_spur.unreached[0]], "D");
    active = {1, 0, 1, 1};
    const levelling::detail::reached_heights without_loop_line =
        levelling::detail::approximate_heights(prepared, active);
    EXPECT_TRUE(without_loop_line.unreached.empty());
    EXPECT_EQ(without_loop_line.height[prepared.names.size() - 1], 13.0);  // A + (-(-2)) + 1 = 10 + 2 + 1
}

}  // namespace
