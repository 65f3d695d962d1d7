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
using engine::test::grid;

TEST(sparse_inverse, gives_the_same_bits_on_two_threads_as_on_one)
{
    const sparse_matrix n = grid(200);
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
    std::vector<sparse_matrix> matrices = {grid(12), grid(40)};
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
