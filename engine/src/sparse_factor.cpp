// The supernodal L D L^T factorisation of sparse normal equations.

#include "sparse_factor.hpp"

#include "engine/input_error.hpp"

#include "textio/translation.hpp"

#include <Eigen/OrderingMethods>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {

sparse_factor::sparse_factor(const sparse_matrix& lower, std::int64_t largest)
{
    const auto size = static_cast<int>(lower.cols());
    // The approximate minimum degree ordering of the whole symmetric matrix.
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> inverse;
    {
        const sparse_matrix full = lower.selfadjointView<Eigen::Lower>();
        Eigen::AMDOrdering<int>()(full, inverse);
    }
    const Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> p = inverse.inverse();
    permutation_.assign(p.indices().data(), p.indices().data() + size);
    sparse_matrix permuted(size, size);
    permuted.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(p);
    permuted.makeCompressed();
    analyse(permuted, largest);
    // The same matrix by its lower triangle, column by column.
    permuted = sparse_matrix(permuted.transpose());
    factorise(permuted);
}

void sparse_factor::analyse(const sparse_matrix& upper, std::int64_t largest)
{
    const auto size = static_cast<int>(upper.cols());
    const int* start = upper.outerIndexPtr();
    const int* inner = upper.innerIndexPtr();
    // The elimination tree: a column's parent is its first row below the
    // diagonal in L (Liu's algorithm, with the ancestors' paths compressed).
    std::vector<int> parent(static_cast<std::size_t>(size), -1);
    {
        std::vector<int> ancestor(static_cast<std::size_t>(size), -1);
        for (int k = 0; k < size; ++k) {
            for (int at = start[k]; at < start[k + 1]; ++at) {
                for (int i = inner[at]; i != -1 && i < k;) {
                    const int next = ancestor[i];
                    ancestor[i] = k;
                    if (next == -1) {
                        parent[i] = k;
                    }
                    i = next;
                }
            }
        }
    }
    // Row k of L: the columns on the tree's paths from each i < k with
    // N_ik != 0 up to k.  One pass counts the rows of each column, a second
    // fills them in, rows ascending as k is.
    std::vector<int> mark(static_cast<std::size_t>(size), -1);
    std::vector<int> filled(static_cast<std::size_t>(size), 0);
    const auto each_in_row = [&](int k, auto&& take) {
        mark[k] = k;
        for (int at = start[k]; at < start[k + 1]; ++at) {
            for (int i = inner[at]; mark[i] != k; i = parent[i]) {
                take(i);
                mark[i] = k;
            }
        }
    };
    // Counted wide, row by row: a network whose elimination fills in
    // (observations between points far apart in every ordering) may need
    // more entries than the positions reach, and is stopped as soon as it
    // does.
    std::int64_t entries = 0;
    for (int k = 0; k < size; ++k) {
        each_in_row(k, [&](int i) {
            ++filled[i];
            ++entries;
        });
        if (entries > largest) {
            throw input_error(problem::too_large,
                              textio::tr_format("the network is too large or too interconnected to adjust: the "
                                                "factor of its normal equations would hold more than {} entries",
                                                largest));
        }
    }
    column_start_.assign(static_cast<std::size_t>(size) + 1, 0);
    for (int j = 0; j < size; ++j) {
        column_start_[j + 1] = column_start_[j] + filled[j];
    }
    rows_.assign(static_cast<std::size_t>(column_start_.back()), 0);
    std::fill(mark.begin(), mark.end(), -1);
    std::fill(filled.begin(), filled.end(), 0);
    for (int k = 0; k < size; ++k) {
        each_in_row(k, [&](int i) { rows_[column_start_[i] + filled[i]++] = k; });
    }
    // The supernodes: column j joins column j + 1 when its rows are j + 1 and
    // then exactly those of column j + 1.
    supernode_of_.assign(static_cast<std::size_t>(size), 0);
    int first = 0;
    for (int j = 0; j < size; ++j) {
        const int begin = column_start_[j];
        const int count = column_start_[j + 1] - begin;
        const bool joins =
            j + 1 < size && count > 0 && rows_[begin] == j + 1 &&
            count == column_start_[j + 2] - column_start_[j + 1] + 1 &&
            std::equal(rows_.begin() + begin + 1, rows_.begin() + begin + count, rows_.begin() + column_start_[j + 1]);
        supernode_of_[j] = static_cast<int>(supernodes_.size());
        if (!joins) {
            supernodes_.push_back({first, j});
            first = j + 1;
        }
    }
}

