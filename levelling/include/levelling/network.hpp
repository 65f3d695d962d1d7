#pragma once
// A levelling network as given: the measured height differences between
// points and the heights held fixed.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace levelling {

// One measured height difference, dh = H(to) - H(from).
struct height_difference {
    std::string name;
    std::string from;
    std::string to;
    double dh = 0;                     // metres
    double sigma = 0;                  // its a-priori standard deviation, metres, > 0
    std::size_t line = 0;              // where the file holds it; 0 when not read from a file
    std::optional<double> distance{};  // the length of the line, km, where the file gives it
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

// A point of the datum of a free network: the adjusted heights keep the
// least sum of the squares of the datum points' corrections from their
// approximate heights.
struct datum_point {
    std::string point;
    std::optional<double> height{};  // its approximate height, metres, where given
    std::string source;              // where it was given, for messages
};

// The datum of the points that no fixed height reaches.
struct free_datum {
    bool all = false;  // every point of a group without a fixed height is a datum point
    std::vector<datum_point> points;
};

struct network {
    std::vector<height_difference> observations;
    std::vector<fixed_height> fixed;
    std::optional<free_datum> datum;  // none: every point must reach a fixed height
};

}  // namespace levelling
