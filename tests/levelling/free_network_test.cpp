// Free levelling networks: the datum defect found and explained, the
// minimum-norm datum over chosen points against a dense bordered solve, the
// S-transformation between datums, and the datums refused.

#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"
#include "levelling/network_file.hpp"
#include "levelling/report.hpp"

#include <Eigen/Dense>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using levelling::problem;

const std::string peer_networks = LEVELLING_PEER_NETWORKS;

levelling::network niemeier()
{
    levelling::network net;
    net.observations = levelling::read_observation_file(peer_networks + "/niemeier_free.csv", std::nullopt);
    return net;
}

std::map<std::string, const levelling::adjusted_point*> by_name(const levelling::adjustment& adjusted)
{
    std::map<std::string, const levelling::adjusted_point*> points;
    for (const levelling::adjusted_point& point : adjusted.points) {
        points[point.name] = &point;
    }
    return points;
}

// The constrained least-squares solution the textbook way: the bordered
// system [N B; B^T 0] [dx; k] = [A^T P l; 0] with B the datum points' rows
// of G = (1 ... 1)^T, solved densely by LU; the top-left block of its
// inverse is Qxx of that datum.  Every point is unknown, at the
// approximate heights x0.
struct dense_free {
    std::map<std::string, double> height;
    std::map<std::string, double> qxx;
};

dense_free bordered_solution(const levelling::network& net, const std::map<std::string, double>& x0,
                             const std::vector<std::string>& datum)
{
    std::map<std::string, Eigen::Index> column;
    for (const levelling::height_difference& observation : net.observations) {
        for (const std::string& point : {observation.from, observation.to}) {
            column.emplace(point, static_cast<Eigen::Index>(column.size()));
        }
    }
    const auto u = static_cast<Eigen::Index>(column.size());
    Eigen::MatrixXd bordered = Eigen::MatrixXd::Zero(u + 1, u + 1);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(u + 1);
    for (const levelling::height_difference& observation : net.observations) {
        const Eigen::Index a = column[observation.from];
        const Eigen::Index b = column[observation.to];
        const double p = 1.0 / (observation.sigma * observation.sigma);
        const double l = observation.dh - (x0.at(observation.to) - x0.at(observation.from));
        bordered(a, a) += p;
        bordered(b, b) += p;
        bordered(a, b) -= p;
        bordered(b, a) -= p;
        rhs[a] -= p * l;
        rhs[b] += p * l;
    }
    for (const std::string& point : datum) {
        bordered(column[point], u) = 1.0;
        bordered(u, column[point]) = 1.0;
    }
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(bordered);
    const Eigen::VectorXd dx = lu.solve(rhs);
    const Eigen::MatrixXd inverse = lu.inverse();
    dense_free result;
    for (const auto& [point, j] : column) {
        result.height[point] = x0.at(point) + dx[j];
        result.qxx[point] = inverse(j, j);
    }
    return result;
}

TEST(free_network, a_network_without_fixed_heights_is_refused_with_its_defect_explained)
{
    levelling::network net = niemeier();
    net.observations.push_back({"x", "7", "8", 1.0, 0.001, 0});
    try {
        levelling::adjust(net, {});
        FAIL() << "adjusted without a datum";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), problem::unconnected_points);
        const std::string message = error.what();
        EXPECT_NE(message.find("datum defect of 2"), std::string::npos) << message;
        EXPECT_NE(message.find("group 2: \"7\", \"8\""), std::string::npos) << message;
        EXPECT_EQ(error.points().size(), 8U);
    }
}

// The three datums, all at the approximate heights of the published
// adjustment's input (niemeier_free.source.txt), so that only the datum
// changes: points 1, 3 and 5 (the published datum), every point, and point
// 6 alone, a minimum constraint.
levelling::free_datum datum_at_approximate_heights(const std::vector<std::string>& points)
{
    const std::map<std::string, double> approximate{{"1", 68.927}, {"2", 60.712}, {"3", 63.193},
                                                    {"4", 56.286}, {"5", 44.324}, {"6", 67.228}};
    levelling::free_datum datum;
    for (const std::string& point : points) {
        datum.points.push_back({point, approximate.at(point), "test"});
    }
    return datum;
}

