#pragma once
// One critical value as a table shows it: computed by the course computation,
// or none for r <= 1, or the run-time error that stopped it.

#include "critical/critical_value.hpp"
#include "critical/exact_value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace workbench {

enum class cell_status {
    value,     // course holds the result
    no_value,  // r <= 1: the course computes nothing
    failed,    // the computation stopped; error holds its report
};

struct critical_cell {
    cell_status status = cell_status::no_value;
    critical::critical_value course;
    std::optional<critical::exact_value> exact;  // asked for, and defined for these inputs
    std::string error;                           // the run-time error report on one line
};

// The course computation (critical::compute_critical_value, bit for bit the
// window's, with the search options given) and, with with_exact, the exact
// values beside it.
critical_cell compute_cell(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool with_exact,
                           const critical::search_options& options = {});

}  // namespace workbench
