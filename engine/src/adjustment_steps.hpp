#pragma once
// The steps of one adjustment that are checked on their own.

#include "engine/adjustment.hpp"

#include <cstdint>

namespace engine::detail {

// Throws internal_error when the redundancy numbers do not add up to r
// within the tolerance.
void check_redundancy_sum(const redundancy_check& check, std::int64_t degrees_of_freedom);

}  // namespace engine::detail
