// The supernodal factorisation against Eigen's column by column one (the
// same ordering, so the same pattern) and a dense solve, on matrices whose
// factors have long and short supernodes, and its refusal of matrices that
// are not positive definite.

#include "engine/input_error.hpp"
#include "sparse_factor.hpp"
#include "test_matrices.hpp"

#include <Eigen/Dense>
#include <Eigen/SparseCholesky>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::detail::sparse_factor;
using engine::detail::sparse_matrix;
using engine::test::grid;
using engine::test::lower_of;
using engine::test::observe;
using engine::test::random_network;
using engine::test::triplets;

// Two unknowns per point of a ring with chords, each observation reaching
// both unknowns of two points (the pattern of a plane network), and a few
// points tied to all others, which makes a dense block at the end.
sparse_matrix blocks(int points)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
    std::uniform_int_distribution<int> point(0, points - 1);
    triplets entries;
    const auto tie = [&](int a, int b) {
        const std::vector<int> unknowns = {2 * a, 2 * a + 1, 2 * b, 2 * b + 1};
        std::vector<double> row(4);
        for (double& value : row) {
            value = coefficient(random);
        }
        for (std::size_t e = 0; e < 4; ++e) {
            for (std::size_t f = 0; f < 4; ++f) {
                if (unknowns[e] >= unknowns[f]) {
                    entries.emplace_back(unknowns[e], unknowns[f], row[e] * row[f]);
                }
            }
        }
    };
    for (int k = 0; k < points; ++k) {
        tie(k, (k + 1) % points);
        tie(k, point(random));
        tie(k, k < 3 ? (k + 7) % points : k % 3);
    }
    for (int k = 0; k < 2 * points; ++k) {
        entries.emplace_back(k, k, 0.01);
    }
    return lower_of(2 * points, entries);
}

struct case_of {
    std::string name;
    sparse_matrix lower;
};

std::vector<case_of> cases()
{
    std::vector<case_of> all = {
        {"one unknown", lower_of(1, {{0, 0, 4.0}})},
        {"two separate parts", lower_of(4, {{0, 0, 2.0}, {1, 0, -1.0}, {1, 1, 2.0}, {2, 2, 3.0}, {3, 3, 5.0}})},
        {"grid 3 x 3", grid(3)},
        {"grid 15 x 15", grid(15)},
        {"plane blocks, 60 points", blocks(60)}};
    std::mt19937 random(17);
    for (const int size : {2, 7, 20, 45, 80, 150, 300}) {
        for (int copy = 0; copy < 3; ++copy) {
            all.push_back({"random network of " + std::to_string(size), random_network(random, size)});
        }
    }
    return all;
}

Eigen::MatrixXd dense_of(const sparse_matrix& lower)
{
    return Eigen::MatrixXd(Eigen::MatrixXd(lower).selfadjointView<Eigen::Lower>());
}

TEST(sparse_factor, has_the_pattern_and_values_of_the_column_by_column_factor)
{
    for (const case_of& c : cases()) {
        SCOPED_TRACE(c.name);
        const sparse_factor factor(c.lower);
        ASSERT_TRUE(factor.ok());
        Eigen::SimplicialLDLT<sparse_matrix, Eigen::Lower, Eigen::AMDOrdering<int>> eigen(c.lower);
        ASSERT_EQ(eigen.info(), Eigen::Success);
        const sparse_matrix& l = eigen.matrixL().nestedExpression();
        const int size = factor.size();
        ASSERT_EQ(factor.permutation(), std::vector<int>(eigen.permutationP().indices().data(),
                                                         eigen.permutationP().indices().data() + size));
        ASSERT_EQ(factor.column_start(), std::vector<int>(l.outerIndexPtr(), l.outerIndexPtr() + size + 1));
        ASSERT_EQ(factor.rows(), std::vector<int>(l.innerIndexPtr(), l.innerIndexPtr() + l.nonZeros()));
        // Both factors are those of N + dN with |dN| within a few n u of
        // |L| |D| |L^T|, whose diagonal is N's own (every term positive): a
        // pivot agrees to n u N_jj, an entry to n u sqrt(N_ii N_jj) / d_j,
        // whatever the cancellation in them.
        std::vector<double> diagonal(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            diagonal[factor.permutation()[i]] = c.lower.coeff(i, i);
        }
        const double tolerance = 1e-15 * size;
        for (int j = 0; j < size; ++j) {
            EXPECT_NEAR(factor.d()[j], eigen.vectorD()[j], tolerance * diagonal[j]) << j;
            for (int at = factor.column_start()[j]; at < factor.column_start()[j + 1]; ++at) {
                const int i = factor.rows()[at];
                EXPECT_NEAR(factor.values()[at], l.valuePtr()[at],
                            tolerance * std::sqrt(diagonal[i] * diagonal[j]) / eigen.vectorD()[j])
                    << i << ", " << j;
            }
        }
    }
}

TEST(sparse_factor, solves_as_a_dense_solve_does)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (const case_of& c : cases()) {
        SCOPED_TRACE(c.name);
        const sparse_factor factor(c.lower);
        ASSERT_TRUE(factor.ok());
        const Eigen::MatrixXd n = dense_of(c.lower);
        Eigen::VectorXd b(n.rows());
        for (Eigen::Index i = 0; i < b.size(); ++i) {
            b[i] = value(random);
        }
        const Eigen::VectorXd expected = n.ldlt().solve(b);
        const Eigen::VectorXd x = factor.solve(b);
        EXPECT_LE((x - expected).norm(), 1e-10 * expected.norm());
    }
}

TEST(sparse_factor, refuses_a_matrix_that_is_not_positive_definite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<case_of> refused = {
        {"indefinite", lower_of(2, {{0, 0, 1.0}, {1, 0, 2.0}, {1, 1, 1.0}})},
        {"singular", lower_of(3, {{0, 0, 1.0}, {1, 0, -1.0}, {1, 1, 1.0}, {2, 2, 1.0}})},
        {"an unknown without an entry", lower_of(2, {{0, 0, 1.0}})},
        {"not a number", lower_of(2, {{0, 0, 1.0}, {1, 0, nan}, {1, 1, 1.0}})},
        {"negative in a long supernode", [] {
             sparse_matrix n = grid(6);
             n.coeffRef(20, 20) = -1.0;
             return n;
         }()}};
    for (const case_of& c : refused) {
        EXPECT_FALSE(sparse_factor(c.lower).ok()) << c.name;
    }
}

TEST(sparse_factor, refuses_a_factor_with_more_entries_than_it_takes)
{
    // The limit stands for the ints' reach, which a network of a few 10^5
    // points joined at random would pass: the count stops there, before
    // anything is stored.
    const sparse_matrix n = grid(15);
    const sparse_factor whole(n);
    const auto entries = static_cast<std::int64_t>(whole.rows().size());
    EXPECT_NO_THROW(sparse_factor(n, entries));
    try {
        const sparse_factor refused(n, entries - 1);
        ADD_FAILURE() << "a factor of " << entries << " entries was taken with room for one less";
    } catch (const engine::input_error& error) {
        EXPECT_EQ(error.kind(), engine::problem::too_large);
        EXPECT_NE(std::string(error.what()).find(std::to_string(entries - 1)), std::string::npos) << error.what();
    }
}

}  // namespace
