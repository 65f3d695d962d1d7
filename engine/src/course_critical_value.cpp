// The adapter between the adjustment and the critical library.

#include "course_critical_value.hpp"

#include "critical/critical_value.hpp"
#include "critical/exact_value.hpp"

namespace engine::detail {

critical_tau course_critical_tau(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom,
                                 const critical::search_options& search, bool exact)
{
    critical_tau result{critical::compute_critical_value(alpha, n_observations, degrees_of_freedom, search), {}};
    if (!result.course || !exact) {
        return result;
    }
    if (const std::optional<critical::exact_value> value =
            critical::exact_critical_value(result.course->alpha, n_observations, degrees_of_freedom)) {
        result.exact_tau = value->tau;
    }
    return result;
}

}  // namespace engine::detail
