#pragma once
// The course's critical tau, asked of the critical library in this one
// place, with the exact continuous value beside it when asked for.

#include "engine/adjustment.hpp"

#include <cstdint>

namespace engine::detail {

// For 0 < alpha < 1, n >= 1 and r >= 0 that fit the library's 32-bit
// counts: computed, not computed (r <= 1) or failed with its report; the
// continuous value only with exact.
critical_tau course_critical_tau(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom,
                                 const critical::search_options& search, bool exact);

}  // namespace engine::detail
