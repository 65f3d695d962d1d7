// The adapter between the adjustment and the critical library.

#include "course_critical_value.hpp"

#include "critical/critical_tau.hpp"
#include "records/run_time_error.hpp"
#include "workbench/critical_cell.hpp"
#include "workbench/exact_value.hpp"

namespace levelling::detail {

critical_tau course_critical_tau(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom)
{
    critical_tau result;
    // The computation tests the exception flags after its operations: it
    // starts from the worker's environment, not from what the adjustment
    // left in the flags.
    critical::set_worker_floating_point_environment();
    double level = alpha;
    try {
        const std::optional<critical::critical_value> value =
            critical::compute_critical_value(level, n_observations, degrees_of_freedom);
        if (!value) {
            result.status = critical_tau::state::not_computed;
            return result;
        }
        result.status = critical_tau::state::computed;
        result.tau = value->tau;
        result.t = value->t;
    } catch (const records::run_time_error& error) {
        result.status = critical_tau::state::failed;
        result.failure = workbench::report_with_line_breaks(error.report_text(), " ");
        return result;
    }
    if (const std::optional<workbench::exact_value> exact =
            workbench::exact_critical_value(level, n_observations, degrees_of_freedom)) {
        result.exact_tau = exact->tau;
    }
    return result;
}

}  // namespace levelling::detail
