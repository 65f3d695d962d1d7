// The proven bound on the rounding error of the probability: its derivation,
// operation by operation, and its value at a point, beyond it, and between
// it and a point above.

#include "compat/bit.hpp"
#include "probability.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace critical::detail {

namespace {

// The unit roundoff of a double: rounding to nearest moves a result by at
// most this much relative to it.
constexpr double u = 0x1p-53;

// Running error bound of the probability.  Notation: fl(.) is one rounded
// operation, h(z) half a unit in the last place of a rounded result z, so
// |fl(v) - v| <= h(fl(v)) <= u |fl(v)|.  Capitals are the exact values of the
// same formulas (D = x^2 + m, Q = m / D, W = x sqrt(m) / D, Y = x / sqrt(D),
// S the exact series, A the exact probability); x itself and m are exact.
//
//   d = fl(fl(x x) + m):     |d - D| <= h(xx) + h(d), relative rho_d
//   q = fl(m / d):           relative rho_q <= rho_d + h(q) / q
//   series term j (i = j/2): three rounded operations per term and one use
//                            of q, so term_i = T_i (1 + e_i) with
//                            |e_i| <= i (3u + rho_q);
//   s = sum of the terms:    each addition errs by at most u s_i, so
//       |s - S| <= (3u + rho_q) sum(i term_i) + u sum(s_i),
//   both sums accumulated beside the series in the same pass.
//   t1 = fl(s + 1):          e_t1 = e_s + h(t1)
// odd m (Abramowitz and Stegun 26.7.3, A = (2/pi)(theta + W (1 + S))):
//   r1 = sqrt(m):            correctly rounded (IEEE 754 square root, which
//                            the C library documents as exact to 0.5 ulp),
//                            relative rho_r1 = h(r1) / r1
//   v = fl(x / r1):          e_v = |v| rho_r1 + h(v)
//   theta = atan(v):         the argument's error moves atan by at most
//                            e_v / (1 + v^2); the function is correctly
//                            rounded (cr_atan, checked against MPFR), so its
//                            own error is at most h(theta), half an ulp of
//                            the computed value, N = 1/2 ulp; it is taken in
//                            the ulp of theta (1 + 2^-50), which is at least
//                            the computed value's:
//                            e_theta = e_v / (1 + v^2) + N ulp(theta (1 + 2^-50)).
//   xr = fl(x r1), w = fl(xr / d):
//                            e_w = (|xr| rho_r1 + h(xr)) / d + |w| rho_d + h(w)
//   g = fl(t1 w):            e_g = |w| e_t1 + |t1| e_w + h(g)
//   hs = fl(g + theta):      e_h = e_g + e_theta + h(hs)
//   a = fl(hs c):            e_a = |c| e_h + |hs| |c - 2/pi| + h(a),
//                            where |c - 2/pi| is measured against 2/pi to
//                            32 digits.
// even m (Abramowitz and Stegun 26.7.4, A = Y (1 + S)):
//   sq = fl(sqrt(d)):        relative rho_sq = rho_d / 2 + h(sq) / sq
//   y = fl(x / sq):          e_y = |y| rho_sq + h(y)
//   a = fl(y t1):            e_a = |t1| e_y + |y| e_t1 + h(a).
// These are first-order bounds.  Every relative error above is at most
// 3 k u < 0.75 * 2^-20 (k < 2^31), so the neglected products of two of them
// are below 2^-20 of the bound; the bound's own arithmetic (at most 2^30
// roundings in the sums of the series, relative 2^-23) adds less than that
// again.  The factor 1 + 2^-18 covers both.  A term that underflows errs by
// at most 2^-1074 in absolute terms, far less than the 2^-1000 added.
constexpr double atan_error_ulps = 0.5;
constexpr double higher_order_factor = 1.0 + 0x1p-18;
constexpr double underflow_allowance = 0x1p-1000;

// 2/pi to 32 digits as the sum of two doubles (0.63661977236758134307553505349005744...).
constexpr double two_over_pi_high = 0x1.45f306dc9c883p-1;
constexpr double two_over_pi_low = -0x1.6b01ec5417056p-55;

// h(z): half a unit in the last place of |z|; for the smallest numbers the
// half unit of the lowest normal binade, which covers the subnormal spacing.
double half_ulp(double z)
{
    constexpr std::uint64_t exponent_mask = 0x7ff0000000000000ULL;
    constexpr std::uint64_t fifty_three_binades = 53ULL << 52;
    const std::uint64_t exponent = compat::bit_cast<std::uint64_t>(z) & exponent_mask;
    if (exponent <= fifty_three_binades) {
        return 0x1p-1022;
    }
    return compat::bit_cast<double>(exponent - fifty_three_binades);
}

}  // namespace

double probability_evaluator::error_of_c(double c)
{
    return std::abs((c - two_over_pi_high) - two_over_pi_low) * (1.0 + 0x1p-40);
}

