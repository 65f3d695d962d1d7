// The adjustment against a network worked out by hand and against the dense
// textbook computation on random networks.

#include "dense_reference.hpp"
#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"

#include "critical/critical_value.hpp"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using levelling::adjusted_observation;
using levelling::adjustment;
using levelling::height_difference;
using levelling::network;
using levelling_test::two_loops;

double height_of(const adjustment& adjusted, const std::string& name)
{
    const auto point = std::find_if(adjusted.points.begin(), adjusted.points.end(),
                                    [&](const levelling::adjusted_point& p) { return p.name == name; });
    EXPECT_NE(point, adjusted.points.end()) << name;
    return point == adjusted.points.end() ? NAN : point->height;
}

double sigma_of(const adjustment& adjusted, const std::string& name)
{
    for (const levelling::adjusted_point& point : adjusted.points) {
        if (point.name == name) {
            return point.sigma;
        }
    }
    return NAN;
}

// The worked-out network (two_loops): two loops over A (fixed at 100 m), B,
// C and D, every line with sigma 1 mm:
//
//     1: A->B  1.000     2: B->C  1.500     3: A->C  2.508
//     4: C->D -0.700     5: B->D  0.796
//
// n = 5, u = 3, r = 2.  With p = 1e6 for every line, N / p over (B, C, D) is
// [[3,-1,-1],[-1,3,-1],[-1,-1,2]], det 8, so p Qxx = [[5,3,4],[3,5,4],[4,4,8]]/8.
// p a^T Qxx a: line 1 Q_BB = 5/8; line 2 Q_BB + Q_CC - 2 Q_BC = 4/8; line 3
// Q_CC = 5/8; line 4 Q_CC + Q_DD - 2 Q_CD = 5/8; line 5 Q_BB + Q_DD - 2 Q_BD
// = 5/8.  Hence r = (3/8, 1/2, 3/8, 3/8, 3/8), which add up to 2.
//
// The residuals by condition equations: the loops 1+2-3 and 2+4-5 close
// with w = (-0.008, 0.004); B = [[1,1,-1,0,0],[0,1,0,1,-1]], B B^T =
// [[3,1],[1,3]], k = -(B B^T)^-1 w = (0.0035, -0.0025) and v = B^T k =
// (0.0035, 0.0010, -0.0035, -0.0025, 0.0025).  Heights: B = 100 + 1.0035,
// C = 100 + 2.508 - 0.0035 = 102.5045, D = 102.5045 - 0.7025 = 101.802.
// vTPv = 1e6 (2 0.0035^2 + 0.001^2 + 2 0.0025^2) = 38, sigma0_hat^2 = 19.
TEST(adjustment, matches_the_two_loops_worked_out_by_hand)
{
    const adjustment adjusted = levelling::adjust(two_loops(), {});
    EXPECT_EQ(adjusted.n, 5);
    EXPECT_EQ(adjusted.u, 3);
    EXPECT_EQ(adjusted.r, 2);
    EXPECT_NEAR(height_of(adjusted, "A"), 100.0, 1e-12);
    EXPECT_NEAR(height_of(adjusted, "B"), 101.0035, 1e-12);
    EXPECT_NEAR(height_of(adjusted, "C"), 102.5045, 1e-12);
    EXPECT_NEAR(height_of(adjusted, "D"), 101.802, 1e-12);
    const double v[] = {0.0035, 0.0010, -0.0035, -0.0025, 0.0025};
    const double r[] = {3.0 / 8, 1.0 / 2, 3.0 / 8, 3.0 / 8, 3.0 / 8};
    ASSERT_EQ(adjusted.observations.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        const adjusted_observation& tested = adjusted.observations[i];
        EXPECT_EQ(tested.index, i);
        EXPECT_NEAR(tested.v, v[i], 1e-13) << i;
        EXPECT_NEAR(tested.redundancy, r[i], 1e-13) << i;
        EXPECT_NEAR(tested.qvv, r[i] * 1e-6, 1e-19) << i;
        EXPECT_TRUE(tested.controlled);
    }
    EXPECT_NEAR(adjusted.redundancy.sum, 2.0, 1e-13);
    EXPECT_NEAR(adjusted.vtpv, 38.0, 1e-9);
    EXPECT_NEAR(adjusted.sigma0_hat, std::sqrt(19.0), 1e-12);
    // sigma_B = sigma0_hat sqrt(Q_BB) = sqrt(19 5/8) mm, sigma_D = sqrt(19) mm.
    EXPECT_NEAR(sigma_of(adjusted, "B"), std::sqrt(19.0 * 5.0 / 8.0) * 1e-3, 1e-15);
    EXPECT_NEAR(sigma_of(adjusted, "D"), std::sqrt(19.0) * 1e-3, 1e-15);
    EXPECT_EQ(sigma_of(adjusted, "A"), 0.0);
    // tau_1 = 3.5 mm / (sqrt(19) sqrt(3/8) mm) (mpmath: 1.3112201362143716).
    EXPECT_NEAR(*adjusted.observations[0].tau, 1.3112201362143716, 1e-13);
    EXPECT_NEAR(*adjusted.observations[1].tau, 0.32444284226152508, 1e-13);
    EXPECT_NEAR(*adjusted.observations[3].tau, 0.93658581158169397, 1e-13);
}

