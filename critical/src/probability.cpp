// The probability of the step-by-step search at one point or several in one
// pass: the series with the search's own operations, the checkpoint and
// progress passed inside long series.

#include "probability.hpp"

#include "checked_double.hpp"
#include "correctly_rounded/correctly_rounded.hpp"
#include "search_checkpoint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace critical::detail {

namespace {

// Once every term of a series lies below 2^-1000 the series can no longer
// change its sum s: s is at least its first term, q/2 or 2q/3, and q is at
// least 3 / 2^55 (|x| < 2^27), so half a unit in the last place of s is far
// above 2^-1000.  The terms cannot climb back either: each is the last one
// times j0 / jd or jd / j1 (at most 1 - 2^-31) and q <= 1, with three
// roundings, each at most a relative u or, among the subnormal numbers,
// 2^-1075 absolute, which a later factor j0 or jd < 2^31 raises to 2^-1044
// at most: a term adds at most 2^-1043 to the one before, and after at most
// 2^30 more terms it is still below 2^-1000 + 2^-1013 < 2^-999.  So the rest of
// the series leaves s as it is (it would only raise inexact and underflow,
// which are not trapped), and the sums of the error bound take their
// largest values: each of the r iterations left adds s to the partial sums
// and at most k 2^-999 to the weighted sum.  Terms get stuck there: below
// 2^-1022 a term divided by jd rounds up to the smallest subnormal number
// while q j0 / jd exceeds one half, and every operation on such numbers is
// slow.
constexpr double negligible_term = 0x1p-1000;
constexpr double negligible_term_bound = 0x1p-999;
// Iterations between two looks at the terms.
constexpr std::int64_t iterations_between_looks = 1 << 12;

}  // namespace

probability_evaluator::probability_evaluator(std::int32_t m, double c, const search_options* options)
    : options_(options), m_(m), k_(static_cast<std::int64_t>(m) - 2), fm_(static_cast<double>(m)), c_(c),
      c_error_(error_of_c(c)), r1_(std::sqrt(fm_))
{}

void probability_evaluator::pass_checkpoint() const
{
    pass_checkpoint(0, 0.0);
}

// The progress is reported inside a long series, and between points once
// their series together have reached the length of a block.
void probability_evaluator::pass_checkpoint(std::size_t points_in_progress, double fraction_summed) const
{
    if (options_ == nullptr) {
        return;
    }
    const bool report = points_in_progress > 0 || iterations_since_report_ >= iterations_between_checkpoints;
    if (report) {
        iterations_since_report_ = 0;
    }
    pass_search_checkpoint(*options_, report,
                           {points_evaluated_, static_cast<std::int64_t>(points_in_progress), fraction_summed});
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
    std::int64_t next_checkpoint = 2 + 2 * iterations_between_checkpoints;
    while (j <= k_) {
        const std::int64_t block_end = std::min(k_, j + 2 * (iterations_between_looks - 1));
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
        if (j > k_) {
            break;
        }
        if (std::all_of(term, term + count, [](double t) { return t < negligible_term; })) {
            const auto left = static_cast<double>((k_ - j) / 2 + 1);
            for (std::size_t c = 0; c < count; ++c) {
                partial[c] += left * s[c];
                weighted[c] += left * static_cast<double>(k_) * negligible_term_bound;
            }
            break;
        }
        if (j >= next_checkpoint) {
            next_checkpoint += 2 * iterations_between_checkpoints;
            pass_checkpoint(count, static_cast<double>(j) / static_cast<double>(k_));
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
        const double theta = cr_atan(x / r1_);
        const double w = x * r1_ / d;
        a = ((sums.s + 1.0) * w + theta) * c_;
    } else {
        a = x / std::sqrt(d) * (sums.s + 1.0);
    }
    check_point_flags(flags_of_point(x, d, a));
    count_points(1);
    return a;
}

template <std::size_t count>
void probability_evaluator::evaluate_batch(const double* xs, evaluated_point* out, double bounded_above) const
{
    point_values values[count];
    double q[count];
    for (std::size_t c = 0; c < count; ++c) {
        point_values& v = values[c];
        v.x = xs[c];
        v.xx = v.x * v.x;
        v.d = v.xx + fm_;
        v.q = fm_ / v.d;
        q[c] = v.q;
    }
    series_sums sums[count];
    sum_series<count>(q, sums);
    int classified = 0;
    for (std::size_t c = 0; c < count; ++c) {
        point_values& v = values[c];
        v.t1 = sums[c].s + 1.0;
        double a = 0;
        if (m_ % 2 != 0) {
            v.v = v.x / r1_;
            v.theta = cr_atan(v.v);
            v.xr = v.x * r1_;
            v.w = v.xr / v.d;
            a = (v.t1 * v.w + v.theta) * c_;
        } else {
            v.sq = std::sqrt(v.d);
            v.y = v.x / v.sq;
            a = v.y * v.t1;
        }
        if (a > bounded_above) {
            out[c] = {v.x, a, error_at(v, sums[c]), 0, 0, 0};
            bound_beyond(v.w, sums[c], out[c]);
        } else {
            constexpr double none = std::numeric_limits<double>::infinity();
            out[c] = {v.x, a, none, none, none, none};
        }
        classified |= flags_of_point(v.x, v.d, a);
    }
    check_point_flags(classified);
    count_points(count);
}

void probability_evaluator::count_points(std::size_t count) const
{
    points_evaluated_ += static_cast<std::int64_t>(count);
    iterations_since_report_ += static_cast<std::int64_t>(count) * (k_ / 2 + 1);
}

void probability_evaluator::evaluate(std::span<const double> xs, std::span<evaluated_point> out,
                                     double bounded_above) const
{
    switch (xs.size()) {
    case 1:
        evaluate_batch<1>(xs.data(), out.data(), bounded_above);
        break;
    case 2:
        evaluate_batch<2>(xs.data(), out.data(), bounded_above);
        break;
    case 3:
        evaluate_batch<3>(xs.data(), out.data(), bounded_above);
        break;
    default:
        evaluate_batch<4>(xs.data(), out.data(), bounded_above);
        break;
    }
}

// The series at x = 0, where q = 1 and its terms are largest.
const probability_evaluator::series_sums& probability_evaluator::series_at_zero() const
{
    if (!have_series_at_zero_) {
        const double q_at_zero = 1.0;
        sum_series<1>(&q_at_zero, &series_at_zero_);
        have_series_at_zero_ = true;
    }
    return series_at_zero_;
}

}  // namespace critical::detail
