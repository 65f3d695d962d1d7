// The engine's data snooping on a model built by hand: repeated measurements
// of one quantity with a gross error, and a removal the kind of network
// refuses.

#include "engine/snooping.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::linear_model;

// The unknown x observed directly by the measurements in use.
linear_model mean_of(const std::vector<double>& observed, const std::vector<char>& active)
{
    linear_model model;
    model.unknowns = {{"x", 20.0}};
    const engine::design_entry one[] = {{0, 1.0}};
    for (std::size_t i = 0; i < observed.size(); ++i) {
        model.observation_names.push_back("m" + std::to_string(i + 1));
        if (active[i] != 0) {
            model.add_row(i, one, 1e6, observed[i] - 20.0);
        }
    }
    return model;
}

const std::vector<double> measured{20.0012, 19.9991, 20.0003, 20.0150, 19.9998, 20.0007, 20.0001, 19.9995, 20.0004};

TEST(engine_snooping, removes_the_gross_error_and_adjusts_again_without_it)
{
    const std::vector<char> all(measured.size(), 1);
    const engine::model_source without = [](const std::vector<char>& active) {
        return engine::model_choice{mean_of(measured, active), {}};
    };
    const engine::snooping_result result = engine::snoop(mean_of(measured, all), without, {});
    ASSERT_EQ(result.record.rounds.size(), 1U);
    EXPECT_EQ(result.record.end, engine::snooping_end::clean);
    const engine::snooping_round& round = result.record.rounds[0];
    EXPECT_EQ(round.removed, 3U);  // 20.0150, 14 mm from the others
    EXPECT_EQ(round.n, 9);
    EXPECT_EQ(round.r, 8);
    EXPECT_GT(round.tau, round.critical_tau);
    EXPECT_EQ(result.final.n, 8);
    // The mean of the eight others, sum 160.0011.
    EXPECT_NEAR(result.final.unknowns[0].value, 160.0011 / 8.0, 1e-12);
    EXPECT_EQ(result.final.flagged, 0U);
    EXPECT_EQ(round.sigma0_hat, result.final.sigma0_hat);
}

TEST(engine_snooping, keeps_an_observation_whose_removal_would_cut_something_off)
{
    const std::vector<char> all(measured.size(), 1);
    const engine::model_source refusing = [](const std::vector<char>&) {
        return engine::model_choice{std::nullopt, {"x"}};
    };
    const engine::snooping_result result = engine::snoop(mean_of(measured, all), refusing, {});
    EXPECT_TRUE(result.record.rounds.empty());
    EXPECT_EQ(result.record.end, engine::snooping_end::would_cut_off);
    EXPECT_EQ(result.record.kept, 3U);
    EXPECT_EQ(result.record.cut_off, std::vector<std::string>{"x"});
    EXPECT_EQ(result.final.n, 9);
}

TEST(engine_snooping, stops_at_once_without_a_critical_tau)
{
    // Two measurements: r = 1, for which the course computes no critical tau.
    const std::vector<double> two{5.0, 5.1};
    const engine::model_source never = [](const std::vector<char>&) -> engine::model_choice {
        ADD_FAILURE() << "asked for a model without an observation";
        return {};
    };
    const engine::snooping_result result = engine::snoop(mean_of(two, {1, 1}), never, {});
    EXPECT_EQ(result.record.end, engine::snooping_end::no_critical_tau);
    EXPECT_TRUE(result.final.critical.course.not_computed());
}

}  // namespace