TEST(adjustment, tests_the_variance_factor_and_gives_the_reliability)
{
    const adjustment adjusted = levelling::adjust(two_loops(), {});
    // Chi-square with 2 degrees of freedom is exponential with mean 2: its
    // quantiles are -2 ln(1 - p); vTPv = 38 lies far above the upper one.
    EXPECT_NEAR(adjusted.global.statistic, 38.0, 1e-9);
    EXPECT_NEAR(adjusted.global.lower, -2.0 * std::log(1.0 - 0.025), 1e-12);
    EXPECT_NEAR(adjusted.global.upper, -2.0 * std::log(0.025), 1e-12);
    EXPECT_FALSE(adjusted.global.accepted);
    // delta0 = z(1 - alpha0/2) + z(0.8), alpha0 = 1 - 0.95^(1/5) (mpmath:
    // 2.5687631680113973 + 0.84162123357291421); MDB_1 = delta0 1 mm / sqrt(3/8).
    const double delta0 = 3.4103844015843115;
    EXPECT_NEAR(adjusted.delta0, delta0, 1e-12);
    EXPECT_NEAR(*adjusted.observations[0].mdb, delta0 * 1e-3 / std::sqrt(3.0 / 8.0), 1e-15);
    // The critical value is the course's for (0.05, 5, 2); no tau exceeds it.
    const double course = critical::compute_critical_value(0.05, 5, 2).value().tau;
    ASSERT_TRUE(adjusted.critical.course.has_value());
    EXPECT_EQ(adjusted.critical.course->tau, course);
    EXPECT_EQ(adjusted.flagged, 0U);
}

TEST(adjustment, scales_by_the_a_priori_sigma0_without_changing_the_geometry)
{
    levelling::adjustment_settings settings;
    settings.sigma0 = 2.0;
    const adjustment adjusted = levelling::adjust(two_loops(), settings);
    // p = 4e6: vTPv and sigma0_hat^2 four times as large, r_i and the global
    // statistic vTPv / sigma0^2 unchanged.
    EXPECT_NEAR(adjusted.sigma0_hat, 2.0 * std::sqrt(19.0), 1e-12);
    EXPECT_NEAR(adjusted.global.statistic, 38.0, 1e-9);
    EXPECT_NEAR(adjusted.observations[1].redundancy, 0.5, 1e-13);
    EXPECT_NEAR(sigma_of(adjusted, "D"), std::sqrt(19.0) * 1e-3, 1e-15);
}

// About 50 points scattered in a square, each joined to a few of its nearest
// neighbours with lines of random length and sigma, three fixed heights, and
// the cases a real network has: two lines between the same points, a line
// between two fixed points and a spur to a point seen only once.
network random_network(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    constexpr int points = 48;
    std::vector<double> x(points);
    std::vector<double> y(points);
    std::vector<double> h(points);
    for (int k = 0; k < points; ++k) {
        x[k] = place(random);
        y[k] = place(random);
        h[k] = 100.0 + 3.0 * std::sin(x[k]) + y[k];
    }
    network net;
    const auto add = [&](int a, int b) {
        const double km = std::hypot(x[a] - x[b], y[a] - y[b]) + 0.1;
        const double sigma = 1e-3 * std::sqrt(km) * (0.5 + std::abs(noise(random)));
        net.observations.push_back({"L" + std::to_string(net.observations.size()), "P" + std::to_string(a),
                                    "P" + std::to_string(b), h[b] - h[a] + sigma * noise(random), sigma, 0});
    };
    for (int a = 0; a < points; ++a) {
        std::vector<int> nearest;
        for (int b = 0; b < points; ++b) {
            if (b != a) {
                nearest.push_back(b);
            }
        }
        std::sort(nearest.begin(), nearest.end(), [&](int p, int q) {
            return std::hypot(x[p] - x[a], y[p] - y[a]) < std::hypot(x[q] - x[a], y[q] - y[a]);
        });
        for (int k = 0; k < 3; ++k) {
            if (nearest[k] > a) {
                add(a, nearest[k]);
            }
        }
        if (a > 0) {
            add(a - 1, a);  // a chain through all points keeps the network in one piece
        }
    }
    add(3, 7);
    add(3, 7);
    add(0, 1);  // P0 and P1 are both fixed
    net.observations.push_back({"spur", "P5", "S", 0.25, 0.002, 0});
    for (const int k : {0, 1, 40}) {
        net.fixed.push_back({"P" + std::to_string(k), h[k], "P=" + std::to_string(h[k])});
    }
    return net;
}

