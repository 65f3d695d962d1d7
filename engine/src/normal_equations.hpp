#pragma once
// The least-squares solution of a linearised model: the normal equations
// N dx = A^T P l over the unknowns, solved by a sparse LDL^T factorisation
// with an approximate minimum degree ordering, and the cofactors that the
// residuals need from Qxx = N^-1.

#include "engine/model.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::detail {

struct least_squares_solution {
    std::size_t unknowns = 0;
    std::vector<double> value;      // per unknown: x0 + dx
    std::vector<double> qxx;        // per unknown: Qxx_jj
    std::vector<double> v;          // per row: the residual
    std::vector<double> a_qxx_a;    // per row: a_i^T Qxx a_i
    std::vector<double> cofactors;  // per linear_model::cofactor_pairs: Qxx_jk
    // max_j N_jj times max_j Qxx_jj: a lower bound of cond(N) within a factor
    // of the number of unknowns, for the tolerance of the redundancy sum.
    double condition_estimate = 1;
    // With a datum defect: the unknowns the zero pivots held (datum_transform.hpp).
    std::vector<std::size_t> held;
};

// A model's normal equations factorised once: x0 + dx at once, and the
// whole solution, cofactors and residuals, from the same factor when asked
// (the last step of an iteration).  The model must outlive it.  Throws
// input_error (out_of_range) when the factorisation breaks down,
// (datum_defect) for a datum that does not fix the model's defect;
// solution() throws internal_error for a cofactor pair off the pattern of N.
class factorised_model {
public:
    explicit factorised_model(const linear_model& model);
    ~factorised_model();
    factorised_model(const factorised_model&) = delete;
    factorised_model& operator=(const factorised_model&) = delete;

    std::vector<double> values() const;
    least_squares_solution solution();

private:
    struct parts;
    std::unique_ptr<parts> parts_;
};

}  // namespace engine::detail
