#pragma once
// A linearised least-squares model as the adjustment engine takes it, from
// any kind of network: the unknowns with their approximate values, and one
// row per observation in use, v_i = a_i^T dx - l_i, with its weight and its
// observed-minus-computed value l_i.

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct model_unknown {
    std::string name;
    double approximate = 0;  // x0: the adjusted value is x0 + dx
};

// One coefficient of the design matrix: a_ij in column unknown.
struct design_entry {
    std::size_t unknown = 0;
    double coefficient = 0;
};

// The datum of a model whose observations leave some changes of the
// unknowns undetermined (a datum defect of d = the number of such changes):
// a levelling network without a fixed height can be raised as a whole, a
// plane network without fixed points moved and turned.
struct datum_definition {
    // The columns of G, d of them, independent: each a change of the
    // unknowns that changes no observation (A g = 0), as its entries.
    std::vector<std::vector<design_entry>> defect;
    // The unknowns of the datum, S: the solution has the least sum of the
    // squares of their corrections dx (the minimum norm over S, that is
    // G^T E_S dx = 0).  They must fix every change of G.
    std::vector<std::size_t> datum_unknowns;
};

struct linear_model {
    std::vector<model_unknown> unknowns;
    // Every observation of the network by its number, in use or not (data
    // snooping reports the removed ones by these names).
    std::vector<std::string> observation_names;
    // The rows: the observations in use, in order.
    std::vector<std::size_t> observation;  // per row: its number in observation_names
    std::vector<double> weight;            // per row: p_i = sigma0^2 / sigma_i^2
    std::vector<double> misclosure;        // per row: l_i, observed minus computed at x0
    // Row i's coefficients: entries[row_start[i] .. row_start[i + 1]), each
    // unknown at most once per row.
    std::vector<std::size_t> row_start{0};
    std::vector<design_entry> entries;
    // Empty for a model whose observations determine every unknown.
    datum_definition datum;
    // Pairs of unknowns (j, k) whose cofactor Qxx_jk the adjustment gives
    // back (adjustment::cofactors): j == k, or two unknowns that one row in
    // use shares, so that N_jk lies on the pattern of the normal equations
    // (a plane network's x and y of a point, or the points of an observed
    // pair, for their error ellipses).
    std::vector<std::pair<std::size_t, std::size_t>> cofactor_pairs;

    void add_row(std::size_t number, std::span<const design_entry> coefficients, double p, double l)
    {
        observation.push_back(number);
        weight.push_back(p);
        misclosure.push_back(l);
        entries.insert(entries.end(), coefficients.begin(), coefficients.end());
        row_start.push_back(entries.size());
    }
    std::size_t rows() const noexcept { return observation.size(); }
};

}  // namespace engine
