// The normal equations of a linearised model and their solution.
//
// The model gives each row at the approximate values x0: v_i = a_i^T dx -
// l_i.  Solving for the small dx keeps the digits of the residuals that
// values of hundreds of metres would cost.  The sums run row by row in the
// model's order and, within a row, entry by entry, so that a model built the
// same way gives the same bits.

#include "normal_equations.hpp"

#include "datum_transform.hpp"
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

// A pivot this small beside its column's diagonal, d_j <= 2^-40 N_jj, is
// rounding, not information: the change of unknowns it would fix is free (a
// part of the network that may turn or move, which no count of fixed points
// shows), and its cofactors would come out as 1/rounding, kilometres of
// standard deviation.  A pivot of a determined unknown is at least
// N_jj / cond(N) (d_j >= lambda_min(N), N_jj <= lambda_max(N)), so that only
// a network with cond(N) beyond 2^40, about 1e12, is refused for it; the
// national levelling networks stay below 1e8.
constexpr double vanishing_pivot_fraction = 0x1p-40;

bool has_vanishing_pivot(const sparse_matrix& lower, const sparse_factor& factor)
{
    const std::vector<int>& permutation = factor.permutation();
    for (int j = 0; j < lower.cols(); ++j) {
        const double pivot = factor.d()[static_cast<std::size_t>(permutation[static_cast<std::size_t>(j)])];
        if (pivot <= vanishing_pivot_fraction * lower.coeff(j, j)) {
            return true;
        }
    }
    return false;
}

// The factor of N without the rows and columns of the held unknowns, and,
// once asked for, the cofactors of the solution that holds them at their
// approximate values: Q, zero in their rows and columns.
class held_solution {
public:
    held_solution(const sparse_matrix& n, const std::vector<std::size_t>& held)
    {
        column_.assign(static_cast<std::size_t>(n.cols()), -1);
        std::vector<char> is_held(column_.size(), 0);
        for (const std::size_t j : held) {
            is_held[j] = 1;
        }
        int kept = 0;
        for (std::size_t j = 0; j < column_.size(); ++j) {
            column_[j] = is_held[j] != 0 ? -1 : kept++;
        }
        std::vector<Eigen::Triplet<double, int>> entries;
        for (int k = 0; k < n.outerSize(); ++k) {
            for (sparse_matrix::InnerIterator it(n, k); it; ++it) {
                const int i = column_[static_cast<std::size_t>(it.row())];
                const int j = column_[static_cast<std::size_t>(it.col())];
                if (i >= 0 && j >= 0) {
                    entries.emplace_back(i, j, it.value());
                }
            }
        }
        reduced_.resize(kept, kept);
        reduced_.setFromTriplets(entries.begin(), entries.end());
        if (kept > 0) {
            factor_.emplace(reduced_);
            if (!factor_->ok() || has_vanishing_pivot(reduced_, *factor_)) {
                throw input_error(problem::out_of_range,
                                  textio::tr("the normal equations cannot be factorised: the standard deviations of "
                                             "the observations span too wide a range"));
            }
        }
    }

    // The cofactors, after the solutions that need none.
    void add_cofactors()
    {
        if (reduced_.cols() > 0 && !inverse_) {
            inverse_.emplace(*factor_);
        }
    }

    // N^-1 b with the held unknowns' rows left out of the system and 0.
    Eigen::VectorXd solve(const Eigen::VectorXd& b) const
    {
        Eigen::VectorXd x = Eigen::VectorXd::Zero(b.size());
        if (reduced_.cols() == 0) {
            return x;
        }
        Eigen::VectorXd kept(reduced_.cols());
        for (std::size_t j = 0; j < column_.size(); ++j) {
            if (column_[j] >= 0) {
                kept[column_[j]] = b[static_cast<Eigen::Index>(j)];
            }
        }
        const Eigen::VectorXd solved = factor_->solve(kept);
        for (std::size_t j = 0; j < column_.size(); ++j) {
            if (column_[j] >= 0) {
                x[static_cast<Eigen::Index>(j)] = solved[column_[j]];
            }
        }
        return x;
    }

    // Q_ij for i == j or N_ij != 0.
    double operator()(std::size_t i, std::size_t j) const
    {
        const int a = column_[i];
        const int b = column_[j];
        return a >= 0 && b >= 0 ? (*inverse_)(a, b) : 0.0;
    }

private:
    std::vector<int> column_;  // per unknown: its column in the reduced system, or -1 when held
    sparse_matrix reduced_;
    std::optional<sparse_factor> factor_;  // none when every unknown is held
    std::optional<sparse_inverse> inverse_;
};

