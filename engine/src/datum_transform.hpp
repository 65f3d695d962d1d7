#pragma once
// A model with a datum defect: the unknowns that the factorisation's zero
// pivots name to hold, and the S-transformation of the solution that holds
// them into the datum the model asks for.

#include "engine/input_error.hpp"
#include "engine/model.hpp"
#include "sparse_inverse.hpp"

#include <Eigen/Dense>

#include <cstddef>
#include <vector>

namespace engine::detail {

// A pivot of the LDL^T factorisation of N below this fraction of its
// column's diagonal N_jj is taken for zero.  A pivot that is zero in exact
// arithmetic (the last unknown eliminated of each undetermined change)
// comes out as rounding, about u eps times the largest N_jj over N_jj;
// a pivot that is not is at least N_jj / cond(N') with N' the normal
// equations once the defect is held (d_j >= lambda_min(N') and N_jj <=
// lambda_max(N')).  sqrt(eps) lies between the two while cond(N') stays below
// about 1e8 and u eps below about 1e-8; the count is checked against the
// model's own defect, so a network outside that range is refused, never
// misread.
inline constexpr double zero_pivot_fraction = 1.4901161193847656e-08;  // 2^-26

// The unknowns whose pivots are zero, one per change of the model's G:
// holding them at their approximate values fixes the defect.  Throws
// input_error (datum_defect) when the pivots find a defect of another size
// than G's, or unknowns that do not fix it.
std::vector<std::size_t> held_unknowns(const sparse_matrix& n, const linear_model& model);

// The unknowns whose pivots come out zero in a factorisation of n shifted
// by a rounding of its largest diagonal entry: those the observations
// leave undetermined (with a datum defect, among them one per change).
std::vector<std::size_t> zero_pivots(const sparse_matrix& n);

// input_error (datum_defect) naming the unknowns the observations leave
// undetermined, the first few of them.
input_error undetermined(const linear_model& model, const std::vector<std::size_t>& unknowns);

// The S-transformation's parts: G (u x d), B = E_S G, and M = (B^T G)^-1.
// Throws input_error (datum_defect) for datum unknowns that cannot fix the
// defect.
struct datum_projection {
    Eigen::MatrixXd g;
    Eigen::MatrixXd b;
    Eigen::MatrixXd m;
};
datum_projection projection_of(const linear_model& model);

// The minimum-constraint solution dx (held unknowns' 0) carried into the
// model's datum, dx_S = S dx with S = I - G M B^T, without the cofactors.
void s_transform_values(const datum_projection& p, Eigen::VectorXd& dx);

// dx carried into the datum as above, and the diagonal of Qxx_S = S Q S^T
// and its entries at the model's cofactor_pairs, Q the cofactors of the
// solution holding the unknowns (zero in their rows and columns).  q_b:
// Q B, u x d; qxx: Q's diagonal; pairs: Q at the cofactor pairs; each is
// replaced by the datum's.
void s_transform(const linear_model& model, const datum_projection& p, const Eigen::MatrixXd& q_b, Eigen::VectorXd& dx,
                 std::vector<double>& qxx, std::vector<double>& pairs);

// G as a dense u x d matrix.
Eigen::MatrixXd defect_matrix(const linear_model& model);

}  // namespace engine::detail
