// Takahashi's equations on the factor L D L^T of a permuted sparse matrix.
//
// With Z = (L D L^T)^-1, Z = D^-1 L^-1 + (I - L^T) Z, and as L^-1 is unit
// lower triangular, for every i >= j
//     Z_ij = delta_ij / d_j - sum over k > j with L_kj != 0 of L_kj Z_ik.
// Taken column by column from the last, every Z_ik on the right belongs to a
// later column and to the pattern of L (for i and k both in the pattern of
// column j, L_ik or L_ki is a non-zero of the factor), so Z is found on the
// pattern of L alone.

#include "sparse_inverse.hpp"

#include "levelling/input_error.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace levelling::detail {

namespace {

// The position of row in rows[from, end), which holds it (the closure of the
// factor's pattern); a few steps forward find it in the dense parts of the
// factor, a binary search everywhere else.
int find_row(const std::vector<int>& rows, int from, int end, int row)
{
    constexpr int forward_steps = 4;
    for (int step = 0; step < forward_steps && from < end; ++step, ++from) {
        if (rows[from] >= row) {
            break;
        }
    }
    const auto found = std::lower_bound(rows.begin() + from, rows.begin() + end, row);
    if (found == rows.begin() + end || *found != row) {
        throw internal_error(fmt::format("the sparse inverse misses row {} of the factor's pattern", row));
    }
    return static_cast<int>(found - rows.begin());
}

}  // namespace

sparse_inverse::sparse_inverse(const sparse_factor& factor)
{
    const sparse_matrix& l = factor.matrixL().nestedExpression();
    const int size = static_cast<int>(l.cols());
    const Eigen::VectorXd d = factor.vectorD();
    permutation_.assign(factor.permutationP().indices().data(), factor.permutationP().indices().data() + size);
    column_start_.assign(l.outerIndexPtr(), l.outerIndexPtr() + size + 1);
    rows_.assign(l.innerIndexPtr(), l.innerIndexPtr() + column_start_.back());
    const double* l_values = l.valuePtr();
    values_.assign(rows_.size(), 0.0);
    diagonal_.assign(static_cast<std::size_t>(size), 0.0);
    std::vector<double> sums;
    for (int j = size - 1; j >= 0; --j) {
        const int begin = column_start_[j];
        const int count = column_start_[j + 1] - begin;
        // sums[a] collects sum over k of L_kj Z_(row a),k for the rows of column j.
        sums.assign(static_cast<std::size_t>(count), 0.0);
        for (int a = 0; a < count; ++a) {
            const int k = rows_[begin + a];
            const double l_kj = l_values[begin + a];
            sums[a] += diagonal_[k] * l_kj;
            int at = column_start_[k];
            for (int b = a + 1; b < count; ++b) {
                // Z_ik for the row i > k of column j lies in column k.
                at = find_row(rows_, at, column_start_[k + 1], rows_[begin + b]);
                const double z_ik = values_[at];
                sums[b] += z_ik * l_kj;
                sums[a] += z_ik * l_values[begin + b];
            }
        }
        double z_jj = 1.0 / d[j];
        for (int a = 0; a < count; ++a) {
            values_[begin + a] = -sums[a];
            z_jj -= l_values[begin + a] * values_[begin + a];
        }
        diagonal_[j] = z_jj;
    }
}

double sparse_inverse::operator()(int i, int j) const
{
    const int pi = permutation_[i];
    const int pj = permutation_[j];
    if (pi == pj) {
        return diagonal_[pi];
    }
    const int column = std::min(pi, pj);
    return values_[find_row(rows_, column_start_[column], column_start_[column + 1], std::max(pi, pj))];
}

}  // namespace levelling::detail
