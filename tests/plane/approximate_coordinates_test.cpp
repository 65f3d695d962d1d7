// The approximate coordinates a plane network computes for the points given
// without them, by each of its ways (a polar point, the intersection of two
// bearings from directions or from angles, the intersection of two arcs),
// against the true point the exact observations were made from: the
// adjustment must reach it, and the report must name the way.

#include "plane/adjustment.hpp"
#include "plane/network_file.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct xy {
    double x;
    double y;
};

// Known A, B and D; C to be found at (50, 80).
const xy a{0, 0};
const xy b{100, 0};
const xy d{200, 150};
const xy c{50, 80};

// The azimuth from p to q in gon, clockwise from North (y), in [0, 400).
double azimuth_gon(const xy& p, const xy& q)
{
    const double gon = std::atan2(q.x - p.x, q.y - p.y) * 200.0 / std::numbers::pi;
    return gon < 0 ? gon + 400.0 : gon;
}

double distance(const xy& p, const xy& q)
{
    return std::hypot(q.x - p.x, q.y - p.y);
}

// A direction of the set at `from`, whose zero lies `orientation` gon
// clockwise from North.
std::string direction(const char* from, const xy& p, const char* to, const xy& q, double orientation)
{
    const double value = std::fmod(azimuth_gon(p, q) - orientation + 400.0, 400.0);
    return fmt::format("direction,,{},{},{},{:.12f},gon,3,cc\n", from, to, from, value);
}

// The angle at `at` from the backsight `from` to the foresight `to`.
std::string angle(const char* at, const xy& s, const char* from, const xy& p, const char* to, const xy& q)
{
    const double value = std::fmod(azimuth_gon(s, q) - azimuth_gon(s, p) + 400.0, 400.0);
    return fmt::format("angle,{},{},{},,{:.12f},gon,3,cc\n", at, from, to, value);
}

std::string distance_row(const char* from, const xy& p, const char* to, const xy& q)
{
    return fmt::format("distance,,{},{},,{:.12f},m,2,mm\n", from, to, distance(p, q));
}

struct way {
    const char* name;
    std::string observations;  // the rows after the header
    const char* computed;      // how the report says C was computed
};

class computed_point : public ::testing::TestWithParam<way> {};

TEST_P(computed_point, reaches_the_true_point_and_names_its_way)
{
    const way& w = GetParam();
    const std::string points = "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nD,200,150,fixed\nC,,,approximate\n";
    const plane::network net{
        plane::read_points(points),
        plane::read_observations("kind,at,from,to,set,value,unit,sigma,sigma_unit\n" + w.observations, {})};
    const plane::adjustment adjusted = plane::adjust(net, {});
    bool found = false;
    for (const plane::adjusted_point& p : adjusted.points) {
        if (p.name == "C") {
            found = true;
            EXPECT_NEAR(p.x, c.x, 1e-6);
            EXPECT_NEAR(p.y, c.y, 1e-6);
            EXPECT_EQ(p.computed, w.computed);
        }
    }
    EXPECT_TRUE(found);
}

std::vector<way> ways()
{
    return {
        {"intersection_of_directions",
         direction("A", a, "B", b, 17.0) + direction("A", a, "C", c, 17.0) + direction("A", a, "D", d, 17.0) +
             direction("B", b, "A", a, 230.0) + direction("B", b, "C", c, 230.0) + direction("B", b, "D", d, 230.0),
         "intersection from A and B"},
        {"intersection_of_angles",
         angle("A", a, "B", b, "C", c) + angle("A", a, "C", c, "D", d) + angle("B", b, "C", c, "A", a) +
             angle("B", b, "D", d, "C", c),
         "intersection from A and B"},
        {"polar_point",
         direction("A", a, "B", b, 17.0) + direction("A", a, "C", c, 17.0) + direction("A", a, "D", d, 17.0) +
             distance_row("A", a, "C", c) + distance_row("B", b, "C", c),
         "polar point from A"},
        {"arcs", distance_row("A", a, "C", c) + distance_row("B", b, "C", c) + distance_row("D", d, "C", c),
         "arcs from A and B"},
    };
}

INSTANTIATE_TEST_SUITE_P(plane, computed_point, ::testing::ValuesIn(ways()),
                         [](const ::testing::TestParamInfo<way>& info) { return std::string(info.param.name); });

}  // namespace
