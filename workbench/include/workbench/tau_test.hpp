#pragma once
// The tau test of an adjustment's residuals: each standardised residual
// |v| / sigma_v against the critical tau of the course.

#include "critical/critical_value.hpp"
#include "workbench/residual_file.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace workbench {

struct tested_observation {
    observation data;
    double statistic = 0;  // |v| / sigma_v
    bool exceeds = false;  // statistic > critical tau: taken for a gross error
};

struct tau_test_result {
    double alpha = 0;
    std::int32_t n_observations = 0;
    std::int32_t degrees_of_freedom = 0;
    double critical_tau = 0;
    // False where it is the bisection's value: the stop of the step-by-step
    // search is not proven.
    bool critical_tau_proven = true;
    std::vector<tested_observation> observations;  // largest statistic first, ties in file order
    std::size_t gross_errors = 0;
};

// The course computation could not compute the critical value.
class critical_value_error : public std::runtime_error {
public:
    explicit critical_value_error(const critical::math_error& error)
        : std::runtime_error(error.report_text(" ")), error_(error)
    {}
    const critical::math_error& error() const noexcept { return error_; }

private:
    critical::math_error error_;
};

// Checks the settings (0 < alpha < 1, n >= 1, r >= 2; input_error
// otherwise), computes the critical value with the course computation (a
// critical_value_error when it fails) and tests every observation.
// Without n_observations the number of observations given is used.  The
// search options go to the course computation.
tau_test_result run_tau_test(const std::vector<observation>& observations, double alpha,
                             std::optional<std::int32_t> n_observations, std::int32_t degrees_of_freedom,
                             const critical::search_options& options = {});

}  // namespace workbench
