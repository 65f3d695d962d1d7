// The engine's datum: a model whose rows leave one combination of its
// unknowns undetermined (G = (1, 2, 3), not a levelling offset), its defect
// found from the pivots, the minimum-norm solution over chosen unknowns and
// its cofactors, pairs among them, against a dense bordered solve, and the
// datums it refuses.

#include "engine/adjustment.hpp"
#include "engine/input_error.hpp"
#include "engine/model.hpp"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::design_entry;
using engine::linear_model;

// Rows a_i with a_i . (1, 2, 3) = 0, so that x + t (1, 2, 3) fits them all.
const double rows[][3] = {{2, -1, 0}, {3, 0, -1}, {0, 3, -2}, {1, 1, -1}, {-2, 1, 0}};
const double misclosure[] = {0.012, -0.007, 0.003, 0.010, -0.015};
const double weight[] = {1.0, 4.0, 2.0, 0.5, 1.0};
const std::vector<design_entry> defect{{0, 1.0}, {1, 2.0}, {2, 3.0}};

linear_model model_with_datum(const std::vector<std::size_t>& datum_unknowns)
{
    linear_model model;
    model.unknowns = {{"x", 1.0}, {"y", 2.0}, {"z", -1.0}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        model.observation_names.push_back("o" + std::to_string(i + 1));
        const design_entry row[] = {{0, rows[i][0]}, {1, rows[i][1]}, {2, rows[i][2]}};
        model.add_row(i, row, weight[i], misclosure[i]);
    }
    model.datum.defect = {defect};
    model.datum.datum_unknowns = datum_unknowns;
    return model;
}

// [N B; B^T 0] [dx; k] = [A^T P l; 0] with B the datum's rows of G, and
// the top-left block of its inverse: the datum's Qxx.
void bordered(const std::vector<std::size_t>& datum_unknowns, Eigen::Vector3d& dx, Eigen::Matrix3d& qxx)
{
    Eigen::Matrix4d system = Eigen::Matrix4d::Zero();
    Eigen::Vector4d rhs = Eigen::Vector4d::Zero();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Eigen::Vector3d a(rows[i][0], rows[i][1], rows[i][2]);
        system.topLeftCorner<3, 3>() += weight[i] * a * a.transpose();
        rhs.head<3>() += weight[i] * misclosure[i] * a;
    }
    for (const std::size_t j : datum_unknowns) {
        system(static_cast<Eigen::Index>(j), 3) = defect[j].coefficient;
        system(3, static_cast<Eigen::Index>(j)) = defect[j].coefficient;
    }
    const Eigen::FullPivLU<Eigen::Matrix4d> lu(system);
    dx = lu.solve(rhs).head<3>();
    qxx = lu.inverse().topLeftCorner<3, 3>();
}

TEST(engine_datum, the_minimum_norm_solution_over_the_datum_is_the_bordered_one)
{
    for (const std::vector<std::size_t>& datum : {std::vector<std::size_t>{0, 1, 2}, {1, 2}, {0}}) {
        linear_model model = model_with_datum(datum);
        model.cofactor_pairs = {{0, 1}, {1, 2}, {2, 0}, {1, 1}};
        const engine::adjustment adjusted = engine::adjust(model, {});
        EXPECT_EQ(adjusted.datum.defect, 1);
        EXPECT_EQ(adjusted.datum.held.size(), 1U);
        EXPECT_EQ(adjusted.r, 5 - 3 + 1);
        Eigen::Vector3d dx;
        Eigen::Matrix3d qxx;
        bordered(datum, dx, qxx);
        const double approximate[] = {1.0, 2.0, -1.0};
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_NEAR(adjusted.unknowns[j].value, approximate[j] + dx[static_cast<Eigen::Index>(j)], 1e-12);
            const auto jj = static_cast<Eigen::Index>(j);
            EXPECT_NEAR(adjusted.unknowns[j].sigma, adjusted.sigma0_hat * std::sqrt(std::max(0.0, qxx(jj, jj))), 1e-10);
        }
        // The cofactors of pairs, off the diagonal and on it, are the datum's too.
        ASSERT_EQ(adjusted.cofactors.size(), model.cofactor_pairs.size());
        for (std::size_t p = 0; p < model.cofactor_pairs.size(); ++p) {
            const auto [j, k] = model.cofactor_pairs[p];
            EXPECT_NEAR(adjusted.cofactors[p], qxx(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(k)), 1e-12)
                << j << ", " << k;
        }
    }
}

TEST(engine_datum, a_defect_the_pivots_do_not_show_or_a_datum_that_cannot_fix_it_is_refused)
{
    // G claims a second change that does change the rows.
    linear_model claimed = model_with_datum({0, 1, 2});
    claimed.datum.defect.push_back({{0, 1.0}});
    try {
        engine::adjust(claimed, {});
        FAIL() << "a defect of 2 taken";
    } catch (const engine::input_error& error) {
        EXPECT_EQ(error.kind(), engine::problem::datum_defect);
        EXPECT_NE(std::string(error.what()).find("datum defect of 1 where the network's structure shows 2"),
                  std::string::npos)
            << error.what();
    }
    // No datum unknowns: nothing fixes the change.
    try {
        engine::adjust(model_with_datum({}), {});
        FAIL() << "an empty datum taken";
    } catch (const engine::input_error& error) {
        EXPECT_EQ(error.kind(), engine::problem::datum_defect);
    }
}

// A model that claims no defect but leaves a change undetermined, and one
// whose pivots show more than its claimed defect: the unknowns of the zero
// pivots are named, not blamed on the standard deviations.
TEST(engine_datum, unknowns_the_observations_leave_undetermined_are_named)
{
    for (const bool claimed : {false, true}) {
        linear_model model = model_with_datum({0, 1, 2});
        if (!claimed) {
            model.datum = {};
        }
        // A fourth unknown, w, that no row reaches.
        model.unknowns.push_back({"w", 0.0});
        try {
            engine::adjust(model, {});
            ADD_FAILURE() << "adjusted";
        } catch (const engine::input_error& error) {
            EXPECT_EQ(error.kind(), engine::problem::datum_defect);
            EXPECT_NE(std::string(error.what()).find("the observations leave undetermined "), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("w"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