void sparse_factor::factorise(const sparse_matrix& lower)
{
    const auto size = static_cast<int>(lower.cols());
    const auto count = static_cast<int>(supernodes_.size());
    values_.assign(rows_.size(), 0.0);
    d_.assign(static_cast<std::size_t>(size), 0.0);
    // Per supernode: the earlier supernodes whose next rows fall in it, linked
    // through next, and per supernode the position of its next row.
    std::vector<int> head(static_cast<std::size_t>(count), -1);
    std::vector<int> next(static_cast<std::size_t>(count), -1);
    const auto link = [&](int s, int at) {
        const int last = supernodes_[s].last;
        if (column_start_[last] + at < column_start_[last + 1]) {
            const int into = supernode_of_[rows_[column_start_[last] + at]];
            next[s] = head[into];
            head[into] = s;
        }
    };
    std::vector<int> at(static_cast<std::size_t>(count), 0);
    scratch work;
    work.place.assign(static_cast<std::size_t>(size), -1);
    for (int s = 0; s < count; ++s) {
        const auto [first, last] = supernodes_[s];
        const int width = last - first + 1;
        const int below_begin = column_start_[last];
        const int below = column_start_[last + 1] - below_begin;
        // place: the position of each of the supernode's rows, its own
        // columns first.
        for (int c = 0; c < width; ++c) {
            work.place[first + c] = c;
        }
        for (int q = 0; q < below; ++q) {
            work.place[rows_[below_begin + q]] = width + q;
        }
        for (int c = 0; c < width; ++c) {
            const int j = first + c;
            // Row i of column j is at values_[base + place of i] (its places
            // past c).
            const int base = column_start_[j] - c - 1;
            for (sparse_matrix::InnerIterator it(lower, j); it; ++it) {
                const auto i = static_cast<int>(it.row());
                if (i == j) {
                    d_[j] = it.value();
                } else if (work.place[i] > c) {
                    values_[base + work.place[i]] = it.value();
                } else {
                    throw internal_error(fmt::format("row {} of the matrix lies off the factor's column {}", i, j));
                }
            }
        }
        for (int from = head[s]; from != -1;) {
            const int following = next[from];
            at[from] = update(from, at[from], s, work);
            link(from, at[from]);
            from = following;
        }
        if (!factorise_block(s)) {
            return;
        }
        for (int q = 0; q < below; ++q) {
            work.place[rows_[below_begin + q]] = -1;
        }
        for (int c = 0; c < width; ++c) {
            work.place[first + c] = -1;
        }
        link(s, 0);
    }
    ok_ = true;
}

