#pragma once
// The least-squares adjustment of a plane network by observation equations,
// iterated (Gauss-Newton), with the tests of the course
// (engine/adjustment.hpp) and the error ellipses of its points.
//
// Conventions.  x is East and y North, in metres; the azimuth of a line
// t(i->j) = atan2(x_j - x_i, y_j - y_i) runs clockwise from North.  A
// distance reads s = sqrt(dx^2 + dy^2); a direction of set k, r = t(i->j) -
// o_k with one orientation unknown o_k per set; an angle at station s from
// backsight b to foresight f, t(s->f) - t(s->b); an azimuth, t(i->j).  The
// engine's rows are in metres and radians, p_i = sigma0^2 / sigma_i^2; the
// report converts v, sigma and MDB to millimetres, cc or arc seconds.

#include "engine/adjustment.hpp"
#include "engine/snooping.hpp"
#include "plane/network.hpp"

#include <optional>
#include <string>
#include <vector>

namespace plane {

using engine::adjusted_observation;
using engine::critical_tau;
using engine::global_test;

// The iteration stops once the largest correction of a coordinate is below
// this (0.1 mm): a tenth of the millimetre the results are read to.  Gauss-
// Newton converges quadratically near the solution, so the step after one
// of 0.1 mm changes the coordinates by far less.
inline constexpr double converged_correction = 1e-4;
inline constexpr int default_iterations = 20;

struct adjustment_settings {
    engine::adjustment_settings engine;
    // With a value: stop after this many steps, converged or not (one step
    // is the adjustment by hand); without: iterate to convergence, at most
    // default_iterations steps, and fail beyond.
    std::optional<int> iterations;
    // Error ellipses of every observed pair of points, besides every point's.
    bool relative = false;
    // A free network's datum: these points besides those the points file
    // marks approximate_datum, or, with all_datum, every point not fixed.
    // The coordinates keep the least sum of the squares of the datum
    // points' corrections from their approximate coordinates.
    std::vector<std::string> datum_points;
    bool all_datum = false;
};

// An error ellipse: semi-axes a >= b (metres) and the azimuth of a
// (radians, in [0, pi)).  The confidence ellipse is the standard one scaled
// by adjustment::confidence_scale.
struct ellipse {
    double a = 0;
    double b = 0;
    double azimuth = 0;
};

// sx, sy and sxy (metres, metres squared) as the ellipse of that 2x2
// covariance matrix.
ellipse ellipse_of(double sxx, double syy, double sxy);

struct adjusted_point {
    std::string name;
    double x = 0;
    double y = 0;
    double sx = 0;  // 0 for a fixed point
    double sy = 0;
    double sxy = 0;  // the covariance
    bool fixed = false;
    bool datum = false;               // a point of a free network's datum
    std::optional<ellipse> standard;  // unknown points only
    std::string computed;             // how its approximate coordinates were computed, if they were
};

struct orientation {
    std::string set;
    double value = 0;  // radians, in [0, 2 pi)
    double sigma = 0;  // radians
};

// The relative ellipse of an observed pair, and the standard deviations of
// its distance (metres) and azimuth (radians).
struct relative_pair {
    std::string from;
    std::string to;
    ellipse standard;
    double distance_sigma = 0;
    double azimuth_sigma = 0;
};

// The engine's adjustment (its observations' index is their place in
// network::observations) and the plane results.
struct adjustment : engine::adjustment {
    std::vector<adjusted_point> points;  // in the points file's order, those in use
    std::vector<orientation> orientations;
    std::vector<relative_pair> relative;  // with settings.relative
    std::vector<double> corrections;      // per step: its largest coordinate correction, metres
    bool converged = false;
    // With a datum defect (datum.defect > 0): the changes the network leaves
    // undetermined, in words ("translation (no fixed point), ...").
    std::string defect_text;
    // sqrt(chi^2(2, 1 - alpha)): the standard ellipse's factor for the
    // confidence ellipse.
    double confidence_scale = 0;
};

// A design (pre-analysis, adjustment_settings::engine.design): every
// observation's value computed from the points' planned coordinates (a
// direction's with its set's orientation 0), and each planned distance's
// ppm added to its sigma.  Throws input_error for a point without
// coordinates or missing from the points file.
void plan_values(network& net);

// Adjusts the whole network.  Throws input_error for a network that cannot
// be adjusted (see input_error.hpp), internal_error when the redundancy
// numbers do not add up.
adjustment adjust(const network& net, const adjustment_settings& settings);

struct snooping_result {
    adjustment final;  // the last adjustment, without the removed observations
    engine::snooping_record record;
};

// Data snooping (engine/snooping.hpp), each round iterated to convergence.
// Throws what adjust() throws for the whole network.
snooping_result snoop(const network& net, const adjustment_settings& settings);

}  // namespace plane
