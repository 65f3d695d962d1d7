// Free plane networks: the same network in three datums (an
// S-transformation), whose residuals and tests agree while the coordinates
// move by a rigid motion and their sds change; the datums refused; and a
// network with a datum of one point, which cannot fix a rotation.

#include "plane/adjustment.hpp"
#include "plane/input_error.hpp"
#include "plane/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string hoepke = PLANE_PEER_NETWORKS "/hoepke_free_trilateration";

// The network with no point marked for the datum: each test chooses its own.
plane::network unmarked()
{
    plane::network net{plane::read_point_file(hoepke + "/points.csv"),
                       plane::read_observation_file(hoepke + "/observations.csv", {})};
    for (plane::point& p : net.points) {
        p.datum = false;
    }
    return net;
}

plane::adjustment in_datum(const std::vector<std::string>& points)
{
    plane::adjustment_settings settings;
    settings.datum_points = points;
    return plane::adjust(unmarked(), settings);
}

// Three datums: every point, three at the west end, two at the east.
TEST(free_plane_network, another_datum_moves_the_coordinates_rigidly_and_leaves_the_tests_alone)
{
    const plane::adjustment all = in_datum({"20", "75", "86", "87", "1006", "1011", "1059", "1087"});
    for (const std::vector<std::string>& datum : {std::vector<std::string>{"75", "86", "1087"}, {"20", "1006"}}) {
        SCOPED_TRACE(datum.front());
        const plane::adjustment other = in_datum(datum);
        ASSERT_EQ(other.observations.size(), all.observations.size());
        EXPECT_NEAR(other.sigma0_hat, all.sigma0_hat, 1e-9 * all.sigma0_hat);
        // Each datum's first step moves the points by a linearised rotation,
        // epsilon (y, -x), which bends the shape by epsilon^2 times the
        // sides: 66 mm over 2 km gives epsilon 3e-5 and 2e-6 m.  The last
        // step is linearised there, so qvv and r agree to about 1e-9
        // relative, not to the last bit as a linear network's do.
        for (std::size_t i = 0; i < all.observations.size(); ++i) {
            const engine::adjusted_observation& a = all.observations[i];
            const engine::adjusted_observation& b = other.observations[i];
            ASSERT_EQ(a.index, b.index);
            EXPECT_NEAR(b.v, a.v, 1e-9);
            EXPECT_NEAR(b.qvv, a.qvv, 1e-8 * a.qvv);
            EXPECT_NEAR(b.redundancy, a.redundancy, 1e-8);
            EXPECT_NEAR(*b.tau, *a.tau, 1e-6 * *a.tau);
        }
        // The coordinates: a rotation and a translation of the others'.
        // Fitted by least squares on the centred points (the angle from
        // the cross and dot sums), the remainder is the rounding of the
        // iteration, far below a millimetre.
        std::map<std::string, const plane::adjusted_point*> moved;
        for (const plane::adjusted_point& p : other.points) {
            moved[p.name] = &p;
        }
        double ax = 0;
        double ay = 0;
        double bx = 0;
        double by = 0;
        for (const plane::adjusted_point& p : all.points) {
            ax += p.x / 8;
            ay += p.y / 8;
            bx += moved.at(p.name)->x / 8;
            by += moved.at(p.name)->y / 8;
        }
        double cross = 0;
        double dot = 0;
        for (const plane::adjusted_point& p : all.points) {
            const plane::adjusted_point& q = *moved.at(p.name);
            cross += (p.x - ax) * (q.y - by) - (p.y - ay) * (q.x - bx);
            dot += (p.x - ax) * (q.x - bx) + (p.y - ay) * (q.y - by);
        }
        const double turn = std::atan2(cross, dot);
        bool sds_differ = false;
        for (const plane::adjusted_point& p : all.points) {
            const plane::adjusted_point& q = *moved.at(p.name);
            const double x = bx + std::cos(turn) * (p.x - ax) - std::sin(turn) * (p.y - ay);
            const double y = by + std::sin(turn) * (p.x - ax) + std::cos(turn) * (p.y - ay);
            EXPECT_NEAR(q.x, x, 1e-7) << p.name;
            EXPECT_NEAR(q.y, y, 1e-7) << p.name;
            sds_differ = sds_differ || std::abs(q.sx - p.sx) > 1e-5;
            EXPECT_EQ(q.datum, std::find(datum.begin(), datum.end(), p.name) != datum.end()) << p.name;
        }
        EXPECT_TRUE(sds_differ) << "the standard deviations belong to the datum";
        EXPECT_EQ(other.datum.defect, 3);
        EXPECT_NE(other.defect_text.find("rotation"), std::string::npos) << other.defect_text;
    }
}

