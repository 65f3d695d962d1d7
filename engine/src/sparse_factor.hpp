#pragma once
// P N P^T = L D L^T for a sparse symmetric positive definite N, ordered by
// approximate minimum degree and computed supernode by supernode.
//
// A supernode is a run of columns j..e where each column's rows are the
// next column and then that column's rows: the dense blocks of the factor,
// which the elimination of a grid's separators produces.  A supernode is
// updated by each earlier one (left-looking) a block at a time, the sums
// running over contiguous columns, and the block is scattered into place
// once: the work is the factorisation's multiply-adds, where a column by
// column factorisation scatters every one of them.  The supernodes add no
// entries: L has exactly the pattern of the column by column factor.
//
// Each entry's sums run in an order fixed by the pattern alone (the
// supernodes in order, the earlier supernodes that update one in the order
// they reach it), so the bits depend on the matrix only.
//
// Ng and Peyton (1993), Block sparse Cholesky algorithms on advanced
// uniprocessor computers, SIAM J. Sci. Comput. 14(5); Davis (2006), Direct
// Methods for Sparse Linear Systems, SIAM (the elimination tree, ch. 4).

#include <Eigen/SparseCore>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine::detail {

using sparse_matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

class sparse_factor {
public:
    // The most entries a factor may hold: its positions are ints.
    static constexpr std::int64_t most_entries = std::numeric_limits<int>::max();

    // lower: the lower triangle of N (entries above it are ignored).  Throws
    // input_error (too_large) where L would hold more than largest entries,
    // found before any of them is stored.
    explicit sparse_factor(const sparse_matrix& lower, std::int64_t largest = most_entries);

    // Whether every pivot came out positive (and finite): N positive definite
    // to the working precision.  Nothing else holds where it did not.
    bool ok() const noexcept { return ok_; }
    int size() const noexcept { return static_cast<int>(d_.size()); }

    // Row of N -> row of P N P^T.
    const std::vector<int>& permutation() const noexcept { return permutation_; }
    // The strict lower triangle of L, column by column, rows ascending.
    const std::vector<int>& column_start() const noexcept { return column_start_; }
    const std::vector<int>& rows() const noexcept { return rows_; }
    // The same, to be kept beside the factor without a copy.
    std::shared_ptr<const std::vector<int>> shared_rows() const noexcept { return shared_rows_; }
    const std::vector<double>& values() const noexcept { return values_; }
    // D, in the order of P N P^T.
    const std::vector<double>& d() const noexcept { return d_; }

    // The last and the first column of the supernode that holds column j.
    int supernode_last(int j) const { return supernodes_[supernode_of_[j]].last; }
    int supernode_first(int j) const { return supernodes_[supernode_of_[j]].first; }

    // N^-1 b.
    Eigen::VectorXd solve(const Eigen::VectorXd& b) const;

private:
    struct supernode {
        int first = 0;
        int last = 0;
    };
    struct scratch {
        std::vector<int> place;     // per row: its position in the supernode at work, or -1
        std::vector<int> position;  // per row of an update: its position there
        std::vector<double> sums;
    };
    // The pattern of L from that of P N P^T (its upper triangle, column by
    // column), and the supernodes.
    void analyse(const sparse_matrix& upper, std::int64_t largest);
    void factorise(const sparse_matrix& lower);
    // Subtracts from supernode s the terms of the earlier supernode `from`,
    // whose rows from position at on (those at or past s's first column)
    // take part; returns the position of its first row past s.
    int update(int from, int at, int s, scratch& work);
    // Factorises supernode s's own block, its updates done; false at a pivot
    // that is not positive.
    bool factorise_block(int s);

    std::vector<int> permutation_;
    std::vector<int> column_start_;
    std::shared_ptr<std::vector<int>> shared_rows_ = std::make_shared<std::vector<int>>();
    std::vector<int>& rows_ = *shared_rows_;
    std::vector<double> values_;
    std::vector<double> d_;
    std::vector<supernode> supernodes_;
    std::vector<int> supernode_of_;  // per column
    bool ok_ = false;
};

}  // namespace engine::detail