// The factor of N, or, where it breaks down for a model without a datum
// defect, the unknowns its observations leave undetermined named.
held_solution factor_of(const normal_system& system, const std::vector<std::size_t>& held, const linear_model& model)
{
    try {
        return held_solution(system.n, held);
    } catch (const input_error& error) {
        if (error.kind() != problem::out_of_range || !model.datum.defect.empty()) {
            throw;
        }
        const std::vector<std::size_t> zero = zero_pivots(system.n);
        if (zero.empty()) {
            throw;
        }
        throw undetermined(model, zero);
    }
}

}  // namespace

struct factorised_model::parts {
    const linear_model& model;
    normal_system system;
    std::vector<std::size_t> held;
    held_solution factor;
    Eigen::VectorXd dx;
    // With a datum defect: the S-transformation into the datum.
    std::optional<datum_projection> projection;

    explicit parts(const linear_model& m)
        : model(m), system(normal_equations(m)),
          held(m.datum.defect.empty() ? std::vector<std::size_t>{} : held_unknowns(system.n, m)),
          factor(factor_of(system, held, m)), dx(factor.solve(system.rhs))
    {
        if (!m.datum.defect.empty()) {
            projection = projection_of(m);
        }
    }
};

factorised_model::factorised_model(const linear_model& model) : parts_(std::make_unique<parts>(model)) {}

factorised_model::~factorised_model() = default;

std::vector<double> factorised_model::values() const
{
    const linear_model& model = parts_->model;
    // With a datum defect: the solution that holds the unknowns of the zero
    // pivots, carried into the datum.
    Eigen::VectorXd dx = parts_->dx;
    if (parts_->projection) {
        s_transform_values(*parts_->projection, dx);
    }
    std::vector<double> values(model.unknowns.size(), 0.0);
    for (std::size_t j = 0; j < values.size(); ++j) {
        values[j] = model.unknowns[j].approximate + dx[static_cast<Eigen::Index>(j)];
    }
    return values;
}

least_squares_solution factorised_model::solution()
{
    const linear_model& model = parts_->model;
    const normal_system& system = parts_->system;
    parts_->factor.add_cofactors();
    least_squares_solution solution;
    solution.unknowns = model.unknowns.size();
    solution.value.assign(solution.unknowns, 0.0);
    solution.qxx.assign(solution.unknowns, 0.0);
    solution.v.assign(model.rows(), 0.0);
    solution.a_qxx_a.assign(model.rows(), 0.0);
    solution.held = parts_->held;
    const held_solution& cofactors = parts_->factor;
    Eigen::VectorXd dx = parts_->dx;
    double largest_n = 0;
    double largest_qxx = 0;
    for (std::size_t j = 0; j < solution.unknowns; ++j) {
        const auto column = static_cast<int>(j);
        solution.qxx[j] = cofactors(j, j);
        largest_n = std::max(largest_n, system.n.coeff(column, column));
        largest_qxx = std::max(largest_qxx, solution.qxx[j]);
    }
    solution.condition_estimate = std::max(1.0, largest_n * largest_qxx);
    // The residuals and their cofactors are the same in every datum (A G =
    // 0): they are taken from the solution that holds the unknowns.  The
    // unknowns, their cofactors and those of the chosen pairs are carried
    // into the datum below.
    for (const auto& [j, k] : model.cofactor_pairs) {
        solution.cofactors.push_back(cofactors(j, k));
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
                q += (2.0 * a.coefficient * b.coefficient) * cofactors(a.unknown, b.unknown);
            }
        }
        solution.v[i] = a_dx - model.misclosure[i];
        solution.a_qxx_a[i] = q;
    }
    if (parts_->projection) {
        const datum_projection& p = *parts_->projection;
        Eigen::MatrixXd q_b(p.b.rows(), p.b.cols());
        for (Eigen::Index c = 0; c < p.b.cols(); ++c) {
            q_b.col(c) = cofactors.solve(p.b.col(c));
        }
        s_transform(model, p, q_b, dx, solution.qxx, solution.cofactors);
    }
    for (std::size_t j = 0; j < solution.unknowns; ++j) {
        solution.value[j] = model.unknowns[j].approximate + dx[static_cast<Eigen::Index>(j)];
    }
    return solution;
}

}  // namespace engine::detail
