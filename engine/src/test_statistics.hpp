#pragma once
// The distributions behind the global test and the minimal detectable bias,
// from Boost.Math.

#include "engine/adjustment.hpp"

#include <cstdint>

namespace engine::detail {

// r sigma0_hat^2 / sigma0^2 = vtpv / sigma0^2 against chi-square with r
// degrees of freedom, two-sided at level alpha.
global_test chi_square_test(double vtpv, double sigma0, std::int64_t degrees_of_freedom, double alpha);

// Baarda's non-centrality delta0 = z(1 - alpha0/2) + z(power) for the
// per-observation level alpha0 = 1 - (1 - alpha)^(1/n).
double baarda_delta0(double alpha, std::int32_t n_observations, double power);

}  // namespace engine::detail
