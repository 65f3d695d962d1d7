#include "workbench/critical_table.hpp"

#include "workbench/input_error.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace workbench {

critical_table::critical_table(table_request request, std::vector<critical_cell> cells)
    : request_(std::move(request)), cells_(std::move(cells))
{}

const critical_cell& critical_table::cell(std::size_t alpha_index, std::size_t n_index, std::size_t r_index) const
{
    const std::size_t rows = request_.n_values.size();
    const std::size_t columns = request_.r_values.size();
    return cells_.at((alpha_index * rows + n_index) * columns + r_index);
}

std::size_t critical_table::failed_cells() const noexcept
{
    return static_cast<std::size_t>(std::count_if(
        cells_.begin(), cells_.end(), [](const critical_cell& cell) { return cell.status == cell_status::failed; }));
}

void check_table_request(const table_request& request)
{
    if (request.alphas.empty() || request.n_values.empty() || request.r_values.empty()) {
        throw input_error("a table needs at least one level, one n and one r");
    }
    // Each list holds at most max_list_length entries, so the product fits.
    const std::size_t cells = request.alphas.size() * request.n_values.size() * request.r_values.size();
    if (cells > max_table_cells) {
        throw input_error(fmt::format("a table of {} cells is too large (at most {} cells)", cells, max_table_cells));
    }
}

critical_table compute_table(const table_request& request, const progress_function& progress)
{
    check_table_request(request);
    critical::set_worker_floating_point_environment();
    std::vector<critical_cell> cells;
    const std::size_t total = request.alphas.size() * request.n_values.size() * request.r_values.size();
    cells.reserve(total);
    for (const double alpha : request.alphas) {
        for (const std::int32_t n_observations : request.n_values) {
            for (const std::int32_t degrees_of_freedom : request.r_values) {
                cells.push_back(compute_cell(alpha, n_observations, degrees_of_freedom, request.exact));
                if (progress) {
                    progress(cells.size(), total);
                }
            }
        }
    }
    return critical_table(request, std::move(cells));
}

}  // namespace workbench
