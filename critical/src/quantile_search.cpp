// The search for the step-by-step stop.  The exact probability rises with
// x, so along the downward path it falls; the computed one follows it up to
// its proven error bound.  A point whose computed probability exceeds p by
// more than its own bound plus the bound of every point above it is "clear":
// every point before it computes above p as well, so the step-by-step search
// passes it.  The stop is therefore the first point after the last clear
// point (in path order) that computes at or below p.
//
// On ordinary inputs the crossing is predicted from the continuous quantile;
// the point before it is clear and the point itself computes below p, so two
// evaluations decide.  When the prediction misses, a gallop and a bisection
// on the clear test find a clear point followed by one that is not.  Near a
// level so close to 1 that the computed probabilities cannot be told from p
// for many points, the points after the last clear one are evaluated in
// order up to the first at or below p, exactly as the step-by-step search
// would meet them.

#include "quantile_search.hpp"

#include "checked_double.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <limits>

namespace critical::detail {

double continuous_quantile(std::int32_t m, double p)
{
    if (!(std::abs(p) < 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (p == 0.0) {
        return 0.0;
    }
    using namespace boost::math::policies;
    using quiet = policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
                         underflow_error<ignore_error>, evaluation_error<ignore_error>, rounding_error<ignore_error>,
                         indeterminate_result_error<ignore_error>>;
    double x = std::numeric_limits<double>::quiet_NaN();
    try {
        // P(|T| <= x) = p  <=>  P(T > x) = (1 - p) / 2; the complement keeps
        // the digits of 1 - p for p near 1.  The probability is odd in x.
        const boost::math::students_t_distribution<double, quiet> distribution(static_cast<double>(m));
        const double tail = (1.0 - std::abs(p)) / 2.0;
        x = std::copysign(boost::math::quantile(boost::math::complement(distribution, tail)), p);
    } catch (...) {
        x = std::numeric_limits<double>::quiet_NaN();
    }
    // The computation reaches here with none of the trapped exceptions
    // raised (each would have ended it), so whatever Boost raised is cleared.
    clear_floating_point_flags();
    return x;
}

namespace {

// Series iterations of the walk in order before it gives up (about a third of
// a second): beyond that the points cannot be decided in reasonable time.
constexpr std::int64_t walk_work_budget = std::int64_t{1} << 24;

// Series long enough that four points in one pass cost little more than
// one: the crossing and a point either side of the pair are summed at once,
// so that a prediction off by one grid point needs no second pass.
constexpr std::int64_t long_series = 4096;

class stop_finder {
public:
    stop_finder(const search_path& path, const probability_evaluator& evaluator, double p)
        : path_(path), evaluator_(evaluator), p_(p), m_(evaluator.degrees()),
          series_length_(std::max<std::int64_t>(m_ / 2, 1))
    {}

    search_stop find(double predicted_x);

private:
    // Left uninitialised until used: the search is often over in two points.
    struct cached_point {
        std::int64_t index;
        evaluated_point point;
        bool clear;
    };

    std::int64_t predicted_index(double predicted_x) const;
    void evaluate(std::span<const std::int64_t> indices);
    const cached_point* cached(std::int64_t index) const;
    bool clear(std::int64_t index);
    bool walk_from(std::int64_t last_clear, search_stop& stop);
    search_stop bisection_fallback();
    double probability(std::int64_t index);

    const search_path& path_;
    const probability_evaluator& evaluator_;
    double p_;
    std::int32_t m_;
    std::int64_t series_length_;
    // The evaluated points of the gallop and the bisection, by index; a few
    // dozen at most, so that no point is evaluated twice.
    std::array<cached_point, 128> cache_;
    std::size_t cached_count_ = 0;
    std::int64_t points_evaluated_ = 0;
};

const stop_finder::cached_point* stop_finder::cached(std::int64_t index) const
{
    const auto* end = cache_.data() + cached_count_;
    const auto* at =
        std::lower_bound(cache_.data(), end, index, [](const cached_point& c, std::int64_t i) { return c.index < i; });
    return (at != end && at->index == index) ? at : nullptr;
}

// Evaluates the points not evaluated yet, their series in one pass.
void stop_finder::evaluate(std::span<const std::int64_t> indices)
{
    std::array<double, probability_evaluator::max_batch> xs{};
    std::array<std::int64_t, probability_evaluator::max_batch> fresh{};
    std::size_t count = 0;
    for (const std::int64_t index : indices) {
        if (cached(index) == nullptr && count < xs.size() &&
            std::find(fresh.begin(), fresh.begin() + count, index) == fresh.begin() + count) {
            fresh[count] = index;
            xs[count] = path_.point(index);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    std::array<evaluated_point, probability_evaluator::max_batch> points{};
    evaluator_.pass_checkpoint();
    evaluator_.evaluate(std::span(xs.data(), count), std::span(points.data(), count));
    points_evaluated_ += static_cast<std::int64_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (cached_count_ == cache_.size()) {
            return;
        }
        const evaluated_point& point = points[i];
        // a - p is exact for neighbouring values and otherwise rounds by a
        // relative u at most, which the factor covers.
        const bool is_clear = point.a - p_ > (point.error + point.error_beyond) * (1.0 + 0x1p-40);
        auto* end = cache_.data() + cached_count_;
        auto* at = std::lower_bound(cache_.data(), end, fresh[i],
                                    [](const cached_point& c, std::int64_t idx) { return c.index < idx; });
        std::move_backward(at, end, end + 1);
        *at = {fresh[i], point, is_clear};
        ++cached_count_;
    }
}

bool stop_finder::clear(std::int64_t index)
{
    if (const cached_point* c = cached(index)) {
        return c->clear;
    }
    const std::array<std::int64_t, 1> one{index};
    evaluate(one);
    const cached_point* c = cached(index);
    return c != nullptr && c->clear;
}

double stop_finder::probability(std::int64_t index)
{
    if (const cached_point* c = cached(index)) {
        return c->point.a;
    }
    evaluator_.pass_checkpoint();
    ++points_evaluated_;
    return evaluator_.probability(path_.point(index));
}

// The first index whose point lies at or below x: there the exact
// probability no longer exceeds p.
std::int64_t stop_finder::predicted_index(double predicted_x) const
{
    const double first = path_.point(1);
    if (!std::isfinite(predicted_x) || !(first > predicted_x)) {
        return 1;
    }
    // Below 2^20 the points lie a step apart, so the distance in steps is
    // nearly the index; a few moves correct it.  Above, or when it is off,
    // doubling and halving find it.
    const double estimate = std::ceil((first - predicted_x) / path_.step()) + 1.0;
    if (estimate < 0x1p50) {
        std::int64_t index = std::max<std::int64_t>(static_cast<std::int64_t>(estimate), 2);
        for (int move = 0; move < 4; ++move) {
            if (path_.point(index) > predicted_x) {
                ++index;
            } else if (path_.point(index - 1) <= predicted_x) {
                --index;
            } else {
                return index;
            }
        }
    }
    std::int64_t above = 1;
    std::int64_t below = 2;
    while (path_.point(below) > predicted_x) {
        above = below;
        if (below > (std::int64_t{1} << 50)) {
            return 1;
        }
        below *= 2;
    }
    while (below - above > 1) {
        const std::int64_t middle = above + (below - above) / 2;
        (path_.point(middle) > predicted_x ? above : below) = middle;
    }
    return below;
}

// Walks the points after the last clear one in order, as the step-by-step
// search meets them, up to the first that computes at or below p.  False when
// that would take longer than the budget.
bool stop_finder::walk_from(std::int64_t last_clear, search_stop& stop)
{
    const std::int64_t most_points = std::max<std::int64_t>(walk_work_budget / series_length_, 64);
    evaluated_point previous{};
    if (const cached_point* c = cached(last_clear)) {
        previous = c->point;
    }
    // The points come in path order, so the next one is one rounded
    // subtraction away, and the evaluated points ahead are met in turn.
    const cached_point* next_cached =
        std::upper_bound(cache_.data(), cache_.data() + cached_count_, last_clear,
                         [](std::int64_t i, const cached_point& c) { return i < c.index; });
    const cached_point* const cache_end = cache_.data() + cached_count_;
    double x = path_.point(last_clear + 1);
    for (std::int64_t i = last_clear + 1; i - last_clear <= most_points; ++i) {
        evaluated_point current{};
        if (next_cached != cache_end && next_cached->index == i) {
            current = next_cached->point;
            ++next_cached;
        } else {
            current.x = x;
            evaluator_.pass_checkpoint();
            current.a = evaluator_.probability(x);
            ++points_evaluated_;
        }
        if (!(current.a > p_)) {
            stop.last = i;
            stop.lower = current;
            stop.upper = previous;
            return true;
        }
        previous = current;
        x = x - path_.step();
    }
    return false;
}

search_stop stop_finder::find(double predicted_x)
{
    const std::int64_t predicted = std::max<std::int64_t>(predicted_index(predicted_x), 2);
    if (series_length_ >= long_series) {
        const std::array<std::int64_t, 4> around{predicted - 2 > 0 ? predicted - 2 : predicted + 2, predicted - 1,
                                                 predicted, predicted + 1};
        evaluate(around);
    } else {
        const std::array<std::int64_t, 2> pair{predicted - 1, predicted};
        evaluate(pair);
    }

    // The last clear point known and the first point after it known not clear.
    std::int64_t last_clear = 0;
    std::int64_t not_clear = 0;
    for (std::size_t i = 0; i < cached_count_; ++i) {
        if (cache_[i].clear) {
            last_clear = cache_[i].index;
        }
    }
    for (std::size_t i = 0; i < cached_count_; ++i) {
        if (!cache_[i].clear && cache_[i].index > last_clear) {
            not_clear = cache_[i].index;
            break;
        }
    }
    if (not_clear == 0) {
        // The crossing lies further down: gallop down.
        for (std::int64_t gap = 1;; gap *= 2) {
            const std::int64_t index = last_clear + gap;
            if (!clear(index)) {
                not_clear = index;
                break;
            }
            last_clear = index;
        }
    } else if (last_clear == 0) {
        // Further up, or no point before it clears p by its bound: gallop up.
        for (std::int64_t gap = 1;; gap *= 2) {
            const std::int64_t index = not_clear - gap;
            if (index < 1) {
                break;
            }
            if (clear(index)) {
                last_clear = index;
                break;
            }
            not_clear = index;
        }
    }
    while (not_clear - last_clear > 1) {
        const std::int64_t middle = last_clear + (not_clear - last_clear) / 2;
        (clear(middle) ? last_clear : not_clear) = middle;
    }

    search_stop stop;
    if (!walk_from(last_clear, stop)) {
        stop = bisection_fallback();
    }
    stop.points_evaluated = points_evaluated_;
    return stop;
}

// Where even the proven bound leaves too many points undecided (a level
// within a few rounding errors of 1), the search keeps what it always found
// there: doubling and halving to a point at or below p, then walking back
// while the points lie within a generous margin of p; when 1 - p itself is
// within that margin no point can be ordered and the bisection's point is
// kept.
search_stop stop_finder::bisection_fallback()
{
    std::int64_t above = 1;
    std::int64_t not_above = 2;
    while (probability(not_above) > p_) {
        above = not_above;
        not_above *= 2;
    }
    while (not_above - above > 1) {
        const std::int64_t middle = above + (not_above - above) / 2;
        (probability(middle) > p_ ? above : not_above) = middle;
    }
    const double margin = 2.0 * (16.0 * static_cast<double>(m_) + 128.0) * 0x1p-53;
    std::int64_t last = not_above;
    if (1.0 - p_ > 2.0 * margin) {
        for (std::int64_t i = not_above - 1; i > 1; --i) {
            const double excess = probability(i) - p_;
            if (excess > margin) {
                break;
            }
            if (excess <= 0.0) {
                last = i;
            }
        }
    }
    search_stop stop;
    stop.last = last;
    stop.proven = false;
    stop.lower = {path_.point(last), probability(last), 0, 0};
    if (last > 1) {
        stop.upper = {path_.point(last - 1), probability(last - 1), 0, 0};
    }
    return stop;
}

}  // namespace

search_stop find_search_stop(const search_path& path, const probability_evaluator& evaluator, double p,
                             double predicted_x)
{
    stop_finder finder(path, evaluator, p);
    return finder.find(predicted_x);
}

}  // namespace critical::detail
