#pragma once
// The points of the quantile search.  Point i is the start point with the
// widened 0.001 subtracted i times, each subtraction rounded; the path lets
// the search look at any point without making the i subtractions before it.

#include <boost/container/small_vector.hpp>

#include <cstdint>

namespace critical::detail {

class search_path {
public:
    // start: the search's first x; step: the widened 0.001.
    search_path(double start, double step);

    // The value of point i (i >= 0; point 0 is the start itself), bit for
    // bit the one that i rounded subtractions give.  Inline for the last
    // run, where ordinary searches run: there the product of the spacing and
    // an index difference below 2^29 is exact (see run_point).
    double point(std::int64_t i) const
    {
        const run& last = runs_.back();
        if (i >= last.first_index && i - last.first_index < exact_product_below) {
            return last.first - static_cast<double>(i - last.first_index) * last.spacing;
        }
        return run_point(i);
    }

    // The amount each subtraction takes off before rounding: point i + 1 is
    // point i minus this, rounded.
    double step() const noexcept { return step_; }

private:
    // A stretch of the path where every subtraction takes off the same
    // amount: point first_index + j is first - j * spacing, exactly.
    struct run {
        std::int64_t first_index;
        double first;
        double spacing;
    };
    static constexpr std::int64_t exact_product_below = std::int64_t{1} << 29;

    // Point i on the run it falls in, whatever its distance from the run's start.
    double run_point(std::int64_t i) const;

    double step_;
    // One run below 2^20, where ordinary searches start; a few per binade
    // above it.  Kept in place for the usual few, so a search allocates nothing.
    boost::container::small_vector<run, 8> runs_;
};

}  // namespace critical::detail
