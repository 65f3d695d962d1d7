// What a caller can ask of a long search: a smaller budget for the walk
// through undecided points, which leaves the stop unproven, and reports of
// its progress.

#include "critical/critical_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using critical::compute_critical_value;
using critical::search_options;
using critical::search_progress;

struct search_input {
    double alpha;
    std::int32_t n;
    std::int32_t r;
};

std::ostream& operator<<(std::ostream& out, const search_input& input)
{
    return out << "alpha " << input.alpha << ", n " << input.n << ", r " << input.r;
}

class walk_budget : public ::testing::TestWithParam<search_input> {};

// Inputs whose stop is proven by a walk of more than the 64 points any
// budget allows: through rounding noise (short series) and through points
// a long series' bound cannot decide (four points a pass).
TEST_P(walk_budget, too_small_for_the_walk_leaves_the_stop_unproven)
{
    const search_input& input = GetParam();
    const critical::critical_result proven = compute_critical_value(input.alpha, input.n, input.r);
    ASSERT_TRUE(proven.has_value());
    EXPECT_TRUE(proven->stop_proven);
    EXPECT_GT(proven->points_evaluated, 64);

    search_options small;
    small.walk_budget = 0;
    const critical::critical_result bisected = compute_critical_value(input.alpha, input.n, input.r, small);
    ASSERT_TRUE(bisected.has_value());
    EXPECT_FALSE(bisected->stop_proven);
    EXPECT_GT(bisected->search_steps, 1);
}

INSTANTIATE_TEST_SUITE_P(searches, walk_budget,
                         ::testing::Values(search_input{1e-14, 1, 5}, search_input{1e-10, 50, 8200}));

TEST(walk_budget, is_not_needed_by_an_ordinary_search)
{
    search_options small;
    small.walk_budget = 0;
    for (const search_input input : {search_input{0.05, 10, 5}, search_input{0.05, 100, 100000}}) {
        SCOPED_TRACE(input);
        const critical::critical_result value = compute_critical_value(input.alpha, input.n, input.r, small);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->stop_proven);
    }
}

// A search and every report of its progress.
struct observed_search {
    critical::critical_result value;
    std::vector<search_progress> reports;
};

observed_search observe(const search_input& input)
{
    std::vector<search_progress> reports;
    search_options options;
    options.progress = [&reports](const search_progress& progress) { reports.push_back(progress); };
    const critical::critical_result value = compute_critical_value(input.alpha, input.n, input.r, options);
    return {value, std::move(reports)};
}

TEST(search_progress, follows_a_long_series_through_its_pass)
{
    // 10^6 terms for each of the four points of one pass.
    const observed_search search = observe({0.05, 100, 2'000'001});
    ASSERT_TRUE(search.value.has_value());
    ASSERT_GE(search.reports.size(), 10U);
    double fraction = 0;
    for (const search_progress& report : search.reports) {
        EXPECT_EQ(report.points_evaluated, 0);
        EXPECT_EQ(report.points_in_progress, 4);
        EXPECT_GT(report.fraction_summed, fraction);
        EXPECT_LT(report.fraction_summed, 1.0);
        fraction = report.fraction_summed;
    }
    EXPECT_GT(fraction, 0.9);
}

TEST(search_progress, counts_the_points_of_a_long_walk)
{
    // Hundreds of thousands of points of a few terms each: reported between
    // points, now and then, with the points evaluated so far.
    const observed_search search = observe({1e-15, 1, 7});
    ASSERT_TRUE(search.value.has_value());
    const std::int64_t points = search.value->points_evaluated;
    ASSERT_GE(search.reports.size(), 2U);
    EXPECT_LT(static_cast<std::int64_t>(search.reports.size()), points / 1000);
    std::int64_t before = 0;
    for (const search_progress& report : search.reports) {
        EXPECT_EQ(report.points_in_progress, 0);
        EXPECT_GT(report.points_evaluated, before);
        EXPECT_LE(report.points_evaluated, points);
        before = report.points_evaluated;
    }
}

TEST(search_progress, is_not_reported_where_nothing_is_searched)
{
    for (const search_input input : {search_input{0.05, 10, 2}, search_input{0.05, 10, 3}, search_input{0.05, 10, 5}}) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(observe(input).reports.empty());
    }
}

TEST(search_progress, may_leave_flags_without_failing_the_search)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const critical::critical_result clean = compute_critical_value(0.05, 100, 2'000'001);
    int calls = 0;
    search_options options;
    options.progress = [&calls](const search_progress&) {
        ++calls;
        volatile double zero = 0.0;
        volatile double quotient = 1.0 / zero;
        static_cast<void>(quotient);
    };
    const critical::critical_result value = compute_critical_value(0.05, 100, 2'000'001, options);
    ASSERT_TRUE(value.has_value());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value->tau), std::bit_cast<std::uint64_t>(clean->tau));
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
}

}  // namespace
