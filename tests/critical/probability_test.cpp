// The error bound of the probability against the same formulas in extended
// precision, and the search for the step-by-step stop against predictions
// that miss.

#include "probability.hpp"
#include "quantile_search.hpp"
#include "search_path.hpp"

#include "critical/critical_value.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using critical::detail::evaluated_point;
using critical::detail::probability_evaluator;

constexpr double u = 0x1p-53;

double computed_c()
{
    const double pi = 4.0 * std::atan(1.0);
    return 2.0 / pi;
}

// Abramowitz and Stegun 26.7.3 and 26.7.4 in 64-bit-significand long double:
// its rounding (2^-64 per operation) is far below the double's.
long double extended_probability(int m, long double x)
{
    const long double two_over_pi = 0.636619772367581343075535053490057448L;
    const long double fm = m;
    const long double d = x * x + fm;
    const long double q = fm / d;
    long double term = 1;
    long double s = 0;
    if (m % 2 != 0) {
        for (int j = 2; j <= m - 2; j += 2) {
            term = term * q * j / (j + 1);
            s += term;
        }
        return two_over_pi * (std::atan(x / std::sqrt(fm)) + x * std::sqrt(fm) / d * (1 + s));
    }
    for (int j = 2; j <= m - 2; j += 2) {
        term = term * q * (j - 1) / j;
        s += term;
    }
    return x / std::sqrt(d) * (1 + s);
}

evaluated_point evaluate_one(const probability_evaluator& evaluator, double x)
{
    evaluated_point point{};
    const std::array<double, 1> xs{x};
    evaluator.evaluate(xs, std::span(&point, 1));
    return point;
}

class error_bound : public ::testing::TestWithParam<int> {};

