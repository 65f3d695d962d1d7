// One cell of a table: the course value, none for r <= 1, or the failure.

#include "workbench/critical_cell.hpp"

namespace workbench {

critical_cell compute_cell(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool with_exact,
                           const critical::search_options& options)
{
    critical_cell cell{critical::compute_critical_value(alpha, n_observations, degrees_of_freedom, options), {}};
    if (cell.course && with_exact) {
        // The level actually used: 0 is replaced by 0.05.
        cell.exact = critical::exact_critical_value(cell.course->alpha, n_observations, degrees_of_freedom);
    }
    return cell;
}

}  // namespace workbench
