#pragma once
// A plane network as the engine's linearised model at given coordinates and
// orientations, the Gauss-Newton iteration over it, and the engine's results
// as coordinates, orientations and ellipses again.

#include "engine/input_error.hpp"
#include "engine/model.hpp"
#include "plane/adjustment.hpp"
#include "prepared_network.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace plane::detail {

// Where the model is linearised: every point's coordinates and every set's
// orientation (radians).
struct linearisation_point {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> orientation;
};

// The approximate coordinates and, per set, the mean of t - r over its
// directions.
linearisation_point approximate_values(const prepared_network& net);

// The model over the observations in use (active[i] != 0) at the point
// given: two unknowns per point not fixed (x, y), one per set in use, in
// metres and radians; with relative, the cofactors of every observed pair.
engine::linear_model linearised(const prepared_network& net, const linearisation_point& at,
                                const std::vector<char>& active, bool relative);

struct iteration {
    engine::adjustment adjusted;                                      // the last step's
    linearisation_point at;                                           // the last step's linearisation point
    std::vector<std::pair<std::size_t, std::size_t>> cofactor_pairs;  // the last step's model's
    std::vector<double> corrections;
    bool converged = false;
};

// Gauss-Newton from start; throws input_error (not_converging) when it does
// not converge within the iterations allowed (or diverges).
iteration iterate(const prepared_network& net, linearisation_point start, const std::vector<char>& active,
                  const adjustment_settings& settings);

// The engine's results as the network's.
adjustment results(const prepared_network& net, const std::vector<char>& active, iteration&& done,
                   const adjustment_settings& settings);

// The engine's input error said again as the network's; n and u: the model's.
[[noreturn]] void say_again(const engine::input_error& error, std::size_t n, std::size_t u);

}  // namespace plane::detail
