// Data snooping of a plane network: the example's one planted blunder, 40 cc
// in the direction D -> C (id 12), is removed, and nothing else.

#include "plane/adjustment.hpp"
#include "plane/network_file.hpp"

#include <gtest/gtest.h>

namespace {

const std::string examples = PLANE_EXAMPLES;

TEST(plane_snooping, removes_the_planted_blunder_in_a_direction_and_nothing_else)
{
    const plane::network net{plane::read_point_file(examples + "/points.csv"),
                             plane::read_observation_file(examples + "/observations.csv", {})};
    const plane::adjustment whole = plane::adjust(net, {});
    ASSERT_GT(whole.flagged, 0U);
    const plane::snooping_result snooped = plane::snoop(net, {});
    ASSERT_EQ(snooped.record.rounds.size(), 1U);
    EXPECT_EQ(net.observations[snooped.record.rounds[0].removed].name, "12");
    EXPECT_EQ(snooped.record.end, engine::snooping_end::clean);
    EXPECT_EQ(snooped.final.flagged, 0U);
    EXPECT_EQ(snooped.final.n, whole.n - 1);
    EXPECT_EQ(snooped.final.r, whole.r - 1);
    EXPECT_LT(snooped.final.sigma0_hat, whole.sigma0_hat);
    // The point without approximate coordinates was computed and adjusted.
    for (const plane::adjusted_point& p : snooped.final.points) {
        if (p.name == "F") {
            EXPECT_FALSE(p.computed.empty());
            EXPECT_NEAR(p.x, 700.0, 0.01);
            EXPECT_NEAR(p.y, 1600.0, 0.01);
        }
    }
}

}  // namespace
