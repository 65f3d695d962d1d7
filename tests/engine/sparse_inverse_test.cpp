// Takahashi's sparse inverse on two threads against the same on one, bit
// for bit, on a factor large enough to be shared, and against a dense
// inverse on small ones (grids and random networks).

#include "sparse_inverse.hpp"
#include "test_matrices.hpp"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using engine::detail::sparse_factor;
using engine::detail::sparse_inverse;
using engine::detail::sparse_matrix;

// The normal equations of a levelling grid of side x side points with
// random weights, three of them fixed by a large weight: the lower triangle.
sparse_matrix grid_normal_equations(int side)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    std::vector<Eigen::Triplet<double, int>> entries;
    const auto line = [&](int a, int b) {
        const double p = weight(random);
        entries.emplace_back(a, a, p);
        entries.emplace_back(b, b, p);
        entries.emplace_back(std::max(a, b), std::min(a, b), -p);
    };
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int k = row * side + column;
            if (column + 1 < side) {
                line(k, k + 1);
            }
            if (row + 1 < side) {
                line(k, k + side);
            }
        }
    }
    for (const int k : {0, side - 1, side * side - 1}) {
        entries.emplace_back(k, k, 1e4);
    }
    sparse_matrix n(side * side, side * side);
    n.setFromTriplets(entries.begin(), entries.end());
    return n;
}

TEST(sparse_inverse, gives_the_same_bits_on_two_threads_as_on_one)
{
    const sparse_matrix n = grid_normal_equations(200);
    const sparse_factor factor(n);
    ASSERT_TRUE(factor.ok());
    const sparse_inverse one(factor, 1);
    const sparse_inverse two(factor, 2);
    ASSERT_EQ(one.threads_used(), 1);
    ASSERT_EQ(two.threads_used(), 2) << "the factor should be large enough to share";
    int differing = 0;
    for (int k = 0; k < n.outerSize(); ++k) {
        for (sparse_matrix::InnerIterator it(n, k); it; ++it) {
            const double a = one(static_cast<int>(it.row()), static_cast<int>(it.col()));
            const double b = two(static_cast<int>(it.row()), static_cast<int>(it.col()));
            if (std::memcmp(&a, &b, sizeof a) != 0) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(sparse_inverse, matches_a_dense_inverse_on_the_pattern)
{
    // The larger grid's factor has supernodes wide enough to take the rows
    // below them as a block; the random networks have supernodes of every
    // width, some under hubs that reach many points.
    std::vector<sparse_matrix> matrices = {grid_normal_equations(12), grid_normal_equations(40)};
    std::mt19937 random(23);
    for (const int size : {5, 30, 90, 200, 400}) {
        matrices.push_back(engine::test::random_network(random, size));
    }
    for (std::size_t which = 0; which < matrices.size(); ++which) {
        const sparse_matrix& n = matrices[which];
        const sparse_factor factor(n);
        ASSERT_TRUE(factor.ok());
        const sparse_inverse inverse(factor);
        const Eigen::MatrixXd full = Eigen::MatrixXd(n).selfadjointView<Eigen::Lower>();
        const Eigen::MatrixXd dense = full.inverse();
        for (int k = 0; k < n.outerSize(); ++k) {
            for (sparse_matrix::InnerIterator it(n, k); it; ++it) {
                const auto i = static_cast<int>(it.row());
                const auto j = static_cast<int>(it.col());
                ASSERT_NEAR(inverse(i, j), dense(i, j), 1e-12 * std::sqrt(dense(i, i) * dense(j, j)))
                    << "matrix " << which << ": " << i << ", " << j;
            }
        }
    }
}

}  // namespace
