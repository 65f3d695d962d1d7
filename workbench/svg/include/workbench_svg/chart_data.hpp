#pragma once
// What the tool's pictures show, as plain values: the SVG drawing draws
// these and knows nothing of tables, tests or networks.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace workbench_svg {

struct chart_point {
    double x = 0;
    double y = 0;
};

struct chart_curve {
    std::string label;
    // Runs of neighbouring points; a cell without a value breaks the line.
    std::vector<std::vector<chart_point>> segments;
};

struct curve_chart {
    std::string title;
    std::string x_label;
    std::string y_label;
    std::vector<chart_curve> curves;
};

struct chart_bar {
    std::string label;
    double value = 0;
    bool flagged = false;
};

struct bar_chart {
    std::string title;
    std::string y_label;
    std::vector<chart_bar> bars;
    double threshold = 0;  // drawn as a line across the bars
    std::string threshold_label;
};

// An error ellipse in the network's units: semi-axes a >= b and the
// azimuth of a (radians, clockwise from the y axis).
struct node_ellipse {
    double a = 0;
    double b = 0;
    double azimuth = 0;
};

// A point of a network drawing, in its own coordinates (y grows upwards).
struct network_node {
    std::string label;
    double x = 0;
    double y = 0;
    bool fixed = false;  // drawn as a triangle
    std::optional<node_ellipse> ellipse;
};

// A measured line between two nodes.
struct network_edge {
    std::size_t from = 0;  // in network_chart::nodes
    std::size_t to = 0;
    std::optional<double> ratio;  // tau / critical tau; none when not tested
    bool flagged = false;         // above the critical tau (or removed for it)
    bool controlled = true;       // false: no residual shows its error
};

struct network_chart {
    std::string title;
    std::string scale_label;  // what the colours of the lines mean
    std::string fixed_label;  // what a triangle stands for: a fixed height, a fixed point
    std::vector<network_node> nodes;
    std::vector<network_edge> edges;
    // The nodes' ellipses are drawn this many times their size (0: none),
    // with a scale bar of scale_bar (network units, before magnification)
    // labelled bar_label.
    double magnification = 0;
    double scale_bar = 0;
    std::string bar_label;
};

}  // namespace workbench_svg
