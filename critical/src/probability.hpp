#pragma once
// The two-sided Student t probability P(|T| <= x) at points of the quantile
// search, with the very operations of the step-by-step search (so the bits
// agree), and beside it a proven bound on its rounding error.

#include "critical/critical_value.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace critical::detail {

// One evaluated point.
struct evaluated_point {
    double x;
    double a;      // the computed probability, bit for bit the step-by-step one
    double error;  // |a - P(|T| <= x)| <= error
    // Holds for the computed probability at every point x' > x: either its
    // error is at most this, or it computes to 1 or more, above any level.
    double error_beyond;
    // Bounds, at every point x' > x, on 1 + s as computed there and on its
    // error: what error_between is made of.
    double series_bound;
    double series_error;
};

class probability_evaluator {
public:
    // m >= 3 degrees of freedom; c = 2 / pi as the computation has it.
    // options, when given, must outlive the evaluator: their checkpoint and
    // progress are passed between points and between blocks of a long series.
    probability_evaluator(std::int32_t m, double c, const search_options* options = nullptr);

    std::int32_t degrees() const noexcept { return m_; }

    // Passes the caller's checkpoint and progress, if there are any.
    void pass_checkpoint() const;

    // Points whose probability this evaluator has computed so far.
    std::int64_t points_evaluated() const noexcept { return points_evaluated_; }

    // The probability alone, for the walk through the points in order.
    double probability(double x) const;

    // The probability and its error bounds at up to max_batch points, their
    // series summed in one pass.  Only the points whose probability exceeds
    // bounded_above get their bounds; the others' are infinite.  A search
    // passes its level: a point that computes at or below it is never clear,
    // whatever its bound, and so never needs one.
    static constexpr std::size_t max_batch = 4;
    void evaluate(std::span<const double> xs, std::span<evaluated_point> out,
                  double bounded_above = -std::numeric_limits<double>::infinity()) const;

    // A bound on the error of the computed probability at every point x' of
    // (lower.x, upper], as error_beyond is for every x' > lower.x, and never
    // larger than that; or the computed probability there is 1 or more.
    double error_between(const evaluated_point& lower, double upper) const;

    // Iterations of a long series between two passes of the checkpoint.
    static constexpr std::int64_t iterations_between_checkpoints = 1 << 16;

    // The rounded values the probability at one point is computed from,
    // kept for its bound: x^2, d = x^2 + m, q = m / d and t1 = s + 1; for
    // odd m v = x / sqrt(m), theta = atan(v), xr = x sqrt(m) and w = xr / d;
    // for even m sq = sqrt(d) and y = x / sq.
    struct point_values {
        double x = 0, xx = 0, d = 0, q = 0, t1 = 0;
        double v = 0, theta = 0, xr = 0, w = 0;
        double sq = 0, y = 0;
    };

    // The running bound's per-term magnitudes at one point.
    struct series_sums {
        double s = 0;             // the series as the computation has it
        double weighted = 0;      // sum of j * term over the terms
        double partial_sums = 0;  // sum of the partial sums
    };

private:
    template <std::size_t count>
    void evaluate_batch(const double* xs, evaluated_point* out, double bounded_above) const;

    template <std::size_t count>
    void sum_series(const double* q, series_sums* sums) const;

    void pass_checkpoint(std::size_t points_in_progress, double fraction_summed) const;
    void count_points(std::size_t count) const;
    const series_sums& series_at_zero() const;
    static double error_of_c(double c);
    double error_at(const point_values& values, const series_sums& sums) const;
    void bound_beyond(double w, const series_sums& at_x, evaluated_point& point) const;
    double error_for(double w_bound, double y_bound, const evaluated_point& point) const;

    const search_options* options_;
    std::int32_t m_;
    std::int64_t k_;  // m - 2, the last index of the series
    double fm_;       // m as a double
    double c_;        // 2 / pi as computed
    double c_error_;  // |c - 2/pi|
    double r1_;       // sqrt(fm), odd m
    // The series at x = 0, where its terms are largest; only for points at
    // or below zero, computed when first needed.
    mutable bool have_series_at_zero_ = false;
    mutable series_sums series_at_zero_;
    mutable std::int64_t points_evaluated_ = 0;
    mutable std::int64_t iterations_since_report_ = 0;
};

}  // namespace critical::detail
