#include "workbench/tau_test.hpp"

#include "critical/critical_value.hpp"
#include "textio/input_error.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace workbench {

using textio::input_error;

namespace {

void check_settings(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom)
{
    if (!(alpha > 0.0 && alpha < 1.0)) {
        throw input_error(fmt::format("--alpha: the level must lie between 0 and 1, not {}", alpha));
    }
    if (n_observations < 1) {
        throw input_error(fmt::format("--n: the number of observations must be 1 or more, not {}", n_observations));
    }
    if (degrees_of_freedom < 2) {
        throw input_error(fmt::format(
            "--r: the tau test needs 2 or more degrees of freedom, not {} (the course computes no tau for r <= 1)",
            degrees_of_freedom));
    }
}

}  // namespace

tau_test_result run_tau_test(const std::vector<observation>& observations, double alpha,
                             std::optional<std::int32_t> n_given, std::int32_t degrees_of_freedom,
                             const critical::search_options& options)
{
    if (!n_given && observations.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw input_error("more observations than --n can count; give --n");
    }
    const std::int32_t n_observations = n_given ? *n_given : static_cast<std::int32_t>(observations.size());
    check_settings(alpha, n_observations, degrees_of_freedom);
    tau_test_result result;
    result.alpha = alpha;
    result.n_observations = n_observations;
    result.degrees_of_freedom = degrees_of_freedom;
    const critical::critical_result critical_value =
        critical::compute_critical_value(alpha, n_observations, degrees_of_freedom, options);
    if (const critical::math_error* failure = critical_value.failure()) {
        throw critical_value_error(*failure);
    }
    // r >= 2 was checked, so there is a value.
    result.critical_tau = critical_value->tau;
    result.critical_tau_proven = critical_value->stop_proven;
    for (const observation& data : observations) {
        const double statistic = std::abs(data.v) / data.sigma_v;
        const bool exceeds = statistic > result.critical_tau;
        result.observations.push_back({data, statistic, exceeds});
        result.gross_errors += exceeds ? 1 : 0;
    }
    std::stable_sort(
        result.observations.begin(), result.observations.end(),
        [](const tested_observation& a, const tested_observation& b) { return a.statistic > b.statistic; });
    return result;
}

}  // namespace workbench
