// The exact quantile beside the course value: against printed Student t
// tables, and against the course's own grid value.

#include "critical/critical_value.hpp"
#include "critical/exact_value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

struct printed_value {
    double alpha;  // two-sided level; with one observation it is the per-observation level
    std::int32_t student_degrees;
    double t;  // as printed, three decimals
};

// Two-sided critical values of Student's t as the usual printed tables give
// them (e.g. the t table of any statistics handbook: t(0.975; 10) = 2.228).
constexpr printed_value printed_values[] = {
    {0.05, 1, 12.706}, {0.05, 2, 4.303},  {0.05, 5, 2.571},  {0.05, 10, 2.228},  {0.05, 30, 2.042},
    {0.01, 2, 9.925},  {0.01, 10, 3.169}, {0.10, 20, 1.725}, {0.01, 120, 2.617},
};

TEST(exact_value, matches_printed_student_t_tables)
{
    for (const printed_value& row : printed_values) {
        const std::optional<critical::exact_value> exact =
            critical::exact_critical_value(row.alpha, 1, row.student_degrees + 1);
        ASSERT_TRUE(exact.has_value());
        EXPECT_NEAR(exact->t, row.t, 0.0005) << "alpha " << row.alpha << ", " << row.student_degrees << " d.o.f.";
    }
}

TEST(exact_value, shares_the_level_among_the_observations)
{
    // alpha 0.05 over 10 observations: alpha0 = 0.005116 (to four figures).
    EXPECT_NEAR(critical::per_observation_level(0.05, 10), 0.0051162, 1e-7);
    // Shared back over the n observations it gives alpha again.
    for (const double alpha : {0.05, 0.01, 1e-9}) {
        const double alpha0 = critical::per_observation_level(alpha, 1000);
        EXPECT_NEAR(-std::expm1(1000.0 * std::log1p(-alpha0)), alpha, alpha * 1e-12);
    }
}

TEST(exact_value, tau_of_quantile_is_popes_transform)
{
    // tau = t sqrt(r) / sqrt(r - 1 + t^2): 0 at 0, rising towards sqrt(r).
    EXPECT_EQ(critical::tau_of_quantile(0.0, 5), 0.0);
    EXPECT_NEAR(critical::tau_of_quantile(1e9, 5), std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(critical::tau_of_quantile(2.0, 5), 2.0 * std::sqrt(5.0) / std::sqrt(8.0), 1e-15);
}

// The course finds the quantile on a grid of 0.001 and adds 0.0005, so it
// lies within a step of the exact one; the closed forms for one and two
// degrees of freedom are exact but for the offset.
TEST(exact_value, lies_within_a_grid_step_of_the_course_value)
{
    struct input {
        double alpha;
        std::int32_t n;
        std::int32_t r;
    };
    for (const input& in : {input{0.05, 1, 2}, input{0.05, 10, 3}, input{0.05, 10, 4}, input{0.05, 10, 5},
                            input{0.05, 20, 10}, input{0.01, 50, 30}, input{0.05, 100, 100}, input{0.001, 3, 7}}) {
        const critical::critical_result course = critical::compute_critical_value(in.alpha, in.n, in.r);
        const std::optional<critical::exact_value> exact = critical::exact_critical_value(in.alpha, in.n, in.r);
        ASSERT_TRUE(course && exact);
        const double bound = in.r <= 3 ? 0.0005 + 1e-9 : 0.001 + 1e-9;
        EXPECT_NEAR(course->t, exact->t, bound) << "alpha " << in.alpha << " n " << in.n << " r " << in.r;
        EXPECT_GT(course->t, exact->t - 0.0005) << "alpha " << in.alpha << " n " << in.n << " r " << in.r;
    }
}

TEST(exact_value, is_absent_where_no_quantile_exists)
{
    EXPECT_FALSE(critical::exact_critical_value(0.0, 10, 5));
    EXPECT_FALSE(critical::exact_critical_value(1.0, 10, 5));
    EXPECT_FALSE(critical::exact_critical_value(-0.1, 10, 5));
    EXPECT_FALSE(critical::exact_critical_value(1.5, 1, 2));
    EXPECT_FALSE(critical::exact_critical_value(0.05, 0, 5));
    EXPECT_FALSE(critical::exact_critical_value(0.05, 10, 1));
    // A level below the smallest double: the quantile overflows.
    EXPECT_FALSE(critical::exact_critical_value(1e-320, 1, 2));
}

}  // namespace
