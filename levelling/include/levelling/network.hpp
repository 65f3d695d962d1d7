#pragma once
// A levelling network as given: the measured height differences between
// points and the heights held fixed.

#include <cstddef>
#include <string>
#include <vector>

namespace levelling {

// One measured height difference, dh = H(to) - H(from).
struct height_difference {
    std::string name;
    std::string from;
    std::string to;
    double dh = 0;         // metres
    double sigma = 0;      // its a-priori standard deviation, metres, > 0
    std::size_t line = 0;  // where the file holds it; 0 when not read from a file
};

// A point whose height the adjustment holds.
struct fixed_height {
    std::string point;
    double height = 0;   // metres
    std::string source;  // where it was given, for messages: "line 3" or "A=12.5"
};

// Where a point lies, for a drawing of the network.
struct point_position {
    std::string point;
    double x = 0;
    double y = 0;
    std::size_t line = 0;
};

struct network {
    std::vector<height_difference> observations;
    std::vector<fixed_height> fixed;
};

}  // namespace levelling
