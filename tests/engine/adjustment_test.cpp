// The engine's adjustment of models built by hand: the weighted mean in
// closed form, a model with rows of several arbitrary coefficients against
// the dense textbook computation, and the models it refuses.

#include "adjustment_steps.hpp"
#include "engine/adjustment.hpp"
#include "engine/input_error.hpp"
#include "engine/model.hpp"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::design_entry;
using engine::linear_model;

// One unknown x (approximate value x0) observed directly n times:
// v_i = dx - (obs_i - x0).
linear_model weighted_mean(const std::vector<double>& observed, const std::vector<double>& sigma, double x0)
{
    linear_model model;
    model.unknowns = {{"x", x0}};
    const design_entry one[] = {{0, 1.0}};
    for (std::size_t i = 0; i < observed.size(); ++i) {
        model.observation_names.push_back("m" + std::to_string(i + 1));
        model.add_row(i, one, 1.0 / (sigma[i] * sigma[i]), observed[i] - x0);
    }
    return model;
}

// The weighted mean x = sum p_i obs_i / P with P = sum p_i: Qxx = 1/P,
// qvv_i = 1/p_i - 1/P, r_i = 1 - p_i/P, v_i = x - obs_i.
TEST(engine_adjustment, gives_the_weighted_mean_in_closed_form)
{
    const std::vector<double> observed{10.012, 10.007, 10.015, 10.004, 10.010};
    const std::vector<double> sigma{0.002, 0.004, 0.002, 0.004, 0.001};
    const engine::adjustment adjusted = engine::adjust(weighted_mean(observed, sigma, 10.0), {});
    double total = 0;
    double weighted = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        total += 1.0 / (sigma[i] * sigma[i]);
        weighted += observed[i] / (sigma[i] * sigma[i]);
    }
    const double x = weighted / total;
    EXPECT_EQ(adjusted.n, 5);
    EXPECT_EQ(adjusted.u, 1);
    EXPECT_EQ(adjusted.r, 4);
    ASSERT_EQ(adjusted.unknowns.size(), 1U);
    EXPECT_EQ(adjusted.unknowns[0].name, "x");
    EXPECT_NEAR(adjusted.unknowns[0].value, x, 1e-12);
    double vtpv = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double p = 1.0 / (sigma[i] * sigma[i]);
        const engine::adjusted_observation& tested = adjusted.observations[i];
        EXPECT_EQ(tested.index, i);
        EXPECT_NEAR(tested.v, x - observed[i], 1e-12) << i;
        EXPECT_NEAR(tested.redundancy, 1.0 - p / total, 1e-13) << i;
        EXPECT_NEAR(tested.qvv, 1.0 / p - 1.0 / total, 1e-18) << i;
        vtpv += p * (x - observed[i]) * (x - observed[i]);
    }
    EXPECT_NEAR(adjusted.vtpv, vtpv, 1e-9 * vtpv);
    EXPECT_NEAR(adjusted.sigma0_hat, std::sqrt(vtpv / 4.0), 1e-9);
    EXPECT_NEAR(adjusted.unknowns[0].sigma, std::sqrt(vtpv / 4.0 / total), 1e-12);
    EXPECT_NEAR(adjusted.redundancy.sum, 4.0, 1e-13);
    // tau_i = |v_i| / (sigma0_hat sqrt(qvv_i)).
    const double tau_5 = std::abs(x - observed[4]) / (std::sqrt(vtpv / 4.0) * std::sqrt(1.0 / 1e6 - 1.0 / total));
    EXPECT_NEAR(*adjusted.observations[4].tau, tau_5, 1e-9);
    EXPECT_TRUE(adjusted.critical.course.has_value());
    // The continuous value only when asked for.
    EXPECT_FALSE(adjusted.critical.exact_tau.has_value());
    engine::adjustment_settings exact;
    exact.exact = true;
    EXPECT_TRUE(engine::adjust(weighted_mean(observed, sigma, 10.0), exact).critical.exact_tau.has_value());
}

