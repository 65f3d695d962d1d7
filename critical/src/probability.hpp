#pragma once
// The two-sided Student t probability P(|T| <= x) at points of the quantile
// search, with the very operations of the step-by-step search (so the bits
// agree), and beside it a proven bound on its rounding error.

#include <cstddef>
#include <cstdint>
#include <functional>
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
};

class probability_evaluator {
public:
    // m >= 3 degrees of freedom; c = 2 / pi as the computation has it.
    // checkpoint, when given, is passed between blocks of a long series and
    // must outlive the evaluator.
    probability_evaluator(std::int32_t m, double c, const std::function<void()>* checkpoint = nullptr);

    std::int32_t degrees() const noexcept { return m_; }

    // Passes the caller's checkpoint, if there is one.
    void pass_checkpoint() const;

    // The probability alone, for the walk through the points in order.
    double probability(double x) const;

    // The probability and its error bounds at up to max_batch points, their
    // series summed in one pass.
    static constexpr std::size_t max_batch = 4;
    void evaluate(std::span<const double> xs, std::span<evaluated_point> out) const;

    // Iterations of a long series between two passes of the checkpoint.
    static constexpr std::int64_t iterations_between_checkpoints = 1 << 16;

    // The running bound's per-term magnitudes at one point.
    struct series_sums {
        double s = 0;             // the series as the computation has it
        double weighted = 0;      // sum of j * term over the terms
        double partial_sums = 0;  // sum of the partial sums
    };

private:
    template <std::size_t count>
    void evaluate_batch(const double* xs, evaluated_point* out) const;

    template <std::size_t count>
    void sum_series(const double* q, series_sums* sums) const;

    double error_at(double x, const series_sums& sums) const;
    double error_beyond(double x, double w, const series_sums& sums) const;

    const std::function<void()>* checkpoint_;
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
};

}  // namespace critical::detail
