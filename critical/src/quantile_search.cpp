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
//
// Whether a point is clear is tested on the bound of the points between it
// and the nearest clear point above it (or the first point of the path):
// those before that one are known to compute above p already.  Through long
// series the points are evaluated four at a time in one pass: the prediction
// with its neighbours, the next steps of a gallop, two levels of a
// bisection, the next points of a walk.

#include "quantile_search.hpp"

#include "checked_double.hpp"
#include "correctly_rounded/correctly_rounded.hpp"
#include "floating_point_environment.hpp"
#include "quick_quantile.hpp"
#include "stop_finder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace critical::detail {

// Both quantiles use the C library's functions, whose last bits differ
// between machines; that is harmless here, because it only chooses where
// the search starts looking, never what the search finds.
double continuous_quantile(std::int32_t m, double p)
{
    if (!(std::abs(p) < 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (p == 0.0) {
        return 0.0;
    }
    // The quick quantile where it is trusted, Boost's elsewhere.
    if (const double quick = quick_quantile(m, p); !std::isnan(quick)) {
        clear_flags_left_behind();
        return quick;
    }
    const double x = [&] {
        const scoped_x87_unit x87;
        return boost_quantile(m, p);
    }();
    // The computation reaches here with none of the trapped exceptions
    // raised (each would have ended it, or will end its stretch), so
    // whatever Boost raised is cleared.
    clear_flags_left_behind();
    return x;
}

stop_finder::stop_finder(const search_path& path, const probability_evaluator& evaluator, double p,
                         std::int64_t walk_budget)
    : path_(path), evaluator_(evaluator), p_(p), m_(evaluator.degrees()),
      series_length_(std::max<std::int64_t>(m_ / 2, 1)), walk_budget_(walk_budget),
      batched_(series_length_ >= long_series), points_before_(evaluator.points_evaluated())
{}

const stop_finder::cached_point* stop_finder::cached(std::int64_t index) const
{
    const auto at = std::lower_bound(cache_.begin(), cache_.end(), index,
                                     [](const cached_point& c, std::int64_t i) { return c.index < i; });
    return (at != cache_.end() && at->index == index) ? &*at : nullptr;
}

void stop_finder::insert(const cached_point& point)
{
    const auto at = std::lower_bound(cache_.begin(), cache_.end(), point.index,
                                     [](const cached_point& c, std::int64_t i) { return c.index < i; });
    cache_.insert(at, point);
}

// Evaluates the points not evaluated yet, up to max_batch of them, their
// series in one pass.
void stop_finder::evaluate(std::span<const std::int64_t> indices)
{
    // Only the first count entries are written and read.
    std::array<double, probability_evaluator::max_batch> xs;
    std::array<std::int64_t, probability_evaluator::max_batch> fresh;
    std::size_t count = 0;
    for (const std::int64_t index : indices) {
        if (index >= 1 && cached(index) == nullptr && count < xs.size() &&
            std::find(fresh.begin(), fresh.begin() + count, index) == fresh.begin() + count) {
            fresh[count] = index;
            xs[count] = path_.point(index);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    std::array<evaluated_point, probability_evaluator::max_batch> points;
    evaluator_.pass_checkpoint();
    evaluator_.evaluate(std::span(xs.data(), count), std::span(points.data(), count), p_);
    keep(std::span(fresh.data(), count), std::span(points.data(), count));
}

// Points evaluated, by index, into the cache, and the clear ones among all
// the cached found again.
void stop_finder::keep(std::span<const std::int64_t> indices, std::span<const evaluated_point> points)
{
    for (std::size_t i = 0; i < indices.size(); ++i) {
        insert({indices[i], points[i], false, std::numeric_limits<double>::infinity()});
    }
    settle_clear_points();
}

// Tests the points not known clear against the stretch up to the nearest
// clear point above them, again only when that stretch has become shorter.
void stop_finder::settle_clear_points()
{
    double upper = path_.point(1);
    for (cached_point& c : cache_) {
        // A point at or below p is never clear (and has no bounds).
        if (!c.clear && c.point.a > p_ && upper < c.tested_upper) {
            c.tested_upper = upper;
            c.clear = is_clear(c.point, upper);
        }
        if (c.clear) {
            upper = c.point.x;
        }
    }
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

search_stop stop_finder::find(double predicted_x)
{
    const std::int64_t predicted = std::max<std::int64_t>(predicted_index(predicted_x), 2);
    if (batched_) {
        // The crossing, the two points before it, and a point about twice as
        // far from zero: that one clears p by far more than the bound of the
        // stretch up to the first point, and the bound of the stretch from it
        // down to the crossing is a few times a point's own, so that the
        // points by the crossing can be told apart from p in the same pass.
        const double x = path_.point(predicted);
        const double spacing = x > 0.0 ? std::min(x / path_.step(), 0x1p50) : 0.0;
        const std::int64_t anchor =
            std::max<std::int64_t>(predicted - std::max<std::int64_t>(static_cast<std::int64_t>(spacing), 3), 1);
        const std::array<std::int64_t, 4> around{anchor, predicted - 2, predicted - 1, predicted};
        evaluate(around);
        climb_ladder(anchor);
    } else if (std::optional<search_stop> stop = decide_pair(predicted)) {
        return *stop;
    }
    narrow();

    std::int64_t last_clear = 0;
    for (const cached_point& c : cache_) {
        if (c.clear) {
            last_clear = c.index;
        }
    }
    search_stop stop;
    if (!walk_from(last_clear, stop)) {
        stop = bisection_fallback();
    }
    stop.points_evaluated = evaluator_.points_evaluated() - points_before_;
    return stop;
}

// The ordinary case, decided by the prediction's two points alone: the
// point before the crossing is clear on the bound of the stretch up to the
// first point, and the crossing computes at or below p.  Then the
// step-by-step search passes every point up to the first and stops at the
// second, as the cache and the walk would find, without either.  Otherwise
// the two points join the cache.
std::optional<search_stop> stop_finder::decide_pair(std::int64_t predicted)
{
    const std::array<double, 2> xs{path_.point(predicted - 1), path_.point(predicted)};
    std::array<evaluated_point, 2> points;
    evaluator_.pass_checkpoint();
    evaluator_.evaluate(xs, points, p_);
    const evaluated_point& above = points[0];
    const evaluated_point& below = points[1];
    if (above.a > p_ && !(below.a > p_) && is_clear(above, path_.point(1))) {
        search_stop stop;
        stop.last = predicted;
        stop.lower = below;
        stop.upper = above;
        stop.points_evaluated = evaluator_.points_evaluated() - points_before_;
        return stop;
    }
    const std::array<std::int64_t, 2> indices{predicted - 1, predicted};
    keep(indices, points);
    return std::nullopt;
}

// Whether a point above p computes above p by more than its own bound and
// the bound of every point from it up to upper: then every point there
// computes above p.  a - p is exact for neighbouring values and otherwise
// rounds by a relative u at most, which the factor covers.
bool stop_finder::is_clear(const evaluated_point& point, double upper) const
{
    return point.a - p_ > (point.error + evaluator_.error_between(point, upper)) * (1.0 + 0x1p-40);
}

// When the point twice as far out is not clear on the bound of the whole
// stretch up to the first point, which grows with the ratio of Y or W at its
// ends, and so roughly with the ratio of its ends: points further up, each
// by a factor that a quarter of the margin over the bound allows, so that
// each is clear on the bound of the stretch up to the one above it, four in
// a pass.  A level too near 1 for any factor leaves it to the gallop.
void stop_finder::climb_ladder(std::int64_t anchor)
{
    const cached_point* from = cached(anchor);
    if (from == nullptr || from->clear || !(from->point.x > 0.0)) {
        return;
    }
    const double factor = (from->point.a - p_) / (4.0 * from->point.error);
    if (!(factor >= 1.5)) {
        return;
    }
    constexpr int most_rungs = 64;
    const double top = path_.point(1);
    std::array<std::int64_t, probability_evaluator::max_batch> rungs{};
    std::size_t count = 0;
    double x = from->point.x * factor;
    for (int rung = 0; rung < most_rungs && x < top; ++rung, x *= factor) {
        rungs[count++] = predicted_index(x);
        if (count == rungs.size()) {
            evaluate(rungs);
            count = 0;
        }
    }
    evaluate(std::span(rungs.data(), count));
}

// The last clear point known and the first point after it known not clear
// (0 for none).
std::pair<std::int64_t, std::int64_t> stop_finder::bracket() const
{
    std::int64_t last_clear = 0;
    for (const cached_point& c : cache_) {
        if (c.clear) {
            last_clear = c.index;
        }
    }
    for (const cached_point& c : cache_) {
        if (!c.clear && c.index > last_clear) {
            return {last_clear, c.index};
        }
    }
    return {last_clear, 0};
}

// Gallops down while no point after the last clear one is known not clear,
// up while no point is clear, and bisects between the two, until a clear
// point is followed by one that is not; through long series the next steps
// of a gallop, or two levels of the bisection, in one pass.  Each step
// evaluates a point inside the bracket, whose ends come from all the points
// known: one may have made others clear.
void stop_finder::narrow()
{
    std::int64_t gap = 1;
    int direction = 0;  // of the gallop under way: +1 down the path, -1 up, 0 none
    for (;;) {
        const auto [last_clear, not_clear] = bracket();
        const int wanted = not_clear == 0 ? 1 : (last_clear == 0 ? -1 : 0);
        if (wanted != direction) {
            gap = 1;
            direction = wanted;
        }
        if (direction == 0) {
            if (not_clear - last_clear <= 1) {
                return;
            }
            if (batched_) {
                evaluate(probes(last_clear, not_clear));
            } else {
                const std::array<std::int64_t, 1> middle{last_clear + (not_clear - last_clear) / 2};
                evaluate(middle);
            }
            continue;
        }
        if (direction < 0 && not_clear == 1) {
            return;
        }
        const std::int64_t index = direction > 0 ? last_clear + gap : std::max<std::int64_t>(not_clear - gap, 1);
        const std::array<std::int64_t, 4> ahead{index, index + direction * 2 * gap, index + direction * 6 * gap,
                                                index + direction * 14 * gap};
        evaluate(batched_ ? std::span<const std::int64_t>(ahead) : std::span(ahead.data(), 1));
        gap *= 2;
    }
}

// Four points of the bracket for one pass, at distances from its end not
// known clear that grow geometrically: L^(1/5), L^(2/5), L^(3/5) and L^(4/5)
// for a bracket of L points.  The last clear point lies a few times a
// point's bound, in grid steps, above the crossing, where the bracket
// usually ends, so that it is found in a pass or two however far above the
// bracket begins; wherever it lies, each pass leaves a fifth of the
// logarithm of the bracket.
std::array<std::int64_t, 4> stop_finder::probes(std::int64_t last_clear, std::int64_t not_clear) const
{
    const auto length = static_cast<double>(not_clear - last_clear);
    std::array<std::int64_t, 4> indices{};
    std::int64_t distance = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const auto wanted = static_cast<std::int64_t>(std::round(cr_pow(length, static_cast<double>(k + 1) / 5.0)));
        distance = std::min(std::max(wanted, distance + 1), not_clear - last_clear - 1);
        indices[k] = not_clear - distance;
    }
    return indices;
}

search_stop find_search_stop(const search_path& path, const probability_evaluator& evaluator, double p,
                             double predicted_x, std::int64_t walk_budget)
{
    stop_finder finder(path, evaluator, p, walk_budget);
    return finder.find(predicted_x);
}

}  // namespace critical::detail
