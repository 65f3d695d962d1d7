#pragma once
// Where the step-by-step quantile search stops, found without taking its
// steps: the first point of the downward path whose computed probability is
// not above p.

#include "probability.hpp"
#include "search_path.hpp"

#include <cstdint>

namespace critical::detail {

struct search_stop {
    std::int64_t last = 0;  // the index of that point: the step-by-step search's step count
    // Point `last` and the one before it, both evaluated; when last is 1 the
    // search climbs from point 1 instead and `upper` is unset.
    evaluated_point lower{};
    evaluated_point upper{};
    std::int64_t points_evaluated = 0;
    // False where the proven bound left too many points undecided and the
    // stop is the bisection's, not proven to be the step-by-step one.
    bool proven = true;
};

// predicted_x: where the exact probability crosses p, as nearly as known
// (NaN when unknown); it only steers the search, never decides it.
// walk_budget: search_options::walk_budget.
search_stop find_search_stop(const search_path& path, const probability_evaluator& evaluator, double p,
                             double predicted_x, std::int64_t walk_budget = search_options{}.walk_budget);

// The x at which the exact two-sided probability with m degrees of freedom
// equals p (|p| < 1), from the quick quantile or Boost.Math; NaN when it
// cannot be computed.  It leaves none of the trapped exceptions raised,
// except where flag tests are deferred (run_stretch), whose end test then
// sees them, and the x87 unit as it found it.
double continuous_quantile(std::int32_t m, double p);

}  // namespace critical::detail
