#pragma once
// The least-squares adjustment of a levelling network by observation
// equations, with the tests of the course (engine/adjustment.hpp): the
// network becomes a linearised model, the engine adjusts and tests it, and
// its unknowns become the heights again.
//
// Conventions.  Observation i from point a to point b reads dh_i = H_b - H_a
// with standard deviation sigma_i; its weight is p_i = sigma0^2 / sigma_i^2
// (sigma0 the a-priori standard deviation of unit weight) and its residual
// v_i = (H_b - H_a) - dh_i, in metres.  The unknowns are the heights not
// fixed; row i of the design matrix holds -1 for a and +1 for b where they
// are unknowns.

#include "engine/adjustment.hpp"
#include "levelling/network.hpp"

#include <string>
#include <vector>

namespace levelling {

using engine::adjusted_observation;
using engine::adjustment_settings;
using engine::critical_tau;
using engine::global_test;
using engine::least_controlled_redundancy;
using engine::redundancy_check;
using engine::reliability_power;

struct adjusted_point {
    std::string name;
    double height = 0;  // metres
    double sigma = 0;   // sigma0_hat sqrt(Qxx_jj); 0 for a fixed point
    bool fixed = false;
    bool datum = false;  // a point of the free network's datum
};

// The engine's adjustment (its observations' index is their place in
// network::observations) and the heights.
struct adjustment : engine::adjustment {
    std::vector<adjusted_point> points;  // in order of first use, fixed ones included
    // With a datum defect (datum.defect > 0): the groups of points that no
    // fixed height reaches, one height offset each, and the defect in words.
    std::vector<std::vector<std::string>> free_groups;
    std::string defect_text;
};

// Adjusts the whole network.  Throws input_error for a network that cannot
// be adjusted (see input_error.hpp), internal_error when the redundancy
// numbers do not add up.
adjustment adjust(const network& net, const adjustment_settings& settings);

}  // namespace levelling
