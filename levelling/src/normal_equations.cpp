// The normal equations of a levelling network and their solution.
//
// Each observation i from a to b is linearised at the approximate heights
// x0: v_i = dx_b - dx_a - l_i with l_i = dh_i - (x0_b - x0_a), the term of a
// fixed end left out.  Solving for the small dx keeps the digits of the
// residuals that heights of hundreds of metres would cost.

#include "normal_equations.hpp"

#include "sparse_inverse.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace levelling::detail {

namespace {

constexpr int fixed_point = -1;

struct normal_system {
    std::vector<int> unknown;  // per point: its column, or fixed_point
    sparse_matrix n;           // lower triangle
    Eigen::VectorXd rhs;
    std::vector<double> l;  // per observation: the reduced observation
};

normal_system normal_equations(const prepared_network& net, const std::vector<char>& active,
                               const std::vector<double>& approximate)
{
    normal_system system;
    system.unknown.assign(net.names.size(), fixed_point);
    int unknowns = 0;
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        for (const std::size_t k : {net.from[i], net.to[i]}) {
            if (!net.fixed[k] && system.unknown[k] == fixed_point) {
                system.unknown[k] = unknowns++;
            }
        }
    }
    std::vector<Eigen::Triplet<double, int>> entries;
    system.rhs = Eigen::VectorXd::Zero(unknowns);
    system.l.assign(net.from.size(), 0.0);
    const std::vector<height_difference>& observations = net.source->observations;
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        const int a = system.unknown[net.from[i]];
        const int b = system.unknown[net.to[i]];
        const double p = net.weight[i];
        const double l = observations[i].dh - (approximate[net.to[i]] - approximate[net.from[i]]);
        system.l[i] = l;
        if (a != fixed_point) {
            entries.emplace_back(a, a, p);
            system.rhs[a] -= p * l;
        }
        if (b != fixed_point) {
            entries.emplace_back(b, b, p);
            system.rhs[b] += p * l;
        }
        if (a != fixed_point && b != fixed_point) {
            entries.emplace_back(std::max(a, b), std::min(a, b), -p);
        }
    }
    system.n.resize(unknowns, unknowns);
    system.n.setFromTriplets(entries.begin(), entries.end());
    return system;
}

double unknown_value(const normal_system& system, const Eigen::VectorXd& x, std::size_t point)
{
    const int column = system.unknown[point];
    return column == fixed_point ? 0.0 : x[column];
}

}  // namespace

least_squares_solution solve_network(const prepared_network& net, const std::vector<char>& active,
                                     const std::vector<double>& approximate)
{
    const normal_system system = normal_equations(net, active, approximate);
    least_squares_solution solution;
    solution.unknowns = static_cast<std::size_t>(system.n.cols());
    solution.height = approximate;
    solution.qxx.assign(net.names.size(), 0.0);
    solution.v.assign(net.from.size(), 0.0);
    solution.a_qxx_a.assign(net.from.size(), 0.0);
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
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        const int column = system.unknown[k];
        if (column != fixed_point) {
            solution.height[k] += dx[column];
            solution.qxx[k] = (*qxx)(column, column);
            largest_n = std::max(largest_n, system.n.coeff(column, column));
            largest_qxx = std::max(largest_qxx, solution.qxx[k]);
        }
    }
    solution.condition_estimate = std::max(1.0, largest_n * largest_qxx);
    for (std::size_t i = 0; i < net.from.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        const std::size_t from = net.from[i];
        const std::size_t to = net.to[i];
        solution.v[i] = unknown_value(system, dx, to) - unknown_value(system, dx, from) - system.l[i];
        // a_i^T Qxx a_i: the entries of the free ends only.
        const int a = system.unknown[from];
        const int b = system.unknown[to];
        double q = 0;
        q += a != fixed_point ? solution.qxx[from] : 0.0;
        q += b != fixed_point ? solution.qxx[to] : 0.0;
        q -= a != fixed_point && b != fixed_point ? 2.0 * (*qxx)(a, b) : 0.0;
        solution.a_qxx_a[i] = q;
    }
    return solution;
}

}  // namespace levelling::detail
