#include "probability.hpp"

#include "checked_double.hpp"
#include "search_checkpoint.hpp"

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
//                            e_v / (1 + v^2); the function's own error is
//                            at most 1 ulp by the C library's table of known
//                            maximum errors (GNU C Library manual, "Known
//                            Maximum Errors in Math Functions", atan, double,
//                            x86_64).  We take twice that, N = 2 ulps, in
//                            the ulp of theta (1 + 2^-50): when the computed
//                            value lies just below a power of two and the
//                            exact one above it, that is the exact one's ulp
//                            (N ulps are less than 2^-50 relative), otherwise
//                            it is at least the exact one's:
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
constexpr double atan_error_ulps = 2.0;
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
    const std::uint64_t exponent = std::bit_cast<std::uint64_t>(z) & exponent_mask;
    if (exponent <= fifty_three_binades) {
        return 0x1p-1022;
    }
    return std::bit_cast<double>(exponent - fifty_three_binades);
}

}  // namespace

probability_evaluator::probability_evaluator(std::int32_t m, double c, const std::function<void()>* checkpoint)
    : checkpoint_(checkpoint), m_(m), k_(static_cast<std::int64_t>(m) - 2), fm_(static_cast<double>(m)), c_(c),
      c_error_(std::abs((c - two_over_pi_high) - two_over_pi_low) * (1.0 + 0x1p-40)), r1_(std::sqrt(fm_))
{}

void probability_evaluator::pass_checkpoint() const
{
    if (checkpoint_ != nullptr) {
        pass_search_checkpoint(*checkpoint_);
    }
}

// The series of the step-by-step search at `count` points at once: the same
// operations in the same order for each point, interleaved so that the
// divisions of different points overlap.  A long series passes the
// checkpoint now and then, so that a paused run holds even inside one point.
template <std::size_t count>
void probability_evaluator::sum_series(const double* q, series_sums* sums) const
{
    double term[count];
    double s[count];
    double weighted[count];
    double partial[count];
    for (std::size_t c = 0; c < count; ++c) {
        term[c] = 1.0;
        s[c] = 0.0;
        weighted[c] = 0.0;
        partial[c] = 0.0;
    }
    const bool odd = m_ % 2 != 0;
    std::int64_t j = 2;
    while (j <= k_) {
        const std::int64_t block_end = std::min(k_, j + 2 * (iterations_between_checkpoints - 1));
        for (; j <= block_end; j += 2) {
            const double jd = static_cast<double>(j);
            if (odd) {
                const double j1 = static_cast<double>(j + 1);
                for (std::size_t c = 0; c < count; ++c) {
                    term[c] = jd * term[c] * q[c] / j1;
                    s[c] = s[c] + term[c];
                    weighted[c] += jd * term[c];
                    partial[c] += s[c];
                }
            } else {
                const double j0 = static_cast<double>(j - 1);
                for (std::size_t c = 0; c < count; ++c) {
                    term[c] = j0 * (term[c] / jd) * q[c];
                    s[c] = s[c] + term[c];
                    weighted[c] += jd * term[c];
                    partial[c] += s[c];
                }
            }
        }
        if (j <= k_) {
            pass_checkpoint();
        }
    }
    for (std::size_t c = 0; c < count; ++c) {
        sums[c] = {s[c], weighted[c], partial[c]};
    }
}

double probability_evaluator::probability(double x) const
{
    const double d = x * x + fm_;
    double q = fm_ / d;
    series_sums sums;
    if (k_ >= 2) {
        sum_series<1>(&q, &sums);
    }
    double a = 0;
    if (m_ % 2 != 0) {
        const double theta = std::atan(x / r1_);
        const double w = x * r1_ / d;
        a = ((sums.s + 1.0) * w + theta) * c_;
    } else {
        a = x / std::sqrt(d) * (sums.s + 1.0);
    }
    check_floating_point_flags();
    return a;
}

template <std::size_t count>
void probability_evaluator::evaluate_batch(const double* xs, evaluated_point* out) const
{
    double q[count];
    for (std::size_t c = 0; c < count; ++c) {
        q[c] = fm_ / (xs[c] * xs[c] + fm_);
    }
    series_sums sums[count];
    sum_series<count>(q, sums);
    for (std::size_t c = 0; c < count; ++c) {
        const double x = xs[c];
        const double d = x * x + fm_;
        double a = 0;
        double w = 0;
        if (m_ % 2 != 0) {
            const double theta = std::atan(x / r1_);
            w = x * r1_ / d;
            a = ((sums[c].s + 1.0) * w + theta) * c_;
        } else {
            a = x / std::sqrt(d) * (sums[c].s + 1.0);
        }
        out[c] = {x, a, error_at(x, sums[c]), error_beyond(x, w, sums[c])};
    }
    check_floating_point_flags();
}

