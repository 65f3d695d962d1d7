// What the pictures are given to draw.

#include "workbench/course_charts.hpp"

#include <gtest/gtest.h>

namespace {

TEST(table_chart, draws_a_curve_per_r_in_increasing_n_broken_where_a_cell_has_no_value)
{
    // n = 0 fails; the rows are given out of order.
    const workbench::critical_table table = workbench::compute_table({{0.05}, {20, 0, 5, -1, 10, 1}, {2, 5}, false});
    const workbench_svg::curve_chart chart = workbench::table_chart(table);
    EXPECT_EQ(chart.title, "Critical tau against n, alpha = 0.05");
    ASSERT_EQ(chart.curves.size(), 2U);
    EXPECT_EQ(chart.curves[0].label, "r = 2");
    const workbench_svg::chart_curve& curve = chart.curves[1];
    EXPECT_EQ(curve.label, "r = 5");
    // n = -1 and n = 0 both fail before n = 1: one gap, then 1, 5, 10, 20.
    ASSERT_EQ(curve.segments.size(), 1U);
    ASSERT_EQ(curve.segments[0].size(), 4U);
    EXPECT_EQ(curve.segments[0][0].x, 1.0);
    EXPECT_EQ(curve.segments[0][3].x, 20.0);
    EXPECT_EQ(curve.segments[0][2].y, table.cell(0, 4, 1).course->tau);
}

TEST(table_chart, splits_a_curve_at_a_failed_cell_between_values)
{
    // alpha 2 with one observation takes the square root of a negative number.
    const workbench::critical_table table = workbench::compute_table({{0.05, 3.0}, {1, 2, 3}, {3}, false});
    const workbench_svg::curve_chart chart = workbench::table_chart(table);
    EXPECT_EQ(chart.title, "Critical tau against n, r = 3");
    ASSERT_EQ(chart.curves.size(), 2U);
    EXPECT_EQ(chart.curves[0].label, "alpha = 0.05");
    EXPECT_EQ(chart.curves[0].segments.size(), 1U);
    EXPECT_EQ(chart.curves[1].label, "alpha = 3");
    EXPECT_TRUE(chart.curves[1].segments.empty());
}

TEST(test_chart, shows_the_observations_in_file_order_with_the_critical_value)
{
    workbench::tau_test_result result;
    result.alpha = 0.05;
    result.n_observations = 3;
    result.degrees_of_freedom = 4;
    result.critical_tau = 1.8712;
    result.observations = {
        {{"c", 5.0, 1.0, 4}, 5.0, true}, {{"a", 1.0, 1.0, 2}, 1.0, false}, {{"b", 0.5, 1.0, 3}, 0.5, false}};
    const workbench_svg::bar_chart chart = workbench::test_chart(result, 2);
    EXPECT_EQ(chart.title, "Tau test: alpha 0.05, n 3, r 4");
    EXPECT_EQ(chart.threshold, 1.8712);
    EXPECT_EQ(chart.threshold_label, "critical tau 1.87");
    ASSERT_EQ(chart.bars.size(), 3U);
    EXPECT_EQ(chart.bars[0].label, "a");
    EXPECT_EQ(chart.bars[2].label, "c");
    EXPECT_TRUE(chart.bars[2].flagged);
    EXPECT_FALSE(chart.bars[0].flagged);
}

}  // namespace