// Minimum constraints: point 20 fixed (the translation), and 75 the datum of
// the rotation left, which holds the azimuth 20 -> 75 of the approximate
// coordinates; the tests are those of the free network.
TEST(free_plane_network, a_fixed_point_and_an_orientation_are_minimum_constraints)
{
    const plane::adjustment inner = in_datum({"20", "75", "86", "87", "1006", "1011", "1059", "1087"});
    plane::network net = unmarked();
    ASSERT_EQ(net.points[0].name, "20");
    ASSERT_EQ(net.points[1].name, "75");
    net.points[0].fixed = true;
    const double x20 = *net.points[0].x;
    const double y20 = *net.points[0].y;
    const double bearing = std::atan2(*net.points[1].x - x20, *net.points[1].y - y20);
    plane::adjustment_settings settings;
    settings.datum_points = {"75"};
    const plane::adjustment held = plane::adjust(net, settings);
    EXPECT_EQ(held.datum.defect, 1);
    EXPECT_EQ(held.r, inner.r);
    EXPECT_DOUBLE_EQ(held.points[0].x, x20);
    EXPECT_DOUBLE_EQ(held.points[0].y, y20);
    EXPECT_NEAR(std::atan2(held.points[1].x - x20, held.points[1].y - y20), bearing, 1e-12);
    for (std::size_t i = 0; i < inner.observations.size(); ++i) {
        EXPECT_NEAR(held.observations[i].v, inner.observations[i].v, 1e-9);
        EXPECT_NEAR(held.observations[i].redundancy, inner.observations[i].redundancy, 1e-8);
    }
}

struct bad_datum {
    const char* what;
    std::vector<std::string> points;
    bool fix_two;  // 20 and 75 fixed: no defect left
    plane::problem kind;
    const char* said;
};

TEST(free_plane_network, refuses_a_datum_that_cannot_be_or_has_nothing_to_fix)
{
    const bad_datum cases[] = {
        {"no datum",
         {},
         false,
         plane::problem::datum_defect,
         "the network lacks translation (no fixed point), rotation (fewer than two fixed points and no azimuth); "
         "fix more points or add the missing observations, or adjust it as a free network"},
        {"a point not in the network",
         {"20", "99"},
         false,
         plane::problem::bad_datum,
         "datum point 99: it is not a point of the network"},
        {"a fixed point",
         {"20", "86"},
         true,
         plane::problem::bad_datum,
         "datum point 20: it is fixed; a datum point is one to adjust"},
        {"nothing to fix", {"86"}, true, plane::problem::bad_datum, "the network has no datum defect"},
        {"one point for a rotation",
         {"86"},
         false,
         plane::problem::datum_defect,
         "the datum's unknowns cannot fix the datum defect"},
    };
    for (const bad_datum& c : cases) {
        SCOPED_TRACE(c.what);
        plane::network net = unmarked();
        if (c.fix_two) {
            net.points[0].fixed = true;
            net.points[1].fixed = true;
        }
        plane::adjustment_settings settings;
        settings.datum_points = c.points;
        try {
            plane::adjust(net, settings);
            ADD_FAILURE() << "adjusted";
        } catch (const plane::input_error& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
        }
    }
}

}  // namespace