// The bound derived at the top of this file, at one point, from the values
// the computation had there.
double probability_evaluator::error_at(const point_values& values, const series_sums& sums) const
{
    const double d = values.d;
    const double q = values.q;
    const double rho_d = (half_ulp(values.xx) + half_ulp(d)) / d;
    const double rho_q = rho_d + half_ulp(q) / q;
    const double e_s = (3.0 * u + rho_q) * (sums.weighted / 2.0) + u * sums.partial_sums;
    const double t1 = values.t1;
    const double e_t1 = e_s + half_ulp(t1);
    double e_a = 0;
    if (m_ % 2 != 0) {
        const double rho_r1 = half_ulp(r1_) / r1_;
        const double v = values.v;
        const double e_v = std::abs(v) * rho_r1 + half_ulp(v);
        const double theta = values.theta;
        const double e_theta =
            e_v / (1.0 + v * v) + atan_error_ulps * 2.0 * half_ulp(std::abs(theta) * (1.0 + 0x1p-50));
        const double xr = values.xr;
        const double w = values.w;
        const double e_w = (std::abs(xr) * rho_r1 + half_ulp(xr)) / d + std::abs(w) * rho_d + half_ulp(w);
        const double g = t1 * w;
        const double e_g = std::abs(w) * e_t1 + std::abs(t1) * e_w + half_ulp(g);
        const double hs = g + theta;
        const double e_h = e_g + e_theta + half_ulp(hs);
        e_a = std::abs(c_) * e_h + std::abs(hs) * c_error_ + half_ulp(hs * c_);
    } else {
        const double sq = values.sq;
        const double rho_sq = rho_d / 2.0 + half_ulp(sq) / sq;
        const double y = values.y;
        const double e_y = std::abs(y) * rho_sq + half_ulp(y);
        e_a = std::abs(t1) * e_y + std::abs(y) * e_t1 + half_ulp(y * t1);
    }
    return e_a * higher_order_factor + underflow_allowance;
}

// The same bound for every point x' above x, from magnitudes that can only
// shrink as x' grows, or from their largest values:
//   - every relative rounding error is at most u (rho_d <= 2u, rho_q <= 3u,
//     rho_sq <= 2u, rho_r1 <= u);
//   - Q falls as |x'| grows, so every term of the series, every partial sum
//     and s fall with it: their sums at x (at 0 when x <= 0, where Q = 1)
//     bound those at x', up to the relative error of the computed terms,
//     which the higher-order factor covers;
//   - |Y| <= 1, theta <= pi/2, W <= 1/2 everywhere and W falls beyond
//     sqrt(m);
//   - below the top of a binade the rounding of y, hs c and y t1 errs by at
//     most u/2 while the result stays below 1; a result of 1 or more is
//     above every level p < 1, which is all the bound is used for.
void probability_evaluator::bound_beyond(double w, const series_sums& at_x, evaluated_point& point) const
{
    const series_sums* sums = &at_x;
    if (!(point.x > 0.0)) {
        sums = &series_at_zero();
    }
    const double e_s = ((3.0 * u + 3.0 * u) * (sums->weighted / 2.0) + u * sums->partial_sums) * higher_order_factor;
    point.series_bound = (sums->s + 1.0) * higher_order_factor;
    point.series_error = e_s + half_ulp(point.series_bound);
    double w_bound = 0.5;
    if (m_ % 2 != 0 && point.x > 0.0 && point.x >= r1_ * (1.0 + 0x1p-40)) {
        w_bound = std::abs(w) * (1.0 + 8.0 * u);
    }
    point.error_beyond = error_for(w_bound * higher_order_factor, 1.0, point);
}

// Points between lower.x and upper share the bounds of the series at lower.x,
// and there W and Y are smaller still: Y rises with x', and so does W below
// its maximum at sqrt(m).  With y_up and w_up computed at upper (relative
// errors 3u and 5u, as the derivation at the top gives them), the values
// computed at x' in (lower.x, upper] are at most y_up (1 + 3u) / (1 - 3u) <=
// y_up (1 + 8u) and, where upper lies below sqrt(m), w_up (1 + 5u) / (1 - 5u)
// <= w_up (1 + 16u).  Then h(y') <= u y' as well as u/2, so e_y <= 2u y +
// min(u/2, u y).  When upper is at or beyond sqrt(m) W has nothing to give
// for odd m, and the bound is error_beyond's.  An empty stretch needs none.
double probability_evaluator::error_between(const evaluated_point& lower, double upper) const
{
    if (!(upper > lower.x)) {
        return 0.0;
    }
    if (!(lower.x > 0.0)) {
        return lower.error_beyond;
    }
    double w_bound = 0.5;
    double y_bound = 1.0;
    if (m_ % 2 != 0) {
        if (!(upper * (1.0 + 0x1p-40) < r1_)) {
            return lower.error_beyond;
        }
        w_bound = upper * r1_ / (upper * upper + fm_) * (1.0 + 16.0 * u) * higher_order_factor;
    } else {
        y_bound = std::min(1.0, upper / std::sqrt(upper * upper + fm_) * (1.0 + 8.0 * u)) * higher_order_factor;
    }
    return std::min(lower.error_beyond, error_for(w_bound, y_bound, lower));
}

// The bound at every x' whose computed w' (odd m) or y' (even m) is at most
// w_bound or y_bound and whose series is bounded by the point's.
double probability_evaluator::error_for(double w_bound, double y_bound, const evaluated_point& point) const
{
    const double t1 = point.series_bound;
    const double e_t1 = point.series_error;
    double e_a = 0;
    if (m_ % 2 != 0) {
        // |e_v| / (1 + v^2) <= 2u |v| / (1 + v^2) <= u; theta < 2, so its ulp is at most 2u.
        const double e_theta = u + atan_error_ulps * 2.0 * u;
        const double e_w = 5.0 * u * w_bound;
        const double e_g = w_bound * e_t1 + t1 * e_w + u * w_bound * t1;
        // hs <= pi/2 + its error < 2: h(hs) <= u.
        const double e_h = e_g + e_theta + u;
        e_a = std::abs(c_) * e_h + 2.0 * c_error_ + u / 2.0;
    } else {
        const double e_y = 2.0 * u * y_bound + std::min(u / 2.0, u * y_bound);
        e_a = t1 * e_y + y_bound * e_t1 + u / 2.0;
    }
    return e_a * higher_order_factor + underflow_allowance;
}

}  // namespace critical::detail
