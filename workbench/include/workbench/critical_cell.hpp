#pragma once
// One critical value as a table shows it: computed by the course computation,
// or none for r <= 1, or the run-time error that stopped it.

#include "critical/critical_value.hpp"
#include "critical/exact_value.hpp"

#include <cstdint>
#include <optional>

namespace workbench {

struct critical_cell {
    critical::critical_result course{critical::too_few_degrees_of_freedom{}};
    std::optional<critical::exact_value> exact;  // asked for, and defined for these inputs
};

// The course computation (critical::compute_critical_value, bit for bit the
// window's, with the search options given) and, with with_exact, the exact
// values beside it.
critical_cell compute_cell(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool with_exact,
                           const critical::search_options& options = {});

}  // namespace workbench
