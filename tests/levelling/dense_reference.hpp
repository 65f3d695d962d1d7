#pragma once
// The adjustment of a small levelling network the textbook way, with dense
// matrices: A, P, N = A^T P A, Qxx = N^-1, Qvv = P^-1 - A Qxx A^T.  The
// oracle of the sparse adjustment in the tests.

#include "levelling/network.hpp"

#include <map>
#include <string>
#include <vector>

namespace levelling_test {

struct dense_adjustment {
    std::map<std::string, double> height;  // every point, fixed ones as given
    std::map<std::string, double> qxx;     // Qxx_jj of the free points
    std::vector<double> v;                 // per observation
    std::vector<double> qvv;
    std::vector<double> redundancy;
    double vtpv = 0;
    int unknowns = 0;
};

dense_adjustment adjust_densely(const levelling::network& net, double sigma0 = 1.0);

// Two loops A-B-C and B-C-D with A fixed at 100 m, each line 1 mm: the
// network the adjustment test works out by hand.
levelling::network two_loops();

}  // namespace levelling_test
