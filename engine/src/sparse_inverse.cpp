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

#include "sparse_factor.hpp"
#include "tree_split.hpp"

#include "engine/input_error.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace engine::detail {

namespace {

// The position of row in rows[from, end), which holds it (the closure of the
// factor's pattern); a few steps forward find it in the dense parts of the
// factor, a binary search everywhere else.
int find_row(const std::vector<int>& rows, int from, int end, int row)
{
    constexpr int forward_steps = 8;
    for (int step = 0; step < forward_steps && from < end && rows[from] < row; ++step) {
        ++from;
    }
    if (from < end && rows[from] != row) {
        from = static_cast<int>(std::lower_bound(rows.begin() + from, rows.begin() + end, row) - rows.begin());
    }
    if (from == end || rows[from] != row) {
        throw internal_error(fmt::format("the sparse inverse misses row {} of the factor's pattern", row));
    }
    return from;
}

}  // namespace

sparse_inverse::sparse_inverse(const sparse_factor& factor, int threads)
    : shared_rows_(factor.shared_rows()), rows_(*shared_rows_)
{
    const int size = factor.size();
    const std::vector<double>& d = factor.d();
    permutation_ = factor.permutation();
    column_start_ = factor.column_start();
    const double* l_values = factor.values().data();
    values_.assign(rows_.size(), 0.0);
    diagonal_.assign(static_cast<std::size_t>(size), 0.0);
    supernode_last_.resize(static_cast<std::size_t>(size));
    supernode_first_.resize(static_cast<std::size_t>(size));
    for (int j = 0; j < size; ++j) {
        supernode_last_[j] = factor.supernode_last(j);
        supernode_first_[j] = factor.supernode_first(j);
    }
    const auto new_work = [size] {
        column_work work;
        work.place.assign(static_cast<std::size_t>(size), -1);
        return work;
    };
    column_work work = new_work();
    const std::vector<signed char> part = threads > 1 && has_threads ? split_columns() : std::vector<signed char>{};
    if (part.empty()) {
        for (int j = size - 1; j >= 0; --j) {
            take_column(j, l_values, d, work);
        }
        return;
    }
    const auto take_part = [&](signed char which, column_work& own) {
        for (int j = size - 1; j >= 0; --j) {
            if (part[static_cast<std::size_t>(j)] == which) {
                take_column(j, l_values, d, own);
            }
        }
    };
    take_part(top, work);
    threads_used_ = 2;
    column_work beside = new_work();
    run_beside([&] { take_part(1, beside); }, [&] { take_part(0, work); });
}

void sparse_inverse::take_column(int j, const double* l_values, const std::vector<double>& d, column_work& work)
{
    const int begin = column_start_[j];
    const int count = column_start_[j + 1] - begin;
    // sums[a] collects the sum over k of L_kj Z_ik for the row i of place
    // a in column j.
    work.sums.assign(static_cast<std::size_t>(count), 0.0);
    work.position.resize(static_cast<std::size_t>(count));
    work.supernode_last = -1;
    for (int a = 0; a < count; ++a) {
        work.place[rows_[begin + a]] = a;
    }
    // The rows of the supernode after j come first; with the terms of the
    // rows below it taken as a block, only theirs are left.
    const int rows_taken = add_block_terms(j, begin, count, l_values, work) ? supernode_last_[j] - j : count;
    for (int a = 0; a < rows_taken; ++a) {
        work.sums[a] += diagonal_[rows_[begin + a]] * l_values[begin + a];
        add_later_rows(begin, a, count, l_values, work);
    }
    double z_jj = 1.0 / d[j];
    for (int a = 0; a < count; ++a) {
        work.place[rows_[begin + a]] = -1;
        values_[begin + a] = -work.sums[a];
        z_jj -= l_values[begin + a] * values_[begin + a];
    }
    diagonal_[j] = z_jj;
}