TEST_P(error_bound, covers_the_error_at_the_point_and_above_it)
{
    const int m = GetParam();
    const probability_evaluator evaluator(m, computed_c());
    for (const double x : {-2.5, 0.001, 0.3, 1.0, 1.7320508075688772, 2.9, 5.5625, 12.75, 100.125, 677.542, 4981.636,
                           13016.93, 35346.125, 1048576.625}) {
        SCOPED_TRACE(x);
        const evaluated_point point = evaluate_one(evaluator, x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(point.a), std::bit_cast<std::uint64_t>(evaluator.probability(x)));
        const long double exact = extended_probability(m, x);
        EXPECT_LE(std::abs(static_cast<long double>(point.a) - exact), point.error);
        // Tight enough to decide levels within ten units of the last place
        // of 1: a few units for the short series far out in the tail.
        if (m <= 7 && x >= 100.0) {
            EXPECT_LT(point.error, 8 * u);
            EXPECT_LT(point.error_beyond, 8 * u);
        }
        for (const double above : {x + 0.001, x + 1.0, std::abs(x) * 3.0 + 7.0, std::abs(x) * 1000.0 + 1e4}) {
            const double a = evaluator.probability(above);
            if (a < 1.0) {
                EXPECT_LE(std::abs(static_cast<long double>(a) - extended_probability(m, above)), point.error_beyond)
                    << "at " << above;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(degrees, error_bound, ::testing::Values(3, 4, 5, 6, 7, 10, 29, 30, 101, 1000, 4999));

TEST(probability_batch, gives_the_bits_of_single_points)
{
    // Four series summed in one pass, each as it would be alone.
    for (const int m : {6, 9, 20001}) {
        SCOPED_TRACE(m);
        const probability_evaluator evaluator(m, computed_c());
        const std::array<double, 4> xs{3.001, 2.999, 3.5, 0.25};
        std::array<evaluated_point, 4> points{};
        evaluator.evaluate(xs, points);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(points[i].a),
                      std::bit_cast<std::uint64_t>(evaluator.probability(xs[i])));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(points[i].error),
                      std::bit_cast<std::uint64_t>(evaluate_one(evaluator, xs[i]).error));
        }
    }
}

// The bound of the points between a point and one above it: it covers them
// all, never exceeds the bound to infinity, and is far tighter than that
// where Y (even m) or W (odd m, below sqrt(m)) is small up there.
struct stretch_case {
    int m;
    double lower;
    double upper;
};

class error_between_bound : public ::testing::TestWithParam<stretch_case> {};

TEST_P(error_between_bound, covers_the_points_of_the_stretch)
{
    const auto [m, lower, upper] = GetParam();
    const probability_evaluator evaluator(m, computed_c());
    const evaluated_point point = evaluate_one(evaluator, lower);
    const double between = evaluator.error_between(point, upper);
    EXPECT_LE(between, point.error_beyond);
    for (int k = 1; k <= 8; ++k) {
        const double x = k == 8 ? upper : lower + (upper - lower) * k / 8.0;
        SCOPED_TRACE(x);
        const double a = evaluator.probability(x);
        if (a < 1.0) {
            EXPECT_LE(std::abs(static_cast<long double>(a) - extended_probability(m, x)), between);
        }
    }
    // An empty stretch has no point to bound.
    EXPECT_EQ(evaluator.error_between(point, lower), 0.0);
    // Below a twentieth of sqrt(m) a stretch to twice the point is bounded
    // by a few times the point's own bound, far below the bound to infinity.
    if (upper <= 2.0 * lower && 400.0 * upper * upper < m) {
        EXPECT_LT(between, 4.0 * point.error + 8 * u);
        EXPECT_LT(between, point.error_beyond / 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(stretches, error_between_bound,
                         ::testing::Values(stretch_case{5, 0.5, 2.0}, stretch_case{6, 3.5, 40.0},
                                           stretch_case{29, 1.25, 2.5}, stretch_case{30, 2.0, 4.0},
                                           stretch_case{1001, 3.5, 7.0}, stretch_case{1000, 3.5, 7.0},
                                           stretch_case{1000, 3.5, 300.0}, stretch_case{20001, 3.474, 6.95},
                                           stretch_case{20000, 3.474, 6.95}, stretch_case{20001, 3.474, 3.475},
                                           stretch_case{20000, 10.0, 1000.0}, stretch_case{200001, 3.474, 6.95},
                                           stretch_case{200000, 3.474, 6.95}));

// The step-by-step series written out once more, in doubles, the same
// operations in the same order.
double plain_probability(int m, double x)
{
    const double c = computed_c();
    const double fm = m;
    const double d = x * x + fm;
    const double q = fm / d;
    double term = 1.0;
    double s = 0.0;
    if (m % 2 != 0) {
        const double r1 = std::sqrt(fm);
        const double theta = std::atan(x / r1);
        const double w = x * r1 / d;
        for (int j = 2; j <= m - 2; j += 2) {
            term = static_cast<double>(j) * term * q / static_cast<double>(j + 1);
            s = s + term;
        }
        return ((s + 1.0) * w + theta) * c;
    }
    for (int j = 2; j <= m - 2; j += 2) {
        term = static_cast<double>(j - 1) * (term / static_cast<double>(j)) * q;
        s = s + term;
    }
    return x / std::sqrt(d) * (s + 1.0);
}

TEST(probability_series, ends_early_without_changing_a_bit)
{
    // For q between one half and 1 the terms fall below 2^-1022 long before
    // the end of the series and get stuck among the subnormal numbers; the
    // series stops there.  The bits must be those of the whole series, and
    // the bound must still cover the error.
    for (const int m : {40000, 40001}) {
        for (const double x : {16.0, 60.0, 100.0, 180.0, 300.0}) {
            SCOPED_TRACE(testing::Message() << "m " << m << ", x " << x);
            const probability_evaluator evaluator(m, computed_c());
            const std::array<double, 4> xs{x, x - 0.001, x + 0.001, x + 0.002};
            std::array<evaluated_point, 4> points{};
            evaluator.evaluate(xs, points);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double plain = plain_probability(m, xs[i]);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(points[i].a), std::bit_cast<std::uint64_t>(plain));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluator.probability(xs[i])),
                          std::bit_cast<std::uint64_t>(plain));
                EXPECT_LE(std::abs(static_cast<long double>(plain) - extended_probability(m, xs[i])), points[i].error);
            }
        }
    }
}

