// The critical value of Pope's tau test: the overall level is shared among
// the observations, the two-sided Student t quantile with r - 1 degrees of
// freedom is found, and the quantile is carried over to the tau scale.

#include "critical/critical_value.hpp"

#include "checked_double.hpp"
#include "floating_point_environment.hpp"
#include "probability.hpp"
#include "quantile_search.hpp"
#include "search_path.hpp"

#include <cstdint>
#include <functional>

namespace critical {

namespace {

using detail::checked_double;

// Three constants of the computation are single-precision literals widened
// to double; the widened values are the ones the results depend on.
// A zero alpha is replaced by 0.05 (widened: 0.05000000074505806).
constexpr double zero_alpha_replacement = static_cast<double>(0.05f);
// Every quantile is raised by half a search step, 0.0005 (widened:
// 0.0005000000237487257).
constexpr double quantile_offset = static_cast<double>(0.0005f);
// The search moves by 0.001 (widened: 0.0010000000474974513).
constexpr double search_step = static_cast<double>(0.001f);

// One end of the bracket that holds the quantile.
struct search_point {
    checked_double x;
    checked_double a;
};

struct search_outcome {
    std::int64_t steps = 0;
    std::int64_t points_evaluated = 0;
    bool proven = true;
};

// The working values of one computation.  Each computation has its own, so
// nothing left by an earlier call can reach a result and calls on several
// threads do not meet.
struct working_values {
    std::int32_t m = 0;     // degrees of freedom of the Student t distribution, r - 1
    checked_double pi;      // 4 atan(1)
    checked_double c;       // 2 / pi
    checked_double alpha0;  // per-observation significance level
    checked_double p;       // per-observation two-sided confidence level
    checked_double start;   // the search's first point
    double predicted = 0;   // where the search expects the crossing (the continuous quantile)
    checked_double t;       // the quantile, with its offset
    checked_double x;       // the search point where the search stops
    checked_double a;       // its two-sided probability P(|T| <= x)
    checked_double x_prev;  // the neighbouring search point
    checked_double a_prev;  // and its probability
    // The two grid points around the quantile, lower and upper, once the
    // search has found them.
    search_point below;
    search_point above;
};

// One computation: its working values and the steps that fill them in.
class computation {
public:
    explicit computation(const search_options& options) : options_(options) {}

    critical_value run(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom);

private:
    void levels_and_start(double alpha, std::int32_t n_observations);
    void per_observation_level(const checked_double& alpha, std::int32_t n_observations);
    checked_double two_degree_quantile();
    checked_double nearer_grid_point(const search_point& lower, const search_point& upper);
    std::int64_t climb_to_quantile(const detail::probability_evaluator& evaluator);
    search_outcome search_quantile();
    checked_double tau_of_quantile(std::int32_t degrees_of_freedom);