struct datum_case {
    const char* what;
    std::vector<std::string> points;
};

const datum_case datums[] = {
    {"published 1 3 5", {"1", "3", "5"}},
    {"every point", {"1", "2", "3", "4", "5", "6"}},
    {"point 6 alone", {"6"}},
};

TEST(free_network, every_datum_gives_the_same_residuals_and_heights_moved_by_one_offset)
{
    std::vector<levelling::adjustment> adjusted;
    for (const datum_case& datum : datums) {
        levelling::network net = niemeier();
        net.datum = datum_at_approximate_heights(datum.points);
        adjusted.push_back(levelling::adjust(net, {}));
        EXPECT_EQ(adjusted.back().datum.defect, 1) << datum.what;
        EXPECT_EQ(adjusted.back().r, 4) << datum.what;
    }
    const levelling::adjustment& first = adjusted.front();
    for (std::size_t d = 1; d < adjusted.size(); ++d) {
        SCOPED_TRACE(datums[d].what);
        const levelling::adjustment& other = adjusted[d];
        const auto relative = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::abs(a); };
        EXPECT_TRUE(relative(first.sigma0_hat, other.sigma0_hat));
        EXPECT_TRUE(relative(first.global.statistic, other.global.statistic));
        ASSERT_EQ(first.observations.size(), other.observations.size());
        for (std::size_t i = 0; i < first.observations.size(); ++i) {
            EXPECT_TRUE(relative(first.observations[i].v, other.observations[i].v)) << i;
            EXPECT_TRUE(relative(first.observations[i].qvv, other.observations[i].qvv)) << i;
            EXPECT_TRUE(relative(first.observations[i].redundancy, other.observations[i].redundancy)) << i;
            EXPECT_TRUE(relative(*first.observations[i].tau, *other.observations[i].tau)) << i;
            EXPECT_TRUE(relative(*first.observations[i].mdb, *other.observations[i].mdb)) << i;
        }
        // The heights move by one offset; their standard deviations do not.
        const auto mine = by_name(first);
        const auto theirs = by_name(other);
        const double offset = theirs.at("1")->height - mine.at("1")->height;
        bool sigmas_differ = false;
        for (const auto& [name, point] : mine) {
            EXPECT_NEAR(theirs.at(name)->height - point->height, offset, 1e-11) << name;
            sigmas_differ = sigmas_differ || std::abs(theirs.at(name)->sigma - point->sigma) > 1e-6;
        }
        EXPECT_TRUE(sigmas_differ);
    }
    // Point 6 alone keeps its approximate height; the published datum
    // keeps the sum of the corrections of 1, 3 and 5 at zero.
    EXPECT_NEAR(by_name(adjusted[2]).at("6")->height, 67.228, 1e-12);
    const auto published = by_name(adjusted[0]);
    EXPECT_NEAR(published.at("1")->height + published.at("3")->height + published.at("5")->height,
                68.927 + 63.193 + 44.324, 1e-12);
    EXPECT_NEAR(by_name(adjusted[2]).at("6")->sigma, 0.0, 1e-12);
}

TEST(free_network, the_datum_heights_and_sigmas_are_the_bordered_solutions)
{
    const std::map<std::string, double> published{{"1", 68.927}, {"3", 63.193}, {"5", 44.324}};
    const std::vector<std::vector<std::string>> datum_points{
        {"1", "3", "5"}, {"2", "4"}, {"1", "2", "3", "4", "5", "6"}};
    for (const std::vector<std::string>& points : datum_points) {
        levelling::network net = niemeier();
        levelling::free_datum datum;
        std::map<std::string, double> x0{{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}, {"6", 0}};
        for (const std::string& point : points) {
            const double height = published.count(point) != 0 ? published.at(point) : 50.0 + point.size();
            datum.points.push_back({point, height, "test"});
            x0[point] = height;
        }
        net.datum = datum;
        const levelling::adjustment adjusted = levelling::adjust(net, {});
        const dense_free dense = bordered_solution(net, x0, points);
        for (const levelling::adjusted_point& point : adjusted.points) {
            SCOPED_TRACE(point.name);
            EXPECT_NEAR(point.height, dense.height.at(point.name), 1e-10);
            const double sigma = adjusted.sigma0_hat * std::sqrt(dense.qxx.at(point.name));
            EXPECT_NEAR(point.sigma, sigma, 1e-10 * sigma);
        }
    }
}