TEST(adjustment, agrees_with_the_dense_computation_on_random_networks)
{
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        const network net = random_network(seed);
        const adjustment adjusted = levelling::adjust(net, {});
        const levelling_test::dense_adjustment dense = levelling_test::adjust_densely(net);
        ASSERT_EQ(adjusted.u, dense.unknowns) << seed;
        ASSERT_EQ(adjusted.observations.size(), net.observations.size()) << seed;
        double sum = 0;
        for (std::size_t i = 0; i < net.observations.size(); ++i) {
            const adjusted_observation& tested = adjusted.observations[i];
            const double sigma = net.observations[i].sigma;
            EXPECT_NEAR(tested.qvv, dense.qvv[i], 1e-10 * sigma * sigma) << seed << " " << i;
            EXPECT_NEAR(tested.redundancy, dense.redundancy[i], 1e-10) << seed << " " << i;
            EXPECT_NEAR(tested.v, dense.v[i], 1e-9 * sigma) << seed << " " << i;
            sum += tested.redundancy;
        }
        EXPECT_NEAR(sum, static_cast<double>(adjusted.r), 1e-10) << seed;
        EXPECT_NEAR(adjusted.redundancy.sum, static_cast<double>(adjusted.r), adjusted.redundancy.tolerance);
        EXPECT_NEAR(adjusted.vtpv, dense.vtpv, 1e-9 * dense.vtpv) << seed;
        for (const levelling::adjusted_point& point : adjusted.points) {
            EXPECT_NEAR(point.height, dense.height.at(point.name), 1e-9) << seed << " " << point.name;
            if (!point.fixed) {
                EXPECT_NEAR(point.sigma, adjusted.sigma0_hat * std::sqrt(dense.qxx.at(point.name)), 1e-12)
                    << seed << " " << point.name;
            }
        }
        // The spur alone connects S: no redundancy, no tau, no MDB; the line
        // between the fixed points is all redundancy.
        const adjusted_observation& spur = adjusted.observations[net.observations.size() - 1];
        EXPECT_FALSE(spur.controlled);
        EXPECT_FALSE(spur.tau.has_value());
        EXPECT_FALSE(spur.mdb.has_value());
        EXPECT_NEAR(adjusted.observations[net.observations.size() - 2].redundancy, 1.0, 1e-15);
    }
}

// A 30 x 30 grid with diagonals: its factor has both dense blocks and
// columns whose rows the sparse inverse must pick out.  Spot checks of qvv
// against N^-1 a from a dense Cholesky solve of the same normal equations.
TEST(adjustment, agrees_with_dense_solves_on_a_larger_grid)
{
    constexpr int side = 30;
    std::mt19937 random(99);
    std::uniform_real_distribution<double> sigma(0.0005, 0.003);
    network net;
    const auto name = [](int k) { return "G" + std::to_string(k); };
    const auto add = [&](int a, int b) {
        net.observations.push_back({"L" + std::to_string(net.observations.size()), name(a), name(b),
                                    0.001 * static_cast<double>((a * 7 + b * 3) % 11), sigma(random), 0});
    };
    for (int k = 0; k < side * side; ++k) {
        if (k % side + 1 < side) {
            add(k, k + 1);
        }
        if (k + side < side * side) {
            add(k, k + side);
        }
        if (k % side + 1 < side && k + side < side * side && k % 3 == 0) {
            add(k, k + side + 1);
        }
    }
    net.fixed = {{name(0), 10.0, "a"}, {name(side * side - 1), 20.0, "b"}};
    const adjustment adjusted = levelling::adjust(net, {});
    // The dense normal equations over the free points G1 .. G898.
    const auto unknown = [](int k) { return k - 1; };
    const int u = side * side - 2;
    Eigen::MatrixXd n_matrix = Eigen::MatrixXd::Zero(u, u);
    std::vector<std::pair<int, int>> ends;
    for (const height_difference& observation : net.observations) {
        const int a = std::stoi(observation.from.substr(1));
        const int b = std::stoi(observation.to.substr(1));
        ends.emplace_back(a, b);
        const double p = 1.0 / (observation.sigma * observation.sigma);
        const bool free_a = a != 0 && a != side * side - 1;
        const bool free_b = b != 0 && b != side * side - 1;
        if (free_a) {
            n_matrix(unknown(a), unknown(a)) += p;
        }
        if (free_b) {
            n_matrix(unknown(b), unknown(b)) += p;
        }
        if (free_a && free_b) {
            n_matrix(unknown(a), unknown(b)) -= p;
            n_matrix(unknown(b), unknown(a)) -= p;
        }
    }
    const Eigen::LLT<Eigen::MatrixXd> cholesky(n_matrix);
    double sum = 0;
    for (std::size_t i = 0; i < net.observations.size(); ++i) {
        sum += adjusted.observations[i].redundancy;
        if (i % 23 != 0) {
            continue;
        }
        Eigen::VectorXd a = Eigen::VectorXd::Zero(u);
        const auto [from, to] = ends[i];
        if (from != 0 && from != side * side - 1) {
            a[unknown(from)] = -1.0;
        }
        if (to != 0 && to != side * side - 1) {
            a[unknown(to)] = 1.0;
        }
        const double sigma_i = net.observations[i].sigma;
        const double qvv = sigma_i * sigma_i - a.dot(cholesky.solve(a));
        EXPECT_NEAR(adjusted.observations[i].qvv, qvv, 1e-9 * sigma_i * sigma_i) << i;
    }
    EXPECT_NEAR(sum, static_cast<double>(adjusted.r), 1e-9);
}

}  // namespace
