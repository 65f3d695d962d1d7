// The plane geometry's own atan2, hypot, sin and cos against the C
// library's long double functions, which carry 11 more bits: within a few
// units in the last place over every quadrant, and the signed zeros and the
// axes exactly as atan2 has them.

#include "plane_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

using plane::detail::arc_tangent;
using plane::detail::length;
using plane::detail::sine_cosine;

double ulps(double value, long double exact)
{
    const double rounded = static_cast<double>(exact);
    const double ulp = std::nextafter(std::abs(rounded), HUGE_VAL) - std::abs(rounded);
    return static_cast<double>(std::abs(static_cast<long double>(value) - exact) / ulp);
}

TEST(plane_math, agrees_with_the_long_double_functions_to_a_few_ulps)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-5e5, 5e5);
    std::uniform_real_distribution<double> angle(-2 * std::numbers::pi, 2 * std::numbers::pi);
    double worst_atan2 = 0;
    double worst_length = 0;
    double worst_sine = 0;
    for (int k = 0; k < 20000; ++k) {
        const double x = coordinate(random);
        const double y = k % 7 == 0 ? 1e-9 * coordinate(random) : coordinate(random);
        worst_atan2 = std::max(
            worst_atan2, ulps(arc_tangent(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x))));
        worst_length = std::max(
            worst_length, ulps(length(x, y), std::hypot(static_cast<long double>(x), static_cast<long double>(y))));
        const double t = angle(random);
        const auto [s, c] = sine_cosine(t);
        // Near a zero of sin or cos an error of a few ulps of 1 is what the
        // half-angle formulas keep: measured against 1, not the value.
        worst_sine =
            std::max({worst_sine, static_cast<double>(std::abs(s - std::sin(static_cast<long double>(t))) / 0x1p-52L),
                      static_cast<double>(std::abs(c - std::cos(static_cast<long double>(t))) / 0x1p-52L)});
    }
    EXPECT_LT(worst_atan2, 2.5);
    EXPECT_LT(worst_length, 2.5);
    EXPECT_LT(worst_sine, 8.0);
}

TEST(plane_math, keeps_the_axes_and_signed_zeros_of_atan2)
{
    const double pi = std::numbers::pi;
    const struct {
        double y, x, expected;
    } cases[] = {
        {0.0, 1.0, 0.0}, {1.0, 0.0, pi / 2}, {0.0, -1.0, pi},   {-1.0, 0.0, -pi / 2}, {-0.0, -1.0, -pi},
        {0.0, 0.0, 0.0}, {0.0, -0.0, pi},    {-0.0, -0.0, -pi}, {1.0, 1.0, pi / 4},   {-1.0, -1.0, -3 * pi / 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arc_tangent(c.y, c.x), c.expected) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::signbit(arc_tangent(-0.0, 1.0)));
    EXPECT_EQ(length(3e300, 4e300), 5e300);
    EXPECT_EQ(length(0.0, -0.0), 0.0);
}

}  // namespace
