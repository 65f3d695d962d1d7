// The end of the search for the step-by-step stop: the points after the last
// clear one walked in order, as the step-by-step search meets them, up to the
// first that computes at or below p; and, where that would take longer than
// the walk's budget, the bisection the search falls back on.

#include "stop_finder.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace critical::detail {

namespace {

// Points the walk may always take, whatever the budget.
constexpr std::int64_t fewest_walked_points = 64;

}  // namespace

// False when the stop lies beyond the budget.
bool stop_finder::walk_from(std::int64_t last_clear, search_stop& stop)
{
    const std::int64_t most_points =
        std::max<std::int64_t>(std::max<std::int64_t>(walk_budget_, 0) / series_length_, fewest_walked_points);
    if (batched_) {
        return walk_in_batches(last_clear, last_clear + most_points, stop);
    }
    evaluated_point previous{};
    if (const cached_point* c = cached(last_clear)) {
        previous = c->point;
    }
    // The points come in path order, so the next one is one rounded
    // subtraction away, and the evaluated points ahead are met in turn.
    const auto cache_end = cache_.end();
    auto next_cached = std::upper_bound(cache_.begin(), cache_end, last_clear,
                                        [](std::int64_t i, const cached_point& c) { return i < c.index; });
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

// The walk through long series: the next four points in one pass, each kept,
// the first of them at or below p the stop.
bool stop_finder::walk_in_batches(std::int64_t last_clear, std::int64_t last_walked, search_stop& stop)
{
    evaluated_point previous{};
    if (const cached_point* c = cached(last_clear)) {
        previous = c->point;
    }
    for (std::int64_t i = last_clear + 1; i <= last_walked; ++i) {
        if (cached(i) == nullptr) {
            const std::array<std::int64_t, 4> next{i, std::min(i + 1, last_walked), std::min(i + 2, last_walked),
                                                   std::min(i + 3, last_walked)};
            evaluate(next);
        }
        const evaluated_point current = cached(i)->point;
        if (!(current.a > p_)) {
            stop.last = i;
            stop.lower = current;
            stop.upper = previous;
            return true;
        }
        previous = current;
    }
    return false;
}

// Where even the proven bound leaves too many points undecided (a level
// within a few rounding errors of 1), the search keeps what it always found
// there: doubling and halving to a point at or below p, then walking back
// while the points lie within a generous margin of p; when 1 - p itself is
// within that margin no point can be ordered and the bisection's point is
// kept.  Through long series the points its next steps may need are
// evaluated together beforehand, which leaves every step as it was.
search_stop stop_finder::bisection_fallback()
{
    std::int64_t above = 1;
    std::int64_t not_above = 2;
    for (;;) {
        const std::array<std::int64_t, 4> doublings{not_above, 2 * not_above, 4 * not_above, 8 * not_above};
        prefetch(doublings);
        if (!(probability(not_above) > p_)) {
            break;
        }
        above = not_above;
        not_above *= 2;
    }
    while (not_above - above > 1) {
        const std::int64_t middle = above + (not_above - above) / 2;
        const std::array<std::int64_t, 3> two_levels{middle, above + (middle - above) / 2,
                                                     middle + (not_above - middle) / 2};
        prefetch(two_levels);
        (probability(middle) > p_ ? above : not_above) = middle;
    }
    const double margin = 2.0 * (16.0 * static_cast<double>(m_) + 128.0) * 0x1p-53;
    std::int64_t last = not_above;
    double a_last = probability(last);
    // The probability at last - 1 once the walk back has met it.
    double a_before = 0;
    bool have_before = false;
    if (1.0 - p_ > 2.0 * margin) {
        for (std::int64_t i = not_above - 1; i > 1; --i) {
            const std::array<std::int64_t, 4> back{i, std::max<std::int64_t>(i - 1, 2),
                                                   std::max<std::int64_t>(i - 2, 2), std::max<std::int64_t>(i - 3, 2)};
            prefetch(back);
            const double a = probability(i);
            if (i == last - 1) {
                a_before = a;
                have_before = true;
            }
            const double excess = a - p_;
            if (excess > margin) {
                break;
            }
            if (excess <= 0.0) {
                last = i;
                a_last = a;
                have_before = false;
            }
        }
    }
    search_stop stop;
    stop.last = last;
    stop.proven = false;
    stop.lower = {path_.point(last), a_last, 0, 0, 0, 0};
    if (last > 1) {
        stop.upper = {path_.point(last - 1), have_before ? a_before : probability(last - 1), 0, 0, 0, 0};
    }
    return stop;
}

// Through long series, the points not evaluated yet in one pass, kept among
// the recent ones.
void stop_finder::prefetch(std::span<const std::int64_t> indices)
{
    if (!batched_ || cached(indices.front()) != nullptr || recent(indices.front()) != nullptr) {
        return;
    }
    std::array<double, probability_evaluator::max_batch> xs{};
    std::array<std::int64_t, probability_evaluator::max_batch> fresh{};
    std::size_t count = 0;
    for (const std::int64_t index : indices) {
        if (count < xs.size() && cached(index) == nullptr && recent(index) == nullptr &&
            std::find(fresh.begin(), fresh.begin() + count, index) == fresh.begin() + count) {
            fresh[count] = index;
            xs[count] = path_.point(index);
            ++count;
        }
    }
    std::array<evaluated_point, probability_evaluator::max_batch> points{};
    evaluator_.pass_checkpoint();
    // Only the probabilities are kept: no point needs its bounds.
    evaluator_.evaluate(std::span(xs.data(), count), std::span(points.data(), count),
                        std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < count; ++i) {
        remember(fresh[i], points[i].a);
    }
}

const double* stop_finder::recent(std::int64_t index) const
{
    const auto at = std::find_if(recent_.begin(), recent_.end(), [index](const auto& r) { return r.first == index; });
    return at != recent_.end() ? &at->second : nullptr;
}

void stop_finder::remember(std::int64_t index, double a)
{
    recent_[recent_next_] = {index, a};
    recent_next_ = (recent_next_ + 1) % recent_.size();
}

// The probability at one point: from the points evaluated so far, or
// evaluated now.
double stop_finder::probability(std::int64_t index)
{
    if (const cached_point* c = cached(index)) {
        return c->point.a;
    }
    if (const double* a = recent(index)) {
        return *a;
    }
    evaluator_.pass_checkpoint();
    const double a = evaluator_.probability(path_.point(index));
    remember(index, a);
    return a;
}

}  // namespace critical::detail
