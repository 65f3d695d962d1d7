#pragma once
// The entries of the inverse of a sparse symmetric positive definite matrix
// that lie on the pattern of its Cholesky factor (the sparse inverse subset),
// by Takahashi's equations: about the work of the factorisation, never a
// dense inverse, never a solve per entry.
//
// Takahashi, Fagan and Chin (1973), Formation of a sparse bus impedance
// matrix and its application to short circuit study, 8th PICA Conference;
// Erisman and Tinney (1975), On computing certain elements of the inverse of
// a sparse matrix, Communications of the ACM 18(3).
//
// A large factor is worked on two threads: a column needs only the columns
// of its ancestors in the elimination tree, so two sets of disjoint subtrees
// are taken side by side once the columns above them are done.  Each column
// is computed by the same operations in the same order on either path: the
// bits do not depend on the threads.

#include "sparse_factor.hpp"

#include <vector>

namespace engine::detail {

class sparse_inverse {
public:
    // Below this much work (about one multiply-add per unit) a second
    // thread costs more than it saves: a network of a course never starts
    // one.
    static constexpr double parallel_work = 2e7;

    // factor: a successful factorisation P N P^T = L D L^T; threads: 1, or 2
    // for a factor with at least parallel_work of work (where the build has
    // threads).
    explicit sparse_inverse(const sparse_factor& factor, int threads = 2);

    // (N^-1)_ij for i == j or N_ij != 0 (any entry of the factor's pattern);
    // throws internal_error for an entry outside it.
    double operator()(int i, int j) const;

    // 2 when the work was shared by two threads, else 1.
    int threads_used() const noexcept { return threads_used_; }

private:
    struct column_work {
        std::vector<double> sums;
        std::vector<int> place;  // per row: its place in the column at work, or -1
        // The supernode whose last column the column at work's later rows were
        // found in (or -1): per place from first_past on, the row's
        // position in that column.
        int supernode_last = -1;
        int first_past = 0;
        std::vector<int> position;
        // A wide supernode's block Z_BB of the rows B below it, dense, and
        // Y = Z_BB L_Bj for up to four of its columns j from y_top down.
        int block_last = -1;  // the supernode's last column, or -1
        std::vector<double> block;
        int y_top = -1;
        std::vector<double> y;
    };
    // Adds the terms of row k = rows_[begin + a] of column j (count rows from
    // begin): L_kj Z_ik to the sums of the later rows i, and the sum of
    // L_ij Z_ik to the sum of row k.
    void add_later_rows(int begin, int a, int count, const double* l_values, column_work& work) const;
    // Column j's sums of L_kj Z_ik over the rows k and i below its
    // supernode, when it is wide enough to take them as a block: false
    // where it is not.
    bool add_block_terms(int j, int begin, int count, const double* l_values, column_work& work) const;
    // Gathers Z_BB for the supernode of column j, whose rows below it hold
    // column j's places from own on.
    void gather_block(int begin, int own, int count, column_work& work) const;
    // Finds the rows of column j (count rows from begin) past the supernode
    // that ends at column e in column e.
    void locate_past_supernode(int e, int begin, int count, column_work& work) const;
    // Z's column j (its later rows and its diagonal), the columns of its
    // later rows done.
    void take_column(int j, const double* l_values, const std::vector<double>& d, column_work& work);
    // Per column: -1 for the columns done first, in order from the last, else
    // 0 or 1, the thread that takes it after them.  Empty: one thread does all.
    std::vector<signed char> split_columns() const;

    std::vector<int> permutation_;  // row of N -> row of P N P^T
    std::vector<int> column_start_;
    // The strict lower pattern of L, column by column, rows ascending: the
    // factor's own.
    std::shared_ptr<const std::vector<int>> shared_rows_;
    const std::vector<int>& rows_;
    std::vector<double> values_;  // Z = (P N P^T)^-1 on that pattern
    std::vector<double> diagonal_;
    // Per column: the last column of its supernode, the columns
    // k..e whose rows are k+1..e and then those of column e.
    std::vector<int> supernode_last_;
    std::vector<int> supernode_first_;
    int threads_used_ = 1;
};

}  // namespace engine::detail
