#pragma once
// Two-sided Student t quantiles that predict where the quantile search ends:
// a quick one for ordinary levels and degrees of freedom, and Boost's.

#include <cstdint>
#include <utility>

namespace critical::detail {

// Where it is used; elsewhere it returns NaN.
constexpr std::pair<std::int32_t, std::int32_t> quick_quantile_degrees{3, 64};
constexpr std::pair<double, double> quick_quantile_levels{0.5, 1.0 - 1e-8};

// The x with P(|T| <= x) = p for m degrees of freedom, within a relative
// 2^-40 or so of the crossing of the probability as double arithmetic
// computes it; NaN where it is not used or did not settle.
double quick_quantile(std::int32_t m, double p);

// The x with P(|T| <= x) = p (|p| < 1) for m degrees of freedom, from
// Boost.Math, in double; NaN when it cannot be computed.  It may raise any
// flag, and uses the x87 unit (scoped_x87_unit).
double boost_quantile(std::int32_t m, double p);

}  // namespace critical::detail