std::vector<signed char> sparse_inverse::split_columns() const
{
    // The elimination tree (a column's parent is its first later row), and
    // per column its work: the entries of the columns its rows scan.
    const auto size = diagonal_.size();
    std::vector<int> parent(size, -1);
    std::vector<double> work(size, 1.0);
    for (std::size_t j = 0; j < size; ++j) {
        for (int at = column_start_[j]; at < column_start_[j + 1]; ++at) {
            const int k = rows_[at];
            work[j] += 1 + (column_start_[k + 1] - column_start_[k]);
        }
        if (column_start_[j + 1] > column_start_[j]) {
            parent[j] = rows_[column_start_[j]];
        }
    }
    return split_tree(parent, work, parallel_work);
}

void sparse_inverse::add_later_rows(int begin, int a, int count, const double* l_values, column_work& work) const
{
    // Row k of column j, at place a, and the rows i > k at the later places:
    // column k holds all of them (the closure of the pattern).
    const int k = rows_[begin + a];
    const double l_kj = l_values[begin + a];
    const int later = count - a - 1;
    const int k_begin = column_start_[k];
    const int k_end = column_start_[k + 1];
    double* sums = work.sums.data();
    double own = 0;  // the sum over i of L_ij Z_ik, for row k
    if (k_end - k_begin == later) {
        // Column k holds exactly these rows, as in a dense block of the
        // factor: both run in step.  Four partial sums keep the additions of
        // own from waiting on each other.
        const double* z = values_.data() + k_begin;
        const double* l_ij = l_values + begin + a + 1;
        double* sums_i = sums + a + 1;
        std::array<double, 4> partial{};
        int b = 0;
        for (; b + 4 <= later; b += 4) {
            for (int lane = 0; lane < 4; ++lane) {
                sums_i[b + lane] += z[b + lane] * l_kj;
                partial[lane] += z[b + lane] * l_ij[b + lane];
            }
        }
        for (; b < later; ++b) {
            sums_i[b] += z[b] * l_kj;
            own += z[b] * l_ij[b];
        }
        sums[a] += own + ((partial[0] + partial[1]) + (partial[2] + partial[3]));
        return;
    }
    // Column k holds other rows too.  It is a column of a supernode of the
    // factor, which ends at column e: its rows are k+1..e, then those of
    // column e.  The rows of column j past e were found in column e once for
    // the whole supernode; the others are at their distance from k.  Column
    // k is read in the order of its rows, as a scan of it would.
    const int e = supernode_last_[k];
    if (work.supernode_last != e) {
        locate_past_supernode(e, begin, count, work);
    }
    const int* past = work.position.data();
    const double* z = values_.data() + k_begin;
    const double* l_j = l_values + begin;
    const int* row = rows_.data() + begin;
    int b = a + 1;
    for (; b < work.first_past; ++b) {
        const double z_ik = z[row[b] - k - 1];
        sums[b] += z_ik * l_kj;
        own += z_ik * l_j[b];
    }
    const int shift = e - k;
    for (; b < count; ++b) {
        const double z_ik = z[shift + past[b]];
        sums[b] += z_ik * l_kj;
        own += z_ik * l_j[b];
    }
    sums[a] += own;
}

namespace {

// The columns of a supernode at least this wide take the terms of the rows
// below it as a block, Y = Z_BB L_Bj: Z_BB is gathered once for the whole
// supernode instead of read entry by entry for each column, and the sums
// run over contiguous rows.  Below it Z_BB costs more than it saves.
constexpr int block_width = 4;
// At most this many rows below the supernode: Z_BB takes 8 bytes per pair
// (32 MiB at this size), and a supernode below a dense block of the factor
// keeps the entry-by-entry sums instead.
constexpr int block_rows = 2048;

// y_c[i] = sum over q of row_i[q] l_c[q] for columns c < count (1 to 4),
// each in the same order whatever the count: four partial sums over the
// rows q = 4m + lane, added pairwise, then the rest one by one.
template <int count>
void block_times(const double* block, int rows, const std::array<const double*, 4>& l, double* y)
{
    const int whole = rows - rows % 4;
    for (int i = 0; i < rows; ++i) {
        const double* row = block + static_cast<std::ptrdiff_t>(i) * rows;
        std::array<std::array<double, 4>, count> partial{};
        for (int q = 0; q < whole; q += 4) {
            for (int c = 0; c < count; ++c) {
                for (int lane = 0; lane < 4; ++lane) {
                    partial[c][lane] += row[q + lane] * l[c][q + lane];
                }
            }
        }
        for (int c = 0; c < count; ++c) {
            double sum = (partial[c][0] + partial[c][1]) + (partial[c][2] + partial[c][3]);
            for (int q = whole; q < rows; ++q) {
                sum += row[q] * l[c][q];
            }
            y[static_cast<std::ptrdiff_t>(c) * rows + i] = sum;
        }
    }
}

}  // namespace

