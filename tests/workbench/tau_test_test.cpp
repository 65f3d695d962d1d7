// The tau test itself: the statistic, the strict comparison, the order and
// the settings it refuses.

#include "critical/critical_value.hpp"
#include "textio/input_error.hpp"
#include "workbench/tau_test.hpp"
#include "workbench/test_report.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using workbench::observation;

double course_tau(double alpha, std::int32_t n, std::int32_t r)
{
    return critical::compute_critical_value(alpha, n, r).value().tau;
}

TEST(tau_test, flags_statistics_above_the_course_value_only)
{
    const double critical = course_tau(0.05, 4, 6);
    // One exactly at the critical value: not above it, so no gross error.
    const std::vector<observation> observations{
        {"low", 0.5, 1.0, 2}, {"at", critical, 1.0, 3}, {"high", -3.0, 0.5, 4}, {"tie", 0.25, 0.5, 5}};
    const workbench::tau_test_result result = workbench::run_tau_test(observations, 0.05, std::nullopt, 6);
    EXPECT_EQ(result.n_observations, 4);
    EXPECT_EQ(result.critical_tau, critical);
    ASSERT_EQ(result.observations.size(), 4U);
    EXPECT_EQ(result.observations[0].data.name, "high");
    EXPECT_EQ(result.observations[0].statistic, 6.0);
    EXPECT_TRUE(result.observations[0].exceeds);
    EXPECT_EQ(result.observations[1].data.name, "at");
    EXPECT_FALSE(result.observations[1].exceeds);
    // Equal statistics keep the file's order.
    EXPECT_EQ(result.observations[2].data.name, "low");
    EXPECT_EQ(result.observations[3].data.name, "tie");
    EXPECT_EQ(result.gross_errors, 1U);
    EXPECT_EQ(workbench::test_summary(result), "1 of 4 observations exceeds the critical tau (*): high");
}

TEST(tau_test, uses_the_given_number_of_observations)
{
    const std::vector<observation> observations{{"a", 1.0, 1.0, 2}, {"b", 2.6, 1.0, 3}};
    const workbench::tau_test_result result = workbench::run_tau_test(observations, 0.05, 40, 20);
    EXPECT_EQ(result.n_observations, 40);
    EXPECT_EQ(result.critical_tau, course_tau(0.05, 40, 20));
    EXPECT_EQ(workbench::test_summary(result), "no observation exceeds the critical tau");
}

TEST(tau_test, refuses_settings_without_a_critical_value)
{
    const std::vector<observation> observations{{"a", 1.0, 1.0, 2}};
    EXPECT_THROW(workbench::run_tau_test(observations, 0.0, std::nullopt, 5), textio::input_error);
    EXPECT_THROW(workbench::run_tau_test(observations, 1.0, std::nullopt, 5), textio::input_error);
    EXPECT_THROW(workbench::run_tau_test(observations, 0.05, 0, 5), textio::input_error);
    EXPECT_THROW(workbench::run_tau_test(observations, 0.05, std::nullopt, 1), textio::input_error);
}

TEST(tau_test, passes_on_a_failure_of_the_computation)
{
    // A level too small to move (1 - alpha)^(1/n) in double precision: p = 1.
    const std::vector<observation> observations{{"a", 1.0, 1.0, 2}};
    EXPECT_THROW(workbench::run_tau_test(observations, 1e-20, std::nullopt, 5), workbench::critical_value_error);
}

}  // namespace