int sparse_factor::update(int from, int at, int s, scratch& work)
{
    // The rows of supernode `from` from position at on: the first `hits` are
    // columns of s, and every one is a row of s.  Column c of `from` holds
    // them from position (width - c - 1) + at.
    const int from_first = supernodes_[from].first;
    const int from_last = supernodes_[from].last;
    const int width = from_last - from_first + 1;
    const int* below = rows_.data() + column_start_[from_last];
    const int rows = column_start_[from_last + 1] - column_start_[from_last] - at;
    const auto [first, last] = supernodes_[s];
    int hits = 0;
    while (hits < rows && below[at + hits] <= last) {
        ++hits;
    }
    work.position.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        work.position[r] = work.place[below[at + r]];
        if (work.position[r] < 0) {
            throw internal_error(
                fmt::format("row {} of the factor's column {} lies off column {}", below[at + r], from_last, first));
        }
    }
    work.sums.resize(static_cast<std::size_t>(rows));
    for (int u = 0; u < hits; ++u) {
        // Column j of s takes sum over the columns k of `from` of
        // L_ik d_k L_jk, for its rows i at and below j.
        const int j = below[at + u];
        double* sums = work.sums.data();
        std::fill(sums, sums + (rows - u), 0.0);
        // Four columns of `from` at a time, their terms added in the order
        // of the columns, as one at a time would.
        const auto column_of = [&](int c) {
            return values_.data() + column_start_[from_first + c] + (width - c - 1) + at;
        };
        int c = 0;
        for (; c + 4 <= width; c += 4) {
            const std::array<const double*, 4> l = {column_of(c), column_of(c + 1), column_of(c + 2), column_of(c + 3)};
            std::array<double, 4> scale{};
            for (int k = 0; k < 4; ++k) {
                scale[k] = d_[from_first + c + k] * l[k][u];
            }
            for (int r = u; r < rows; ++r) {
                sums[r - u] = (((sums[r - u] + l[0][r] * scale[0]) + l[1][r] * scale[1]) + l[2][r] * scale[2]) +
                              l[3][r] * scale[3];
            }
        }
        for (; c < width; ++c) {
            const double* l = column_of(c);
            const double scale = d_[from_first + c] * l[u];
            for (int r = u; r < rows; ++r) {
                sums[r - u] += l[r] * scale;
            }
        }
        d_[j] -= sums[0];
        // The row at position p of s is at values_[base + p] in column j.
        const int base = column_start_[j] - (j - first) - 1;
        for (int r = u + 1; r < rows; ++r) {
            values_[base + work.position[r]] -= sums[r - u];
        }
    }
    return at + hits;
}

bool sparse_factor::factorise_block(int s)
{
    // Column by column, each taking the terms of the supernode's earlier
    // columns, then divided by its pivot.
    const int first = supernodes_[s].first;
    const int last = supernodes_[s].last;
    const int width = last - first + 1;
    const int height = width + column_start_[last + 1] - column_start_[last];
    for (int c = 0; c < width; ++c) {
        const int j = first + c;
        double* column = values_.data() + column_start_[j];
        const int length = height - c - 1;
        // earlier(k)[0] = L_jk, then the rows below j.
        const auto earlier = [&](int k) { return values_.data() + column_start_[first + k] + (c - k - 1); };
        int k = 0;
        // Four earlier columns at a time, their terms subtracted in the order
        // of the columns, as one at a time would.
        for (; k + 4 <= c; k += 4) {
            const std::array<const double*, 4> e = {earlier(k), earlier(k + 1), earlier(k + 2), earlier(k + 3)};
            std::array<double, 4> scale{};
            for (int q = 0; q < 4; ++q) {
                scale[q] = d_[first + k + q] * e[q][0];
                d_[j] -= e[q][0] * scale[q];
            }
            for (int r = 0; r < length; ++r) {
                column[r] = (((column[r] - e[0][1 + r] * scale[0]) - e[1][1 + r] * scale[1]) - e[2][1 + r] * scale[2]) -
                            e[3][1 + r] * scale[3];
            }
        }
        for (; k < c; ++k) {
            const double* e = earlier(k);
            const double scale = d_[first + k] * e[0];
            d_[j] -= e[0] * scale;
            for (int r = 0; r < length; ++r) {
                column[r] -= e[1 + r] * scale;
            }
        }
        if (!(d_[j] > 0.0 && std::isfinite(d_[j]))) {
            return false;
        }
        for (int r = 0; r < length; ++r) {
            column[r] /= d_[j];
        }
    }
    return true;
}

Eigen::VectorXd sparse_factor::solve(const Eigen::VectorXd& b) const
{
    const int size = this->size();
    Eigen::VectorXd y(size);
    for (int i = 0; i < size; ++i) {
        y[permutation_[i]] = b[i];
    }
    for (int j = 0; j < size; ++j) {
        for (int at = column_start_[j]; at < column_start_[j + 1]; ++at) {
            y[rows_[at]] -= values_[at] * y[j];
        }
    }
    for (int j = 0; j < size; ++j) {
        y[j] /= d_[j];
    }
    for (int j = size - 1; j >= 0; --j) {
        for (int at = column_start_[j]; at < column_start_[j + 1]; ++at) {
            y[j] -= values_[at] * y[rows_[at]];
        }
    }
    Eigen::VectorXd x(size);
    for (int i = 0; i < size; ++i) {
        x[i] = y[permutation_[i]];
    }
    return x;
}

}  // namespace engine::detail
