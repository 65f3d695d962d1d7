#pragma once
// The least-squares solution of a levelling network: the normal equations
// N dx = A^T P l over the free heights, solved by a sparse LDL^T
// factorisation with an approximate minimum degree ordering, and the
// cofactors that the residuals need from Qxx = N^-1.

#include "prepared_network.hpp"

#include <cstddef>
#include <vector>

namespace levelling::detail {

struct least_squares_solution {
    std::size_t unknowns = 0;
    std::vector<double> height;   // per point, fixed heights as given
    std::vector<double> qxx;      // per point: Qxx_jj, 0 for a fixed point
    std::vector<double> v;        // per observation in use: the residual, metres
    std::vector<double> a_qxx_a;  // per observation in use: a_i^T Qxx a_i
    // max_j N_jj times max_j Qxx_jj: a lower bound of cond(N) within a factor
    // of the number of unknowns, for the tolerance of the redundancy sum.
    double condition_estimate = 1;
};

// active[i] != 0 for the observations in use; approximate: heights reached
// from the fixed points along them (every point of an observation in use).
// Throws input_error (out_of_range) when the factorisation breaks down.
least_squares_solution solve_network(const prepared_network& net, const std::vector<char>& active,
                                     const std::vector<double>& approximate);

}  // namespace levelling::detail
