// The error ellipses and the reliability of plane adjustments: against the
// closed form on a network worked out by hand, and against a dense
// computation (Eigen, the design matrix by central differences) on random
// networks of 50 points.

#include "plane/adjustment.hpp"

#include <Eigen/Dense>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using plane::observation;
using plane::observation_kind;

observation distance(const std::string& name, const std::string& from, const std::string& to, double value,
                     double sigma)
{
    observation o;
    o.name = name;
    o.kind = observation_kind::distance;
    o.from = from;
    o.to = to;
    o.value = value;
    o.sigma = sigma;
    return o;
}

// P = (0, 100) from A = (0, 0), B = (100, 100) and C = (100, 0), each
// distance to 1 mm.  The unit gradients of the three lines at P are (0, 1),
// (-1, 0) and (-1, 1)/sqrt 2, so N = 1e6 [[1.5, -0.5], [-0.5, 1.5]] m^-2,
// whose eigenvalues are 1e6 (along (1, 1)) and 2e6 (along (1, -1)): Qxx has
// 1e-6 m^2 along the azimuth 45 degrees and 0.5e-6 across it.  The standard
// ellipse is a = sigma0_hat 1 mm, b = sigma0_hat sqrt(0.5) mm, the azimuth of
// a 45 degrees; the confidence ellipse is sqrt(5.991464547) times it, the
// chi-square quantile of 2 degrees of freedom at 0.95 from the tables.
TEST(plane_ellipses, match_the_closed_form_of_three_distances_at_right_angles)
{
    plane::network net;
    net.points = {{"A", 0.0, 0.0, true, 0},
                  {"B", 100.0, 100.0, true, 0},
                  {"C", 100.0, 0.0, true, 0},
                  {"P", 0.02, 99.97, false, 0}};
    net.observations = {distance("1", "A", "P", 100.0003, 1e-3), distance("2", "B", "P", 99.9998, 1e-3),
                        distance("3", "C", "P", 100.0 * std::sqrt(2.0) + 0.0002, 1e-3)};
    plane::adjustment_settings settings;
    settings.relative = true;
    const plane::adjustment adjusted = plane::adjust(net, settings);
    ASSERT_EQ(adjusted.r, 1);
    const plane::adjusted_point& p = adjusted.points.back();
    ASSERT_EQ(p.name, "P");
    ASSERT_TRUE(p.standard.has_value());
    // The coordinates moved by under a millimetre: the gradients, and so
    // the ellipse, by a relative 1e-5 at most.
    const double s = adjusted.sigma0_hat;
    EXPECT_NEAR(p.standard->a, s * 1e-3, 1e-5 * s * 1e-3);
    EXPECT_NEAR(p.standard->b, s * std::sqrt(0.5) * 1e-3, 1e-5 * s * 1e-3);
    EXPECT_NEAR(p.standard->azimuth, std::numbers::pi / 4.0, 1e-5);
    EXPECT_NEAR(adjusted.confidence_scale, std::sqrt(5.991464547), 1e-9);
    EXPECT_NEAR(p.sx, s * std::sqrt(0.75) * 1e-3, 1e-5 * s * 1e-3);
    // Every pair joins P to a fixed point: its relative ellipse is P's own.
    ASSERT_EQ(adjusted.relative.size(), 3U);
    for (const plane::relative_pair& pair : adjusted.relative) {
        EXPECT_NEAR(pair.standard.a, p.standard->a, 1e-12);
        EXPECT_NEAR(pair.standard.b, p.standard->b, 1e-12);
    }
    // The distance A-P runs North: its sd is sy; its azimuth's is sx / 100 m.
    EXPECT_NEAR(adjusted.relative[0].distance_sigma, p.sy, 1e-6 * p.sy);
    EXPECT_NEAR(adjusted.relative[0].azimuth_sigma, p.sx / 100.0, 1e-5 * p.sx / 100.0);
}

// The ellipse of a 2x2 covariance matrix from its eigen-decomposition.
plane::ellipse dense_ellipse(const Eigen::Matrix2d& c)
{
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> eigen(c);
    const Eigen::Vector2d major = eigen.eigenvectors().col(1);
    double azimuth = std::atan2(major[0], major[1]);
    azimuth += azimuth < 0.0 ? std::numbers::pi : 0.0;
    azimuth -= azimuth >= std::numbers::pi ? std::numbers::pi : 0.0;
    return {std::sqrt(eigen.eigenvalues()[1]), std::sqrt(std::max(0.0, eigen.eigenvalues()[0])), azimuth};
}

double azimuth_between(double x1, double y1, double x2, double y2)
{
    return std::atan2(x2 - x1, y2 - y1);
}

class random_network : public testing::TestWithParam<unsigned> {};