    const search_options& options_;
    working_values wv;
};

// alpha0 = 1 - (1 - alpha)^(1/n): the level that gives the overall level
// alpha over n independent observations (1/n is a real division).
void computation::per_observation_level(const checked_double& alpha, std::int32_t n_observations)
{
    const checked_double one = 1.0;
    wv.alpha0 = one - detail::checked_pow(one - alpha, one / checked_double(n_observations));
    wv.p = one - wv.alpha0;
}

// The exact two-sided quantile for two degrees of freedom, sqrt(2p^2 / (1 - p^2)),
// raised by the offset.
checked_double computation::two_degree_quantile()
{
    const checked_double p_squared = wv.p * wv.p;
    return detail::checked_sqrt(checked_double(2.0) * p_squared / (checked_double(1.0) - p_squared)) + quantile_offset;
}

// Of the two grid points around the quantile, the one whose probability is
// nearer to p, raised by the offset: the lower one when p lies in the lower
// half of the bracket's probabilities.
checked_double computation::nearer_grid_point(const search_point& lower, const search_point& upper)
{
    const checked_double middle = (upper.a + lower.a) / checked_double(2.0);
    if ((wv.p - middle).value() <= 0.0) {
        return lower.x + quantile_offset;
    }
    return upper.x + quantile_offset;
}

// For p near zero the cut can put the very first point at or below the
// quantile already.  The search then climbs, on the same grid, by repeated
// addition of the step, until the probability exceeds p, so that the
// quantile is bracketed by two evaluated points in that case too.  Returns
// the number of points.
std::int64_t computation::climb_to_quantile(const detail::probability_evaluator& evaluator)
{
    std::int64_t points = 1;
    do {
        wv.x_prev = wv.x;
        wv.a_prev = wv.a;
        evaluator.pass_checkpoint();
        wv.x = wv.x + search_step;
        wv.a = evaluator.probability(wv.x.value());
        ++points;
    } while (!((wv.a - wv.p).value() > 0.0));
    wv.below = {wv.x_prev, wv.a_prev};
    wv.above = {wv.x, wv.a};
    return points;
}

// The quantile for three or more degrees of freedom.  The search starts at
// the two-degree quantile cut to two decimals, which lies above the wanted
// one because quantiles fall as the degrees of freedom rise, and steps down
// by the widened 0.001 until the probability no longer exceeds p.  Its steps
// are not taken one by one: find_search_stop finds where they end, bit for
// bit.  The probability is computed with the same operations at any point,
// and no point the search looks at can raise a trapped exception where the
// step-by-step search would not: |p| < 1 by then (p^2 = 1 has already divided
// by zero) keeps the start below 2^27, every point looked at lies within a
// few times the start of zero, so no square comes near overflow, and every
// divisor is at least sqrt(3).
search_outcome computation::search_quantile()
{
    const detail::search_path path(wv.start.value(), search_step);
    const bool watched = options_.checkpoint || options_.progress;
    const detail::probability_evaluator evaluator(wv.m, wv.c.value(), watched ? &options_ : nullptr);

    const detail::search_stop stop =
        detail::find_search_stop(path, evaluator, wv.p.value(), wv.predicted, options_.walk_budget);
    wv.x = stop.lower.x;
    wv.a = stop.lower.a;
    if (stop.last == 1) {
        const std::int64_t points = climb_to_quantile(evaluator);
        return {points, stop.points_evaluated + points - 1, stop.proven};
    }
    wv.x_prev = stop.upper.x;
    wv.a_prev = stop.upper.a;
    wv.below = {wv.x, wv.a};
    wv.above = {wv.x_prev, wv.a_prev};
    return {stop.last, stop.points_evaluated, stop.proven};
}

// tau = t sqrt(r) / sqrt(r - 1 + t^2), with t^2 from the power function.
checked_double computation::tau_of_quantile(std::int32_t degrees_of_freedom)
{
    const checked_double r(degrees_of_freedom);
    return wv.t * detail::checked_sqrt(r) / detail::checked_sqrt(r - 1.0 + detail::checked_pow(wv.t, 2.0));
}

// The levels, and the quantile of one or two degrees of freedom or else the
// search's first point, the two-degree quantile cut to two decimals, and
// its prediction of the crossing.
void computation::levels_and_start(double alpha, std::int32_t n_observations)
{
    wv.pi = checked_double(4.0) * detail::checked_atan(1.0);
    wv.c = checked_double(2.0) / wv.pi;
    per_observation_level(alpha, n_observations);
    if (wv.m == 1) {
        // The exact quantile for one degree of freedom, tan(p pi / 2).
        wv.t = detail::checked_tan(wv.p / wv.c) + quantile_offset;
    } else if (wv.m == 2) {
        wv.t = two_degree_quantile();
    } else {
        wv.start = detail::checked_trunc(checked_double(100.0) * two_degree_quantile()) / checked_double(100.0);
        wv.predicted = detail::continuous_quantile(wv.m, wv.p.value());
    }
}

// The arithmetic before the search and after it runs as two stretches whose
// flags are tested at their ends (detail::run_stretch); each reads only
// values set before it.  The search tests its own.
critical_value computation::run(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom)
{
    wv.m = degrees_of_freedom - 1;
    if (alpha == 0.0) {
        alpha = zero_alpha_replacement;
    }
    detail::run_stretch([&] { levels_and_start(alpha, n_observations); });

    search_outcome search;
    if (wv.m >= 3) {
        search = search_quantile();
    }
    checked_double tau;
    detail::run_stretch([&] {
        if (wv.m >= 3) {
            wv.t = nearer_grid_point(wv.below, wv.above);
        }
        tau = tau_of_quantile(degrees_of_freedom);
    });
    return critical_value{alpha, wv.t.value(), tau.value(), search.steps, search.points_evaluated, search.proven};
}

}  // namespace

critical_result compute_critical_value(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom,
                                       const search_options& options)
{
    // m = r - 1 < 1, written so that the lowest r cannot overflow.
    if (degrees_of_freedom < 2) {
        return too_few_degrees_of_freedom{};
    }
    const detail::scoped_floating_point_environment environment;
    try {
        return computation(options).run(alpha, n_observations, degrees_of_freedom);
    } catch (const detail::math_failure& failure) {
        return failure.error;
    }
}

}  // namespace critical
