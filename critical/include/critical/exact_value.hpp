#pragma once
// The continuous critical value beside the course's grid value: the exact
// two-sided Student t quantile at the per-observation level, and its tau.
//
// Unlike compute_critical_value these are not bit-exact: Boost.Math and the
// C library's log1p, expm1 and sqrt compute them, so the last bits may differ
// between machines and libraries.  They are for comparison, never for a
// result that must be reproduced bit for bit.

#include <cstdint>
#include <optional>

namespace critical {

struct exact_value {
    double t = 0;    // the two-sided quantile of Student's t with r - 1 degrees of freedom
    double tau = 0;  // the tau that quantile gives
};

// tau = t sqrt(r) / sqrt(r - 1 + t^2): Pope's tau of a Student t value with
// r - 1 degrees of freedom (Pope 1976, The statistics of residuals and the
// detection of outliers, NOAA Technical Report NOS 65 NGS 1).
double tau_of_quantile(double t, std::int32_t degrees_of_freedom);

// The level of one observation that gives the overall level alpha over n
// independent observations, 1 - (1 - alpha)^(1/n) (Sidak 1967, Rectangular
// confidence regions for the means of multivariate normal distributions,
// JASA 62), computed without the cancellation of the direct formula.
double per_observation_level(double alpha, std::int32_t n_observations);

// The exact values for 0 < alpha < 1, n >= 1 and r >= 2; std::nullopt outside
// that range or when the quantile does not exist in double precision.
// alpha is the level the course computation used (0 already replaced).
std::optional<exact_value> exact_critical_value(double alpha, std::int32_t n_observations,
                                                std::int32_t degrees_of_freedom);

}  // namespace critical
