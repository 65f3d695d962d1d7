#pragma once
// Normal equations of networks for the tests of the factor and the sparse
// inverse: observations of differences added to a lower triangle, levelling
// grids, and random networks whose factors have supernodes of every width.

#include "sparse_factor.hpp"

#include <algorithm>
#include <random>
#include <vector>

namespace engine::test {

using detail::sparse_matrix;
using triplets = std::vector<Eigen::Triplet<double, int>>;

// Adds the terms of an observation of x_a - x_b (or of x_a alone, b < 0)
// with weight p to the lower triangle.
inline void observe(triplets& entries, int a, int b, double p)
{
    entries.emplace_back(a, a, p);
    if (b >= 0) {
        entries.emplace_back(b, b, p);
        entries.emplace_back(std::max(a, b), std::min(a, b), -p);
    }
}

inline sparse_matrix lower_of(int size, const triplets& entries)
{
    sparse_matrix n(size, size);
    n.setFromTriplets(entries.begin(), entries.end());
    return n;
}

// A levelling grid of side x side points with random weights, three of its
// corners fixed by a large weight.
inline sparse_matrix grid(int side)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    triplets entries;
    for (int k = 0; k < side * side; ++k) {
        if (k % side + 1 < side) {
            observe(entries, k, k + 1, weight(random));
        }
        if (k + side < side * side) {
            observe(entries, k, k + side, weight(random));
        }
    }
    for (const int k : {0, side - 1, side * side - 1}) {
        observe(entries, k, -1, 1e4);
    }
    return lower_of(side * side, entries);
}

// A random network of points joined by observations of differences, each
// point reaching a few others near it in number, some reaching far, and a
// few hubs reaching many: factors with supernodes of every width, updated
// by several earlier ones at once.
inline sparse_matrix random_network(std::mt19937& random, int size)
{
    std::uniform_real_distribution<double> weight(0.1, 10.0);
    std::uniform_int_distribution<int> near(1, 4);
    std::uniform_int_distribution<int> anywhere(0, size - 1);
    std::bernoulli_distribution far(0.1);
    std::bernoulli_distribution hub(0.03);
    triplets entries;
    for (int k = 0; k < size; ++k) {
        observe(entries, k, -1, 0.01);
        const int reach = near(random);
        for (int step = 1; step <= reach && k + step < size; ++step) {
            observe(entries, k + step, k, weight(random));
        }
        if (far(random)) {
            const int other = anywhere(random);
            if (other != k) {
                observe(entries, k, other, weight(random));
            }
        }
        if (hub(random)) {
            for (int other = 0; other < size; other += 3) {
                if (other != k) {
                    observe(entries, k, other, weight(random));
                }
            }
        }
    }
    return lower_of(size, entries);
}

}  // namespace engine::test
