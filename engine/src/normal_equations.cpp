// The normal equations of a linearised model and their solution.
//
// The model gives each row at the approximate values x0: v_i = a_i^T dx -
// l_i.  Solving for the small dx keeps the digits of the residuals that
// values of hundreds of metres would cost.  The sums run row by row in the
// model's order and, within a row, entry by entry, so that a model built the
// same way gives the same bits.

#include "normal_equations.hpp"

#include "engine/input_error.hpp"
#include "sparse_inverse.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace engine::detail {

namespace {

struct normal_system {
    sparse_matrix n;  // lower triangle
    Eigen::VectorXd rhs;
};

normal_system normal_equations(const linear_model& model)
{
    const auto unknowns = static_cast<int>(model.unknowns.size());
    normal_system system;
    std::vector<Eigen::Triplet<double, int>> entries;
    system.rhs = Eigen::VectorXd::Zero(unknowns);
    for (std::size_t i = 0; i < model.rows(); ++i) {
        const double p = model.weight[i];
        const double pl = p * model.misclosure[i];
        for (std::size_t e = model.row_start[i]; e < model.row_start[i + 1]; ++e) {
            const design_entry& a = model.entries[e];
            const auto j = static_cast<int>(a.unknown);
            system.rhs[j] += a.coefficient * pl;
            for (std::size_t f = model.row_start[i]; f < model.row_start[i + 1]; ++f) {
                const design_entry& b = model.entries[f];
                const auto k = static_cast<int>(b.unknown);
                if (k <= j) {
                    entries.emplace_back(j, k, (a.coefficient * b.coefficient) * p);
                }
            }
        }
    }
    system.n.resize(unknowns, unknowns);
    system.n.setFromTriplets(entries.begin(), entries.end());
    return system;
}

}  // namespace

std::vector<double> solve_values(const linear_model& model)
{
    const normal_system system = normal_equations(model);
    std::vector<double> values(model.unknowns.size(), 0.0);
    if (values.empty()) {
        return values;
    }
    const sparse_factor factor(system.n);
    if (factor.info() != Eigen::Success || !(factor.vectorD().minCoeff() > 0.0)) {
        throw input_error(problem::out_of_range,
                          textio::tr("the normal equations cannot be factorised: the standard deviations of "
                                     "the observations span too wide a range"));
    }
    const Eigen::VectorXd dx = factor.solve(system.rhs);
    for (std::size_t j = 0; j < values.size(); ++j) {
        values[j] = model.unknowns[j].approximate + dx[static_cast<int>(j)];
    }
    return values;
}

least_squares_solution solve(const linear_model& model)
{
    const normal_system system = normal_equations(model);
    least_squares_solution solution;
    solution.unknowns = model.unknowns.size();
    solution.value.assign(solution.unknowns, 0.0);
    solution.qxx.assign(solution.unknowns, 0.0);
    solution.v.assign(model.rows(), 0.0);
    solution.a_qxx_a.assign(model.rows(), 0.0);
    Eigen::VectorXd dx = Eigen::VectorXd::Zero(system.n.cols());
    std::optional<sparse_inverse> qxx;
    if (solution.unknowns > 0) {
        sparse_factor factor(system.n);
        if (factor.info() != Eigen::Success || !(factor.vectorD().minCoeff() > 0.0)) {
            throw input_error(problem::out_of_range,
                              textio::tr("the normal equations cannot be factorised: the standard deviations of "
                                         "the observations span too wide a range"));
        }
        dx = factor.solve(system.rhs);
        qxx.emplace(factor);
    }
    double largest_n = 0;
    double largest_qxx = 0;
    for (std::size_t j = 0; j < solution.unknowns; ++j) {
        const auto column = static_cast<int>(j);
        solution.value[j] = model.unknowns[j].approximate + dx[column];
        solution.qxx[j] = (*qxx)(column, column);
        largest_n = std::max(largest_n, system.n.coeff(column, column));
        largest_qxx = std::max(largest_qxx, solution.qxx[j]);
    }
    solution.condition_estimate = std::max(1.0, largest_n * largest_qxx);
    for (const auto& [j, k] : model.cofactor_pairs) {
        solution.cofactors.push_back((*qxx)(static_cast<int>(j), static_cast<int>(k)));
    }
    for (std::size_t i = 0; i < model.rows(); ++i) {
        // v_i = a_i^T dx - l_i and a_i^T Qxx a_i: the squares first, then
        // each pair of entries twice.
        double a_dx = 0;
        double q = 0;
        for (std::size_t e = model.row_start[i]; e < model.row_start[i + 1]; ++e) {
            const design_entry& a = model.entries[e];
            const auto j = static_cast<int>(a.unknown);
            a_dx += a.coefficient * dx[j];
            q += (a.coefficient * a.coefficient) * solution.qxx[a.unknown];
        }
        for (std::size_t e = model.row_start[i]; e < model.row_start[i + 1]; ++e) {
            for (std::size_t f = e + 1; f < model.row_start[i + 1]; ++f) {
                const design_entry& a = model.entries[e];
                const design_entry& b = model.entries[f];
                q += (2.0 * a.coefficient * b.coefficient) *
                     (*qxx)(static_cast<int>(a.unknown), static_cast<int>(b.unknown));
            }
        }
        solution.v[i] = a_dx - model.misclosure[i];
        solution.a_qxx_a[i] = q;
    }
    return solution;
}

}  // namespace engine::detail