// The stop must not depend on the prediction: a missing or wrong one only
// costs points.
struct stop_case {
    const char* name;
    double alpha;
    std::int32_t n;
    std::int32_t r;
};

class prediction_misses : public ::testing::TestWithParam<stop_case> {};

TEST_P(prediction_misses, end_on_the_same_point)
{
    const stop_case& c = GetParam();
    const critical::critical_result value = critical::compute_critical_value(c.alpha, c.n, c.r);
    ASSERT_TRUE(value.has_value());

    // The same level and start as the computation.
    const int m = c.r - 1;
    const double p = 1.0 - (1.0 - std::pow(1.0 - c.alpha, 1.0 / c.n));
    const double offset = static_cast<double>(0.0005f);
    const double step = static_cast<double>(0.001f);
    const double start = std::trunc(100.0 * (std::sqrt(2.0 * (p * p) / (1.0 - p * p)) + offset)) / 100.0;
    const critical::detail::search_path path(start, step);
    const probability_evaluator evaluator(m, computed_c());
    const double predicted = critical::detail::continuous_quantile(m, p);
    ASSERT_TRUE(std::isfinite(predicted));

    for (const double guess : {predicted, std::numeric_limits<double>::quiet_NaN(), predicted + 0.0007,
                               predicted - 0.0013, predicted * 3.0 + 10.0, predicted / 7.0, -5.0}) {
        SCOPED_TRACE(guess);
        const critical::detail::search_stop stop = critical::detail::find_search_stop(path, evaluator, p, guess);
        if (value->search_steps > 1 && stop.last != 1) {
            EXPECT_EQ(stop.last, value->search_steps);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(stop.lower.x),
                      std::bit_cast<std::uint64_t>(path.point(value->search_steps)));
        } else {
            // Point 1 is not above p: the computation climbs from there.
            EXPECT_EQ(stop.last, 1);
        }
        EXPECT_GE(stop.points_evaluated, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(searches, prediction_misses,
                         ::testing::Values(stop_case{"even_m4", 0.05, 10, 5}, stop_case{"odd_m29", 0.01, 50, 30},
                                           stop_case{"long_series_m9999", 0.05, 100, 10000},
                                           stop_case{"small_level_m4", 1e-6, 1, 5},
                                           stop_case{"rounding_noise_m3", 1e-12, 1, 4},
                                           stop_case{"climbs_m3", 0.999, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Long series where a point's bound is a good part of 1 - p: the stretch up
// to the first point is cleared by a ladder of points, the last clear point
// lies tens of grid steps above the crossing, and the points between are
// walked four at a time.  The stop must be the same by every route.
INSTANTIATE_TEST_SUITE_P(long_series, prediction_misses,
                         ::testing::Values(stop_case{"ladder_m20000", 1e-11, 1, 20001},
                                           stop_case{"walk_m8199", 1e-10, 50, 8200},
                                           stop_case{"loose_bound_m1000000", 1e-8, 1, 1000001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(long_series, decide_in_few_points_where_the_bound_is_loose)
{
    // Thousands of points before the clear test used the bound of the
    // stretch between neighbouring clear points.
    for (const stop_case& c : {stop_case{"", 1e-11, 1, 20001}, stop_case{"", 1e-9, 100, 20001},
                               stop_case{"", 1e-8, 1, 1000001}, stop_case{"", 1e-4, 1000, 3000001}}) {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << c.n << " " << c.r);
        const critical::critical_result value = critical::compute_critical_value(c.alpha, c.n, c.r);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->stop_proven);
        EXPECT_LE(value->points_evaluated, 64);
    }
}

}  // namespace