void probability_evaluator::evaluate(std::span<const double> xs, std::span<evaluated_point> out) const
{
    switch (xs.size()) {
    case 1:
        evaluate_batch<1>(xs.data(), out.data());
        break;
    case 2:
        evaluate_batch<2>(xs.data(), out.data());
        break;
    case 3:
        evaluate_batch<3>(xs.data(), out.data());
        break;
    default:
        evaluate_batch<4>(xs.data(), out.data());
        break;
    }
}

// The bound derived at the top of this file, at one point, from the values
// the computation had there (recomputed bit for bit: each is one rounded
// operation on the same operands).
double probability_evaluator::error_at(double x, const series_sums& sums) const
{
    const double xx = x * x;
    const double d = xx + fm_;
    const double q = fm_ / d;
    const double rho_d = (half_ulp(xx) + half_ulp(d)) / d;
    const double rho_q = rho_d + half_ulp(q) / q;
    const double e_s = (3.0 * u + rho_q) * (sums.weighted / 2.0) + u * sums.partial_sums;
    const double t1 = sums.s + 1.0;
    const double e_t1 = e_s + half_ulp(t1);
    double e_a = 0;
    if (m_ % 2 != 0) {
        const double rho_r1 = half_ulp(r1_) / r1_;
        const double v = x / r1_;
        const double theta = std::atan(v);
        const double e_v = std::abs(v) * rho_r1 + half_ulp(v);
        const double e_theta =
            e_v / (1.0 + v * v) + atan_error_ulps * 2.0 * half_ulp(std::abs(theta) * (1.0 + 0x1p-50));
        const double xr = x * r1_;
        const double w = xr / d;
        const double e_w = (std::abs(xr) * rho_r1 + half_ulp(xr)) / d + std::abs(w) * rho_d + half_ulp(w);
        const double g = t1 * w;
        const double e_g = std::abs(w) * e_t1 + std::abs(t1) * e_w + half_ulp(g);
        const double hs = g + theta;
        const double e_h = e_g + e_theta + half_ulp(hs);
        e_a = std::abs(c_) * e_h + std::abs(hs) * c_error_ + half_ulp(hs * c_);
    } else {
        const double sq = std::sqrt(d);
        const double rho_sq = rho_d / 2.0 + half_ulp(sq) / sq;
        const double y = x / sq;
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
double probability_evaluator::error_beyond(double x, double w, const series_sums& at_x) const
{
    const series_sums* sums = &at_x;
    if (!(x > 0.0)) {
        if (!have_series_at_zero_) {
            const double q_at_zero = 1.0;
            sum_series<1>(&q_at_zero, &series_at_zero_);
            have_series_at_zero_ = true;
        }
        sums = &series_at_zero_;
    }
    const double e_s = ((3.0 * u + 3.0 * u) * (sums->weighted / 2.0) + u * sums->partial_sums) * higher_order_factor;
    const double t1 = (sums->s + 1.0) * higher_order_factor;
    const double e_t1 = e_s + half_ulp(t1);
    double e_a = 0;
    if (m_ % 2 != 0) {
        // |e_v| / (1 + v^2) <= 2u |v| / (1 + v^2) <= u; theta < 2, so its ulp is at most 2u.
        const double e_theta = u + atan_error_ulps * 2.0 * u;
        const bool past_maximum_of_w = x > 0.0 && x >= r1_ * (1.0 + 0x1p-40);
        const double w_bound = (past_maximum_of_w ? std::abs(w) * (1.0 + 8.0 * u) : 0.5) * higher_order_factor;
        const double e_w = 5.0 * u * w_bound;
        const double e_g = w_bound * e_t1 + t1 * e_w + u * w_bound * t1;
        // hs <= pi/2 + its error < 2: h(hs) <= u.
        const double e_h = e_g + e_theta + u;
        e_a = std::abs(c_) * e_h + 2.0 * c_error_ + u / 2.0;
    } else {
        const double e_y = 2.0 * u + u / 2.0;
        e_a = t1 * e_y + e_t1 + u / 2.0;
    }
    return e_a * higher_order_factor + underflow_allowance;
}

}  // namespace critical::detail
