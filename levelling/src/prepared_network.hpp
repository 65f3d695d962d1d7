#pragma once
// A network checked and indexed for the adjustment: points by number, the
// ends and weights of the observations, and the search from the fixed
// points that gives approximate heights and finds points cut off.

#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"
#include "levelling/network.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levelling::detail {

struct prepared_network {
    const network* source = nullptr;
    std::vector<std::string> names;            // every point, in order of first use
    std::vector<std::optional<double>> fixed;  // per point: its height when it is fixed
    std::vector<std::size_t> from;             // per observation: point numbers
    std::vector<std::size_t> to;
    std::vector<double> weight;  // p_i = sigma0^2 / sigma_i^2
    // The datum of the points no fixed height reaches, when one was given.
    bool has_datum = false;
    bool datum_all = false;                           // every point of a group without a fixed height
    std::vector<char> datum;                          // per point: a datum point
    std::vector<std::optional<double>> datum_height;  // per point: its approximate height, where given
    // The observations at each point: at_point[first[k] .. first[k + 1]).
    std::vector<std::size_t> first;
    std::vector<std::size_t> at_point;
};

// Checks the settings (engine::input_error, bad_setting), the observations,
// the fixed heights and the datum and indexes them; throws input_error
// (empty_file, bad_name, same_point, bad_sigma, out_of_range,
// conflicting_fixed_heights, unused_fixed_point, bad_datum).
prepared_network prepare(const network& net, const adjustment_settings& settings);

// Heights carried from the fixed points along the observations in use
// (active[i] != 0), and in each group of points that no fixed height
// reaches but a datum point does, from its first datum point with an
// approximate height (or its first datum point at 0 m); the datum points'
// own approximate heights replace the carried ones.
struct reached_heights {
    std::vector<double> height;          // per point; 0 where not reached
    std::vector<std::size_t> unreached;  // point numbers, in order of first use
    // The groups of points in use that no fixed height reaches, each in
    // order of first use: with a datum point, and without one.
    std::vector<std::vector<std::size_t>> free_groups;
    std::vector<std::vector<std::size_t>> unfixed_groups;
};
reached_heights approximate_heights(const prepared_network& net, const std::vector<char>& active);

// "3 points have no connection to a fixed height: A, B, C", and the datum
// defect that leaves them undetermined explained (groups: theirs, as
// reached_heights gives them).
input_error unconnected_error(const prepared_network& net, const std::vector<std::size_t>& unreached,
                              const std::vector<std::vector<std::size_t>>& groups);

// The datum defect of groups (reached_heights' free_groups or
// unfixed_groups) in words a student follows: what is undetermined and why.
std::string defect_explanation(const prepared_network& net, const std::vector<std::vector<std::size_t>>& groups);
// "group 1: A, B; group 2: C".
std::string group_list(const prepared_network& net, const std::vector<std::vector<std::size_t>>& groups);

// The names of points, the first few and a count of the rest, for messages.
std::string point_list(const std::vector<std::string>& points);

// "observation \"L7\" (line 9)", or without the line when it has none.
std::string observation_label(const height_difference& observation);

}  // namespace levelling::detail
