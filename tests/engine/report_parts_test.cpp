// The report parts every kind of network shares, on an adjustment filled in
// by hand: the order of the observations, their cells and the summary.

#include "engine/report_parts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

engine::adjustment three_observations()
{
    engine::adjustment adjusted;
    adjusted.n = 3;
    adjusted.u = 1;
    adjusted.r = 2;
    critical::critical_value course;
    course.tau = 2.0;
    adjusted.critical.course = course;
    adjusted.observations = {
        {0, 0.001, 0.5e-6, 0.5, true, 1.25, false, 0.004},
        {1, -0.004, 0.5e-6, 0.5, true, 3.5, true, 0.004},
        {2, 0.0, 0.0, 0.0, false, std::nullopt, false, std::nullopt},
    };
    adjusted.flagged = 1;
    return adjusted;
}

TEST(engine_report_parts, orders_by_tau_and_writes_the_test_of_each_observation)
{
    const engine::adjustment adjusted = three_observations();
    const std::vector<const engine::adjusted_observation*> order = engine::tau_order(adjusted);
    ASSERT_EQ(order.size(), 3U);
    EXPECT_EQ(order[0]->index, 1U);
    EXPECT_EQ(order[1]->index, 0U);
    EXPECT_EQ(order[2]->index, 2U);  // uncontrolled: last
    EXPECT_EQ(engine::test_header("mm"), (textio::text_row{"v [mm]", "r", "tau", "MDB [mm]", ""}));
    EXPECT_EQ(engine::test_cells(*order[0], 1e3, 2), (textio::text_row{"-4.00", "0.50", "3.50", "4.00", "*"}));
    EXPECT_EQ(engine::test_cells(*order[2], 1e3, 1), (textio::text_row{"0.0", "0.0", "-", "-", ""}));
}

TEST(engine_report_parts, keeps_the_file_order_of_taus_and_redundancies_equal_but_for_rounding)
{
    // At r = 1 every tau is 1 in exact arithmetic; the last bits of the sums
    // must not decide the order, nor the one snooping would remove first.
    engine::adjustment adjusted;
    for (const double tau : {0.9999999999999922, 1.0000000000000007, 1.0, 0.9999999999999997, 1.5}) {
        engine::adjusted_observation observation;
        observation.index = adjusted.observations.size();
        observation.controlled = true;
        observation.tau = tau;
        adjusted.observations.push_back(observation);
    }
    std::vector<std::size_t> indices;
    for (const engine::adjusted_observation* observation : engine::tau_order(adjusted)) {
        indices.push_back(observation->index);
    }
    EXPECT_EQ(indices, (std::vector<std::size_t>{4, 0, 1, 2, 3}));
    EXPECT_EQ(engine::rank_of(1.0000000000000007), engine::rank_of(0.9999999999999922));
    EXPECT_LT(engine::rank_of(1.0), engine::rank_of(1.00000001));

    // A design tests nothing yet: the least controlled first, equal
    // redundancy numbers in the file's order.
    engine::adjustment design;
    design.settings.design = true;
    for (const double redundancy : {0.5, 0.2, 0.5000000000000001, 0.19999999999999998, 0.9}) {
        engine::adjusted_observation observation;
        observation.index = design.observations.size();
        observation.redundancy = redundancy;
        design.observations.push_back(observation);
    }
    indices.clear();
    for (const engine::adjusted_observation* observation : engine::tau_order(design)) {
        indices.push_back(observation->index);
    }
    EXPECT_EQ(indices, (std::vector<std::size_t>{1, 3, 0, 2, 4}));
}

TEST(engine_report_parts, names_the_flagged_and_the_uncontrolled_observations_in_the_summary)
{
    const engine::adjustment adjusted = three_observations();
    const std::vector<std::string> names{"a", "b", "c"};
    EXPECT_EQ(engine::flagged_summary(names, adjusted), "1 of 3 observations exceeds the critical tau (*): b");
    engine::snooping_record stopped;
    stopped.end = engine::snooping_end::would_cut_off;
    stopped.kept = 1;
    stopped.cut_off = {"P", "Q"};
    const std::vector<std::string> lines = engine::summary_lines(names, adjusted, &stopped, 2, {"{} / {} / {}"});
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2], "1 observation is uncontrolled (r < 1e-06, no tau): c");
    EXPECT_EQ(lines.back(), "data snooping removed 0 observations / b / P, Q");
}

}  // namespace
