#pragma once
// The search for the step-by-step stop, shared by its two files: the
// evaluated points and their clear test, the prediction, gallop and
// bisection (quantile_search.cpp), and the walk through undecided points
// with the bisection it falls back on (search_walk.cpp).

#include "probability.hpp"
#include "quantile_search.hpp"
#include "search_path.hpp"

#include <boost/container/small_vector.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace critical::detail {

class stop_finder {
public:
    stop_finder(const search_path& path, const probability_evaluator& evaluator, double p, std::int64_t walk_budget);

    search_stop find(double predicted_x);

private:
    struct cached_point {
        std::int64_t index;
        evaluated_point point;
        // Proven: every point up to this one computes above p.
        bool clear;
        // The upper end of the stretch its clear test last covered.
        double tested_upper;
    };

    // Series long enough that four points in one pass cost little more than
    // one: the search then evaluates its points four at a time.
    static constexpr std::int64_t long_series = 4096;

    std::int64_t predicted_index(double predicted_x) const;
    const cached_point* cached(std::int64_t index) const;
    void insert(const cached_point& point);
    void evaluate(std::span<const std::int64_t> indices);
    void keep(std::span<const std::int64_t> indices, std::span<const evaluated_point> points);
    void settle_clear_points();
    bool is_clear(const evaluated_point& point, double upper) const;
    std::optional<search_stop> decide_pair(std::int64_t predicted);
    void climb_ladder(std::int64_t anchor);
    std::pair<std::int64_t, std::int64_t> bracket() const;
    void narrow();
    std::array<std::int64_t, 4> probes(std::int64_t last_clear, std::int64_t not_clear) const;
    bool walk_from(std::int64_t last_clear, search_stop& stop);
    bool walk_in_batches(std::int64_t last_clear, std::int64_t last_walked, search_stop& stop);
    search_stop bisection_fallback();
    void prefetch(std::span<const std::int64_t> indices);
    const double* recent(std::int64_t index) const;
    void remember(std::int64_t index, double a);
    double probability(std::int64_t index);

    const search_path& path_;
    const probability_evaluator& evaluator_;
    double p_;
    std::int32_t m_;
    std::int64_t series_length_;
    std::int64_t walk_budget_;
    bool batched_;
    std::int64_t points_before_;  // the evaluator's count when the search began
    // The evaluated points by index: those of the prediction, the gallop,
    // the bisection and a walk in batches, so that no point is evaluated
    // twice (a walk one point at a time, through short series, is not
    // kept).  Kept in place for the usual two to four.
    boost::container::small_vector<cached_point, 4> cache_;
    // The last points of the fallback, which asks for some of them again; its
    // walk back can be long, so it keeps no more.
    std::array<std::pair<std::int64_t, double>, 8> recent_{};
    std::size_t recent_next_ = 0;
};

}  // namespace critical::detail
