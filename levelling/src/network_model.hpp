#pragma once
// A levelling network as the engine's linearised model, for each set of
// observations in use, and the engine's results as heights again.

#include "engine/input_error.hpp"
#include "engine/model.hpp"
#include "levelling/adjustment.hpp"
#include "prepared_network.hpp"

#include <cstddef>
#include <vector>

namespace levelling::detail {

// The model over the observations in use (active[i] != 0): one row per
// height difference, -1 for its start and +1 for its end where they are
// unknowns, linearised at heights carried from the fixed points along them.
// A group of points that no fixed height reaches is one height offset of
// the model's datum defect, its datum points the datum's unknowns.  Throws
// input_error (unconnected_points) for a point in use that has no
// connection to a fixed height and no datum, (bad_datum) for a datum that
// cannot fix the defect.
engine::linear_model linearised(const prepared_network& net, const std::vector<char>& active);

// The engine's adjustment of that model with the heights of every point in
// use, in order of first use.
adjustment with_points(const prepared_network& net, const std::vector<char>& active, engine::adjustment&& adjusted);

// The engine's input error said again as the levelling one, in the words
// of heights where the engine speaks of unknowns; n, u and d: the model's.
[[noreturn]] void say_again(const engine::input_error& error, std::size_t n, std::size_t u, std::size_t d);

}  // namespace levelling::detail
