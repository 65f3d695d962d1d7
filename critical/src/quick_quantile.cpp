// A quick two-sided Student t quantile for the ordinary levels and degrees
// of freedom: Hill's approximation (Algorithm 396, Comm. ACM 13(10), 1970)
// refined by Halley steps on the closed-form probability for integer m.

#include "quick_quantile.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace critical::detail {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr std::int32_t fewest_degrees = quick_quantile_degrees.first;
constexpr std::int32_t most_degrees = quick_quantile_degrees.second;

// What depends on m alone, worked out once.
struct degree_constants {
    // Hill's a, b, c and d, and the other factors of his formulas that
    // depend on m alone.
    double a, b, c, d, two_over_n, n_plus_6_over_n, d_term, three_n_plus_6, half_over_n_plus_4, n_plus_1_over_n_plus_2;
    // The probability is s (1 + c_1 q + ... + c_last q^last) for even m and
    // (2/pi) (theta + s sqrt(q) (1 + c_1 q + ... )) for odd m, with
    // s = sin(theta), q = cos^2(theta), theta = atan(x / sqrt(m)); its
    // derivative is k cos^(m+1)(theta) / sqrt(m).
    std::array<double, most_degrees / 2> coefficients;
    std::int32_t last;
    double k_over_root_m;
    double root_m;
    double inverse_root_m;
    double half_m_plus_1_over_m;  // (m + 1) / 2m
};

degree_constants constants_for(std::int32_t m)
{
    degree_constants dc{};
    const double n = static_cast<double>(m);
    dc.a = 1.0 / (n - 0.5);
    dc.b = 48.0 / (dc.a * dc.a);
    dc.c = ((20700.0 * dc.a / dc.b - 98.0) * dc.a - 16.0) * dc.a + 96.36;
    dc.d = ((94.5 / (dc.b + dc.c) - 3.0) / dc.b + 1.0) * std::sqrt(dc.a * pi / 2.0) * n;
    dc.two_over_n = 2.0 / n;
    dc.n_plus_6_over_n = (n + 6.0) / n;
    dc.d_term = 0.089 * dc.d + 0.822;
    dc.three_n_plus_6 = 3.0 * (n + 2.0);
    dc.half_over_n_plus_4 = 0.5 / (n + 4.0);
    dc.n_plus_1_over_n_plus_2 = (n + 1.0) / (n + 2.0);
    const bool odd = m % 2 != 0;
    dc.last = odd ? (m - 3) / 2 : m / 2 - 1;
    double coefficient = 1.0;
    dc.coefficients[0] = 1.0;
    for (std::int32_t j = 1; j <= dc.last; ++j) {
        const double twice = 2.0 * static_cast<double>(j);
        coefficient *= odd ? twice / (twice + 1.0) : (twice - 1.0) / twice;
        dc.coefficients[static_cast<std::size_t>(j)] = coefficient;
    }
    dc.root_m = std::sqrt(n);
    dc.inverse_root_m = 1.0 / dc.root_m;
    dc.half_m_plus_1_over_m = (n + 1.0) / (2.0 * n);
    dc.k_over_root_m = (n - 1.0) * coefficient * (odd ? 2.0 / pi : 1.0) * dc.inverse_root_m;
    return dc;
}

const degree_constants& constants(std::int32_t m)
{
    static const auto table = [] {
        std::array<degree_constants, most_degrees - fewest_degrees + 1> t{};
        for (std::int32_t m = fewest_degrees; m <= most_degrees; ++m) {
            t[static_cast<std::size_t>(m - fewest_degrees)] = constants_for(m);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(m - fewest_degrees)];
}

// The standard normal z with P(Z > z) = tail, 0 < tail <= 1/2, within
// 4.5e-4 (Abramowitz and Stegun 26.2.23); the Halley steps make up for it.
double normal_upper_quantile(double tail)
{
    const double t = std::sqrt(-2.0 * std::log(tail));
    return t - (2.515517 + (0.802853 + 0.010328 * t) * t) / (1.0 + (1.432788 + (0.189269 + 0.001308 * t) * t) * t);
}

// Hill's first approximation for the two-tail probability tail2 = 1 - p,
// squared.  His 1 / ((n + 6) / (n y) - 0.089 d - 0.822) is written
// y / ((n + 6) / n - (0.089 d + 0.822) y), which waits for one division
// less.
double hill_start_squared(const degree_constants& dc, std::int32_t m, double tail2)
{
    const double n = static_cast<double>(m);
    double y = std::pow(dc.d * tail2, dc.two_over_n);
    if (y > 0.05 + dc.a) {
        const double x = -normal_upper_quantile(tail2 / 2.0);
        double c = dc.c;
        if (m < 5) {
            c += 0.3 * (n - 4.5) * (x + 0.6);
        }
        c = (((0.05 * dc.d * x - 5.0) * x - 7.0) * x - 2.0) * x + dc.b + c;
        const double x2 = x * x;
        y = (((((0.4 * x2 + 6.3) * x2 + 36.0) * x2 + 94.5) / c - x2 - 3.0) / dc.b + 1.0) * x;
        return n * std::expm1(dc.a * y * y);
    }
    const double inverse_y = 1.0 / y;
    y = ((y / ((dc.n_plus_6_over_n - dc.d_term * y) * dc.three_n_plus_6) + dc.half_over_n_plus_4) * y - 1.0) *
            dc.n_plus_1_over_n_plus_2 +
        inverse_y;
    return n * y;
}

}  // namespace

double quick_quantile(std::int32_t m, double p)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (m < fewest_degrees || m > most_degrees ||
        !(p >= quick_quantile_levels.first && p <= quick_quantile_levels.second)) {
        return nan;
    }
    const degree_constants& dc = constants(m);
    const double fm = static_cast<double>(m);
    const bool odd = m % 2 != 0;
    double x_squared = hill_start_squared(dc, m, 1.0 - p);
    double x = std::sqrt(x_squared);
    for (int step = 0; step < 3; ++step) {
        if (!(x > 0.0 && x < 1e6)) {
            return nan;
        }
        // sin(theta) and cos(theta) = sqrt(q), from x and x^2 side by side.
        const double d = fm + x_squared;
        const double q = fm / d;
        const double root_d = std::sqrt(d);
        const double sine = x / root_d;
        const double cosine = dc.root_m / root_d;
        double sum = dc.coefficients[static_cast<std::size_t>(dc.last)];
        double power = 1.0;
        for (std::int32_t j = dc.last - 1; j >= 0; --j) {
            sum = sum * q + dc.coefficients[static_cast<std::size_t>(j)];
            power *= q;
        }
        // a: the probability; derivative: k cos^(m+1)(theta) / sqrt(m).
        double a = 0;
        double derivative = 0;
        if (odd) {
            a = (2.0 / pi) * (std::atan(x * dc.inverse_root_m) + sine * cosine * sum);
            derivative = dc.k_over_root_m * power * q * q;
        } else {
            a = sine * sum;
            derivative = dc.k_over_root_m * power * q * cosine;
        }
        // Halley, with A''/A' = -(m + 1) x / (m + x^2).
        const double f = a - p;
        const double delta = f / (derivative + f * dc.half_m_plus_1_over_m * x * q);
        x -= delta;
        x_squared = x * x;
        // Halley's steps converge cubically: a step within 2^-13 of x
        // leaves x within about 2^-40 of the crossing, or within the
        // rounding of the computed probability.
        if (std::abs(delta) <= 0x1p-13 * x) {
            return x;
        }
    }
    return nan;
}

}  // namespace critical::detail
