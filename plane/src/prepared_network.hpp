#pragma once
// A plane network checked and indexed for the adjustment: points by number,
// each observation's points and set, the weights, the datum, and the
// approximate coordinates of every point.

#include "plane/adjustment.hpp"
#include "plane/input_error.hpp"
#include "plane/network.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace plane::detail {

struct prepared_network {
    const network* source = nullptr;
    std::vector<std::string> names;  // every point, in the points file's order, once
    std::vector<char> fixed;
    std::vector<char> datum;  // per point: a point of a free network's datum
    std::vector<double> x;    // approximate (or fixed) coordinates, metres
    std::vector<double> y;
    std::vector<std::string> computed;  // per point: how its coordinates were computed, or empty
    // Per observation: its point numbers (at is from but for an angle) and
    // its set of directions (sets.size() for the other kinds).
    std::vector<std::size_t> at;
    std::vector<std::size_t> from;
    std::vector<std::size_t> to;
    std::vector<std::size_t> set;
    std::vector<std::string> set_names;
    std::vector<double> weight;  // p_i = sigma0^2 / sigma_i^2, in metres and radians
};

// Checks the settings, the points and the observations, the datum, and
// computes the missing approximate coordinates; throws input_error.
prepared_network prepare(const network& net, const adjustment_settings& settings);

// Fills the coordinates of the points that have none from the observations
// (approximate_coordinates.cpp); throws input_error (no_coordinates).
void compute_approximate_coordinates(prepared_network& net, const std::vector<char>& known);

// The names of points, the first few and a count of the rest, for messages.
std::string point_list(const std::vector<std::string>& points);

// "observation \"7\" (line 9)", or without the line when it has none.
std::string observation_label(const observation& o);

// The azimuth of the line from (x1, y1) to (x2, y2), radians, clockwise from North.
double azimuth(double x1, double y1, double x2, double y2);

// An angle brought into (-pi, pi].
double wrapped(double angle);

}  // namespace plane::detail
