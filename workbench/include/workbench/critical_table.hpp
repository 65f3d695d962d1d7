#pragma once
// A table of critical values: every level x every number of observations x
// every number of degrees of freedom, each cell from the course computation.

#include "workbench/critical_cell.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace workbench {

// The most cells one table may hold: a million cells of the usual inputs
// take seconds; more is a mistake in a range rather than a wish.
inline constexpr std::size_t max_table_cells = 1000000;

struct table_request {
    std::vector<double> alphas;
    std::vector<std::int32_t> n_values;  // the rows
    std::vector<std::int32_t> r_values;  // the columns
    bool exact = false;                  // the exact values beside each cell
    // critical::search_options::walk_budget for every cell.
    std::int64_t walk_budget = critical::search_options{}.walk_budget;
};

// Called on the calling thread, after cells are done, with the cells done
// and the cells in all; the last call has done == total.
using progress_function = std::function<void(std::size_t done, std::size_t total)>;

class critical_table {
public:
    critical_table(table_request request, std::vector<critical_cell> cells);

    const table_request& request() const noexcept { return request_; }
    const critical_cell& cell(std::size_t alpha_index, std::size_t n_index, std::size_t r_index) const;
    std::size_t failed_cells() const noexcept;
    // Cells whose value is the bisection's: the stop of the step-by-step
    // search is not proven for them.
    std::size_t unproven_cells() const noexcept;

private:
    table_request request_;
    std::vector<critical_cell> cells_;  // level by level, row by row
};

// Throws input_error when a list is empty or the table exceeds max_table_cells.
void check_table_request(const table_request& request);

// Computes the cells on `threads` threads (0: one per core of the machine),
// each cell the same bits whatever thread computes it, and keeps them in
// table order.  A failing cell is kept as failed and the table goes on.
critical_table compute_table(const table_request& request, const progress_function& progress = {},
                             std::size_t threads = 0);

}  // namespace workbench