bool sparse_inverse::add_block_terms(int j, int begin, int count, const double* l_values, column_work& work) const
{
    const int e = supernode_last_[j];
    const int own = e - j;
    const int below = count - own;
    if (e - supernode_first_[j] + 1 < block_width || below == 0 || below > block_rows) {
        return false;
    }
    if (work.block_last != e) {
        gather_block(begin, own, count, work);
        work.block_last = e;
        work.y_top = -1;
    }
    if (work.y_top < j || work.y_top - j >= 4) {
        // Y for j and the next three columns of the supernode, which come
        // after it; their rows below it start at their own offsets.
        const int columns = std::min(4, j - supernode_first_[j] + 1);
        std::array<const double*, 4> l{};
        for (int c = 0; c < columns; ++c) {
            const int column = j - c;
            l[static_cast<std::size_t>(c)] = l_values + column_start_[column] + (e - column);
        }
        work.y.resize(static_cast<std::size_t>(4 * below));
        const double* block = work.block.data();
        switch (columns) {
        case 1:
            block_times<1>(block, below, l, work.y.data());
            break;
        case 2:
            block_times<2>(block, below, l, work.y.data());
            break;
        case 3:
            block_times<3>(block, below, l, work.y.data());
            break;
        default:
            block_times<4>(block, below, l, work.y.data());
            break;
        }
        work.y_top = j;
    }
    const double* y = work.y.data() + static_cast<std::ptrdiff_t>(work.y_top - j) * below;
    std::copy(y, y + below, work.sums.begin() + own);
    return true;
}

void sparse_inverse::gather_block(int begin, int own, int count, column_work& work) const
{
    // Row k of the block, at place a of column j, and the later rows: column
    // k holds them (the closure of the pattern), as add_later_rows finds them.
    const int below = count - own;
    work.block.resize(static_cast<std::size_t>(below) * static_cast<std::size_t>(below));
    double* block = work.block.data();
    const int* row = rows_.data() + begin;
    for (int a = own; a < count; ++a) {
        const int k = row[a];
        const int e = supernode_last_[k];
        if (work.supernode_last != e) {
            locate_past_supernode(e, begin, count, work);
        }
        const double* z = values_.data() + column_start_[k];
        const std::ptrdiff_t q = a - own;
        block[q * below + q] = diagonal_[k];
        for (int b = a + 1; b < count; ++b) {
            const double z_ik = b < work.first_past ? z[row[b] - k - 1] : z[(e - k) + work.position[b]];
            const std::ptrdiff_t p = b - own;
            block[q * below + p] = z_ik;
            block[p * below + q] = z_ik;
        }
    }
}

void sparse_inverse::locate_past_supernode(int e, int begin, int count, column_work& work) const
{
    // Past the last row of column j there is nothing to find.
    const int last = rows_[begin + count - 1];
    work.supernode_last = e;
    work.first_past = static_cast<int>(std::upper_bound(rows_.begin() + begin, rows_.begin() + begin + count, e) -
                                       (rows_.begin() + begin));
    int found = 0;
    for (int at = column_start_[e]; at < column_start_[e + 1] && rows_[at] <= last; ++at) {
        const int b = work.place[rows_[at]];
        if (b >= 0) {
            work.position[b] = at - column_start_[e];
            ++found;
        }
    }
    if (found != count - work.first_past) {
        throw internal_error(fmt::format("column {} of the factor misses rows of a column before it", e));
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

}  // namespace engine::detail