// 40 rows over 7 unknowns, each row 1 to 4 coefficients drawn at random, and
// an eighth unknown in one row alone: N = A^T P A, dx = N^-1 A^T P l,
// Qvv = P^-1 - A N^-1 A^T computed densely.
TEST(engine_adjustment, agrees_with_the_dense_computation_on_rows_of_several_coefficients)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coefficient(-2.0, 2.0);
    std::uniform_real_distribution<double> sigma(0.5, 2.0);
    std::uniform_int_distribution<int> column(0, 6);
    std::normal_distribution<double> noise(0.0, 1.0);
    constexpr int u = 8;
    linear_model model;
    for (int j = 0; j < u; ++j) {
        model.unknowns.push_back({"x" + std::to_string(j), 100.0 * j});
    }
    constexpr int n = 41;
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, u);
    Eigen::VectorXd p(n);
    Eigen::VectorXd l(n);
    for (int i = 0; i < n; ++i) {
        std::vector<design_entry> row;
        const int count = i == n - 1 ? 1 : 1 + i % 4;
        for (int e = 0; e < count; ++e) {
            const int j = i == n - 1 ? 7 : column(random);
            if (a(i, j) == 0.0) {
                a(i, j) = coefficient(random);
                row.push_back({static_cast<std::size_t>(j), a(i, j)});
            }
        }
        const double s = sigma(random);
        p[i] = 1.0 / (s * s);
        l[i] = s * noise(random);
        model.observation_names.push_back("o" + std::to_string(i));
        model.add_row(static_cast<std::size_t>(i), row, p[i], l[i]);
        // Every pair a row shares, and each unknown with itself.
        for (std::size_t e = 0; e < row.size(); ++e) {
            for (std::size_t f = e; f < row.size(); ++f) {
                model.cofactor_pairs.emplace_back(row[e].unknown, row[f].unknown);
            }
        }
    }
    const engine::adjustment adjusted = engine::adjust(model, {});
    const Eigen::MatrixXd normal = a.transpose() * p.asDiagonal() * a;
    const Eigen::MatrixXd qxx = normal.inverse();
    const Eigen::VectorXd dx = qxx * (a.transpose() * p.asDiagonal() * l);
    const Eigen::VectorXd v = a * dx - l;
    const double vtpv = v.dot(p.asDiagonal() * v);
    ASSERT_EQ(adjusted.u, u);
    ASSERT_EQ(adjusted.r, n - u);
    EXPECT_NEAR(adjusted.vtpv, vtpv, 1e-10 * vtpv);
    for (int j = 0; j < u; ++j) {
        EXPECT_NEAR(adjusted.unknowns[j].value, 100.0 * j + dx[j], 1e-10) << j;
        EXPECT_NEAR(adjusted.unknowns[j].sigma, adjusted.sigma0_hat * std::sqrt(qxx(j, j)), 1e-10) << j;
    }
    for (int i = 0; i < n; ++i) {
        const double qvv = 1.0 / p[i] - a.row(i).dot(qxx * a.row(i).transpose());
        EXPECT_NEAR(adjusted.observations[i].v, v[i], 1e-10) << i;
        EXPECT_NEAR(adjusted.observations[i].qvv, std::max(qvv, 0.0), 1e-10 / p[i]) << i;
    }
    ASSERT_EQ(adjusted.cofactors.size(), model.cofactor_pairs.size());
    for (std::size_t k = 0; k < model.cofactor_pairs.size(); ++k) {
        const auto [j, m] = model.cofactor_pairs[k];
        EXPECT_NEAR(adjusted.cofactors[k], qxx(static_cast<int>(j), static_cast<int>(m)), 1e-10) << j << "," << m;
    }
    // The last row alone determines x7: no redundancy, no tau, no MDB.
    EXPECT_FALSE(adjusted.observations[n - 1].controlled);
    EXPECT_FALSE(adjusted.observations[n - 1].tau.has_value());
    EXPECT_FALSE(adjusted.observations[n - 1].mdb.has_value());
    EXPECT_NEAR(adjusted.redundancy.sum, static_cast<double>(n - u), 1e-10);
}

TEST(engine_adjustment, refuses_a_model_without_redundancy_and_settings_out_of_range)
{
    const linear_model two = weighted_mean({1.0, 1.1}, {0.1, 0.1}, 1.0);
    linear_model one = two;
    one.observation.pop_back();
    one.weight.pop_back();
    one.misclosure.pop_back();
    one.row_start.pop_back();
    one.entries.pop_back();
    const auto kind_of = [](const linear_model& model, const engine::adjustment_settings& settings) {
        try {
            engine::adjust(model, settings);
        } catch (const engine::input_error& error) {
            return error.kind();
        }
        ADD_FAILURE() << "adjusted";
        return engine::problem::out_of_range;
    };
    EXPECT_EQ(kind_of(one, {}), engine::problem::no_redundancy);
    engine::adjustment_settings bad_alpha;
    bad_alpha.alpha = 1.5;
    EXPECT_EQ(kind_of(two, bad_alpha), engine::problem::bad_setting);
    engine::adjustment_settings bad_sigma0;
    bad_sigma0.sigma0 = 0.0;
    EXPECT_EQ(kind_of(two, bad_sigma0), engine::problem::bad_setting);
    EXPECT_EQ(kind_of(weighted_mean({1.0, 1e300}, {1e-10, 1e-10}, 0.0), {}), engine::problem::not_finite);
}

TEST(engine_adjustment, reports_redundancy_numbers_that_do_not_add_up_as_its_own_fault)
{
    // Within the tolerance the check passes; beyond it the adjustment is
    // not to be trusted, and says so as an internal error, not as bad input.
    EXPECT_NO_THROW(engine::detail::check_redundancy_sum({7.0 + 1e-12, 1e-11}, 7));
    try {
        engine::detail::check_redundancy_sum({6.5, 1e-11}, 7);
        ADD_FAILURE() << "a sum of 6.5 for r = 7 passed";
    } catch (const engine::internal_error& error) {
        EXPECT_NE(std::string(error.what()).find("add up to 6.5, not to r = 7"), std::string::npos) << error.what();
    }
}

}  // namespace
