#pragma once
// The tool's three pictures as complete SVG documents, written without any
// toolkit: the same bytes on every platform, for the desktop tool and the
// browser alike.

#include "workbench_svg/chart_data.hpp"

#include <string>

namespace workbench_svg {

// The fills of the bars: plain, and exceeding the critical value.  The bars
// are the only rectangles of the picture drawn in these colours.
inline constexpr const char* bar_colour = "#4682b4";
inline constexpr const char* flagged_bar_colour = "#c0392b";

// The lines of a network drawing: flagged ones in flagged_bar_colour,
// untested and uncontrolled ones (dashed) in untested_line_colour, the
// others in tau_scale_colour of their tau over the critical tau, from green
// at 0 to orange at 1 and above ("#rrggbb").
inline constexpr const char* untested_line_colour = "#7f8c8d";
std::string tau_scale_colour(double ratio);

// The charts' font, as the CSS list of the root's font-family: Liberation
// Sans or the fonts of the same widths that browsers have.  A renderer that
// takes the list for one name has to be told its members.
inline constexpr const char* font_family = "Liberation Sans, Arial, Helvetica, sans-serif";

// Each an SVG 1.1 document in UTF-8 whose width and height attributes are
// the picture's size in pixels.  Every name is escaped, text that is not
// UTF-8 is shown with replacement characters, and coordinates have two
// decimals, so any chart gives well-formed XML.
std::string bar_chart_svg(const workbench_svg::bar_chart& chart);
std::string curve_chart_svg(const workbench_svg::curve_chart& chart);
std::string network_chart_svg(const workbench_svg::network_chart& chart);

}  // namespace workbench_svg
