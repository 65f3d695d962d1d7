#pragma once
// Axes, ticks and texts shared by the bar and curve charts.

#include "svg_writer.hpp"

#include <string>
#include <vector>

namespace workbench_svg::detail {

inline constexpr const char* ink = "#333333";
inline constexpr const char* grid_colour = "#dddddd";

struct axis_range {
    double low = 0;
    double high = 1;
};

// Round tick values (1, 2 or 5 times a power of ten apart), about five of
// them, covering range; range is widened to the outer ticks.
std::vector<double> nice_ticks(axis_range& range);

// Baselines of a line of text of the given size: centred on y, its glyphs'
// tops at y, or its descenders at y (the font's ascent and descent).
inline double centred_baseline(double y, double size)
{
    return y + 0.35 * size;
}
inline double top_baseline(double y, double size)
{
    return y + 0.9 * size;
}
inline double bottom_baseline(double y, double size)
{
    return y - 0.21 * size;
}

// The plot area with its two value ranges.
class chart_frame {
public:
    chart_frame(const box& area, axis_range x, axis_range y);

    const box& area() const noexcept { return area_; }
    double x_at(double x) const;
    double y_at(double y) const;
    point at(double x, double y) const { return {x_at(x), y_at(y)}; }

    // Grid lines, tick labels and the axis's label.
    void draw_y_axis(svg_document& svg, const std::vector<double>& ticks, const std::string& label) const;
    void draw_x_axis(svg_document& svg, const std::vector<double>& ticks, const std::string& label) const;
    void draw_border(svg_document& svg) const;

private:
    box area_;
    axis_range x_;
    axis_range y_;
};

// The title centred in the band above the plot area.
void draw_title(svg_document& svg, const box& band, const std::string& title);

}  // namespace workbench_svg::detail