TEST(free_network, a_fixed_group_and_a_free_group_make_a_defect_of_one)
{
    levelling::network net;
    net.observations = levelling::read_observations(
        "from,to,dh,sigma\nA,B,1.001,0.001\nB,C,1,0.001\nC,A,-2,0.001\nD,E,1.004,0.001\nE,F,1,0.002\nF,D,-2,0.001\n",
        std::nullopt);
    net.fixed = levelling::read_fixed_heights("point,height\nA,10\n");
    net.datum = levelling::parse_datum("free");
    const levelling::adjustment adjusted = levelling::adjust(net, {});
    EXPECT_EQ(adjusted.datum.defect, 1);
    EXPECT_EQ(adjusted.r, 2);
    ASSERT_EQ(adjusted.free_groups.size(), 1U);
    EXPECT_EQ(adjusted.free_groups[0], (std::vector<std::string>{"D", "E", "F"}));
    const auto points = by_name(adjusted);
    // D carried at 0 m, E by D-E and F by F-D: the corrections of D, E and
    // F add up to zero, so their heights add up to those carried,
    // 0 + 1.004 + 2.
    EXPECT_NEAR(points.at("D")->height + points.at("E")->height + points.at("F")->height, 0 + 1.004 + 2.0, 1e-12);
    EXPECT_FALSE(points.at("A")->datum);
    EXPECT_TRUE(points.at("E")->datum);
    const std::string text = levelling::render_report(net, adjusted, nullptr, textio::output_format::text, 2);
    EXPECT_NE(text.find("datum defect 1, r = n - u + d = 2"), std::string::npos) << text;
    EXPECT_NE(text.find("do not depend on the datum"), std::string::npos) << text;
}

struct refused_datum {
    const char* what;
    std::string fixed;  // a fixed-heights file, or empty
    std::string datum;
    std::string message;  // a part of it
};

const refused_datum refused[] = {
    {"a point not in the network", "", "1,9", "the datum point \"9\" is not a point of the network"},
    {"a fixed point", "point,height\n1,68.927\n", "1", "the datum point \"1\" has a fixed height"},
    {"a point a fixed height already fixes", "point,height\n1,68.927\n", "3",
     "the datum point \"3\" lies in a group of points that a fixed height already fixes"},
    {"an empty name", "", "1,,3", "a point name is empty"},
};

TEST(free_network, a_datum_that_cannot_be_taken_is_refused)
{
    for (const refused_datum& bad : refused) {
        SCOPED_TRACE(bad.what);
        levelling::network net = niemeier();
        if (!bad.fixed.empty()) {
            net.fixed = levelling::read_fixed_heights(bad.fixed);
        }
        try {
            net.datum = levelling::parse_datum(bad.datum);
            levelling::adjust(net, {});
            FAIL() << "taken";
        } catch (const levelling::input_error& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
    }
    // A second group with no datum point in it: the datum cannot fix its offset.
    levelling::network net = niemeier();
    net.observations.push_back({"x", "7", "8", 1.0, 0.001, 0});
    net.observations.push_back({"y", "8", "7", -1.0, 0.001, 0});
    net.datum = levelling::parse_datum("1,3");
    try {
        levelling::adjust(net, {});
        FAIL() << "taken";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), problem::bad_datum);
        EXPECT_NE(std::string(error.what()).find("The datum cannot fix the defect"), std::string::npos) << error.what();
    }
}

}  // namespace
