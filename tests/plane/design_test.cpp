// Design (pre-analysis): the plane example planned at its own adjusted
// coordinates gives the measured adjustment's redundancy numbers, MDBs and
// ellipses (these scaled from a posteriori to a priori), without v or tau;
// and what a design cannot take.

#include "plane/adjustment.hpp"
#include "plane/input_error.hpp"
#include "plane/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

plane::network example()
{
    return {plane::read_point_file(PLANE_EXAMPLES "/points.csv"),
            plane::read_observation_file(PLANE_EXAMPLES "/observations.csv", {})};
}

// The example's points at the coordinates adjusted, its observations with
// their values forgotten, planned from those coordinates.
plane::network planned_at(const plane::adjustment& measured)
{
    plane::network net = example();
    std::map<std::string, const plane::adjusted_point*> at;
    for (const plane::adjusted_point& p : measured.points) {
        at[p.name] = &p;
    }
    for (plane::point& p : net.points) {
        p.x = at.at(p.name)->x;
        p.y = at.at(p.name)->y;
    }
    for (plane::observation& o : net.observations) {
        o.value = std::numeric_limits<double>::quiet_NaN();
    }
    plane::plan_values(net);
    return net;
}

plane::adjustment_settings design_settings()
{
    plane::adjustment_settings settings;
    settings.engine.design = true;
    return settings;
}

// Both adjustments linearised at the same coordinates: the example measured
// and started there (one step), and its design.  r and the MDB depend on the
// geometry and the sigmas alone, so they agree to rounding; the ellipses
// differ by sigma0_hat / sigma0 alone.
void expect_same_reliability(const plane::adjustment& measured, const plane::adjustment& design, double tolerance)
{
    ASSERT_EQ(design.observations.size(), measured.observations.size());
    for (std::size_t i = 0; i < design.observations.size(); ++i) {
        const engine::adjusted_observation& m = measured.observations[i];
        const engine::adjusted_observation& d = design.observations[i];
        ASSERT_EQ(d.index, m.index);
        EXPECT_NEAR(d.redundancy, m.redundancy, tolerance * m.redundancy) << i;
        ASSERT_TRUE(d.mdb && m.mdb) << i;
        EXPECT_NEAR(*d.mdb, *m.mdb, tolerance * *m.mdb) << i;
        EXPECT_FALSE(d.measured);
        EXPECT_FALSE(d.tau.has_value());
        EXPECT_FALSE(d.flagged);
    }
    const double a_priori = design.settings.sigma0 / measured.sigma0_hat;
    for (std::size_t k = 0; k < design.points.size(); ++k) {
        const plane::adjusted_point& m = measured.points[k];
        const plane::adjusted_point& d = design.points[k];
        ASSERT_EQ(d.name, m.name);
        if (!m.standard) {
            continue;
        }
        ASSERT_TRUE(d.standard.has_value());
        EXPECT_NEAR(d.standard->a, m.standard->a * a_priori, tolerance * m.standard->a * a_priori) << d.name;
        EXPECT_NEAR(d.standard->b, m.standard->b * a_priori, tolerance * m.standard->b * a_priori) << d.name;
        EXPECT_NEAR(d.sx, m.sx * a_priori, tolerance * m.sx * a_priori) << d.name;
    }
}

TEST(plane_design, gives_the_reliability_and_a_priori_ellipses_of_the_measured_network)
{
    const plane::adjustment measured = plane::adjust(example(), {});
    const plane::network planned = planned_at(measured);
    const plane::adjustment design = plane::adjust(planned, design_settings());
    EXPECT_EQ(design.r, measured.r);
    EXPECT_EQ(design.corrections.size(), 1U);
    // The measured network started where it ended: its one step is
    // linearised at the planned coordinates, so everything agrees to 1e-9.
    plane::network restarted = example();
    for (std::size_t k = 0; k < restarted.points.size(); ++k) {
        restarted.points[k].x = planned.points[k].x;
        restarted.points[k].y = planned.points[k].y;
    }
    plane::adjustment_settings one_step;
    one_step.iterations = 1;
    expect_same_reliability(plane::adjust(restarted, one_step), design, 1e-9);
    // The converged run itself was linearised where its last step, of
    // 0.03 mm over sides of 500 m and more, began: 1e-6 relative.
    expect_same_reliability(measured, design, 1e-6);
}

TEST(plane_design, needs_every_planned_coordinate)
{
    plane::network net = example();  // F has no approximate coordinates
    try {
        plane::plan_values(net);
        FAIL() << "planned without F";
    } catch (const plane::input_error& error) {
        EXPECT_EQ(error.kind(), plane::problem::no_coordinates);
        EXPECT_NE(std::string(error.what()).find("point F has no planned coordinates (line 7)"), std::string::npos)
            << error.what();
    }
}

}  // namespace