TEST_P(random_network, agrees_with_the_dense_computation)
{
    std::mt19937 random(GetParam());
    std::uniform_real_distribution<double> jitter(-150.0, 150.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    constexpr int side = 7;  // 49 points on a jittered 500 m grid
    plane::network net;
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < side * side; ++i) {
        x.push_back(500.0 * (i % side) + jitter(random));
        y.push_back(500.0 * (i / side) + jitter(random));
        const bool fixed = i == 0 || i == side - 1 || i == side * side - 1;
        net.points.push_back({"P" + std::to_string(i), x.back() + (fixed ? 0.0 : 0.2 * noise(random)),
                              y.back() + (fixed ? 0.0 : 0.2 * noise(random)), fixed, 0});
    }
    const double sd = 0.002;
    const double sr = 3e-4 * std::numbers::pi / 200.0;  // 3 cc
    for (int i = 0; i < side * side; ++i) {
        const std::string station = "P" + std::to_string(i);
        // Distances to the East and North neighbours, directions to all four.
        for (const int j : {i + 1, i + side, i - 1, i - side}) {
            const bool inside = j >= 0 && j < side * side && (j == i + 1 ? i % side != side - 1 : true) &&
                                (j == i - 1 ? i % side != 0 : true);
            if (!inside) {
                continue;
            }
            const std::string target = "P" + std::to_string(j);
            if (j > i) {
                net.observations.push_back(distance("d" + station + target, station, target,
                                                    std::hypot(x[j] - x[i], y[j] - y[i]) + sd * noise(random), sd));
            }
            observation r;
            r.name = "r" + station + target;
            r.kind = observation_kind::direction;
            r.from = station;
            r.to = target;
            r.value = azimuth_between(x[i], y[i], x[j], y[j]) - 0.3 * i + sr * noise(random);
            r.sigma = sr;
            net.observations.push_back(r);
        }
    }
    plane::adjustment_settings settings;
    settings.relative = true;
    const plane::adjustment adjusted = plane::adjust(net, settings);
    ASSERT_TRUE(adjusted.converged);
    // The dense model at the adjusted coordinates and orientations: unknown
    // points, then sets (one per station), rows by central differences.
    std::map<std::string, int> column;
    std::map<std::string, std::pair<double, double>> at;
    int u = 0;
    for (const plane::adjusted_point& p : adjusted.points) {
        at[p.name] = {p.x, p.y};
        if (!p.fixed) {
            column[p.name] = u;
            u += 2;
        }
    }
    std::map<std::string, double> orientation;
    for (const plane::orientation& o : adjusted.orientations) {
        column["o " + o.set] = u++;
        orientation[o.set] = o.value;
    }
    const auto n = static_cast<int>(net.observations.size());
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, u);
    Eigen::VectorXd p(n);
    for (int i = 0; i < n; ++i) {
        const observation& o = net.observations[static_cast<std::size_t>(i)];
        p[i] = 1.0 / (o.sigma * o.sigma);
        const std::function<double(const std::map<std::string, std::pair<double, double>>&)> f = [&](const auto& c) {
            const auto [x1, y1] = c.at(o.from);
            const auto [x2, y2] = c.at(o.to);
            return o.kind == observation_kind::distance ? std::hypot(x2 - x1, y2 - y1)
                                                        : azimuth_between(x1, y1, x2, y2);
        };
        for (const std::string& name : {o.from, o.to}) {
            if (!column.count(name)) {
                continue;
            }
            for (int k = 0; k < 2; ++k) {
                constexpr double h = 1e-3;
                auto plus = at;
                auto minus = at;
                (k == 0 ? plus[name].first : plus[name].second) += h;
                (k == 0 ? minus[name].first : minus[name].second) -= h;
                a(i, column[name] + k) = (f(plus) - f(minus)) / (2.0 * h);
            }
        }
        if (o.kind == observation_kind::direction) {
            a(i, column["o " + o.from]) = -1.0;
        }
    }
    const Eigen::MatrixXd q = (a.transpose() * p.asDiagonal() * a).inverse();
    double sum = 0;
    for (std::size_t k = 0; k < adjusted.observations.size(); ++k) {
        const plane::adjusted_observation& tested = adjusted.observations[k];
        const int i = static_cast<int>(tested.index);
        const double qvv = 1.0 / p[i] - a.row(i).dot(q * a.row(i).transpose());
        sum += qvv * p[i];
        EXPECT_NEAR(tested.qvv, qvv, 1e-6 / p[i]) << net.observations[tested.index].name;
    }
    EXPECT_NEAR(sum, static_cast<double>(adjusted.r), 1e-6);
    EXPECT_NEAR(adjusted.redundancy.sum, static_cast<double>(adjusted.r), 1e-8);
    const double variance = adjusted.sigma0_hat * adjusted.sigma0_hat;
    for (const plane::adjusted_point& pt : adjusted.points) {
        if (pt.fixed) {
            continue;
        }
        const int c = column[pt.name];
        const plane::ellipse e = dense_ellipse(variance * q.block<2, 2>(c, c));
        EXPECT_NEAR(pt.standard->a, e.a, 1e-6 * e.a) << pt.name;
        EXPECT_NEAR(pt.standard->b, e.b, 1e-6 * e.a) << pt.name;
        EXPECT_NEAR(std::remainder(pt.standard->azimuth - e.azimuth, std::numbers::pi), 0.0, 1e-4) << pt.name;
    }
    for (const plane::relative_pair& pair : adjusted.relative) {
        // The covariance of (x_j - x_i, y_j - y_i) by the rows of a dense
        // difference operator.
        Eigen::MatrixXd d = Eigen::MatrixXd::Zero(2, u);
        for (const auto& [name, sign] : {std::pair(pair.from, -1.0), std::pair(pair.to, 1.0)}) {
            if (column.count(name)) {
                d(0, column[name]) = sign;
                d(1, column[name] + 1) = sign;
            }
        }
        const Eigen::Matrix2d c = variance * d * q * d.transpose();
        const plane::ellipse e = dense_ellipse(c);
        EXPECT_NEAR(pair.standard.a, e.a, 1e-6 * e.a) << pair.from << "-" << pair.to;
        EXPECT_NEAR(pair.standard.b, e.b, 1e-6 * e.a) << pair.from << "-" << pair.to;
    }
}

INSTANTIATE_TEST_SUITE_P(seeds, random_network, testing::Values(1U, 2U, 3U));

}  // namespace
