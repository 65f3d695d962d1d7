// The table's picture: critical tau against n, a coloured line per curve
// with a dot per value, and a legend beside the plot.

#include "chart_axes.hpp"
#include "textio/translation.hpp"
#include "workbench_svg/charts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

namespace workbench_svg {

namespace {

using detail::box;
using detail::svg_document;

constexpr int chart_width = 1000;
constexpr int chart_height = 620;
constexpr double left_margin = 100;
constexpr double right_margin = 220;  // the legend
constexpr double top_margin = 60;
constexpr double bottom_margin = 70;
// Beyond this many curves the legend names the first ones and counts the rest.
constexpr std::size_t legend_entries = 24;
// Dots only while they do not crowd the line.
constexpr std::size_t max_dotted_points = 60;

// A palette told apart also in grey print (ColorBrewer's Dark2 and Set1).
constexpr std::array<const char*, 12> palette{"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e", "#e6ab02",
                                              "#a6761d", "#666666", "#e41a1c", "#377eb8", "#4daf4a", "#984ea3"};

const char* curve_colour(std::size_t index)
{
    return palette.at(index % palette.size());
}

struct extent {
    detail::axis_range x{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    detail::axis_range y = x;
    bool empty() const { return x.low > x.high; }
};

extent extent_of(const workbench::curve_chart& chart)
{
    extent found;
    for (const workbench::chart_curve& curve : chart.curves) {
        for (const auto& segment : curve.segments) {
            for (const workbench::chart_point& point : segment) {
                found.x = {std::min(found.x.low, point.x), std::max(found.x.high, point.x)};
                found.y = {std::min(found.y.low, point.y), std::max(found.y.high, point.y)};
            }
        }
    }
    return found;
}

void draw_curve(svg_document& svg, const detail::chart_frame& frame, const workbench::chart_curve& curve,
                const char* colour, bool dots)
{
    for (const auto& segment : curve.segments) {
        std::vector<detail::point> points;
        points.reserve(segment.size());
        for (const workbench::chart_point& point : segment) {
            points.push_back(frame.at(point.x, point.y));
        }
        if (points.size() > 1) {
            svg.polyline(points, {colour, 2});
        }
        if (dots || points.size() == 1) {
            for (const detail::point& at : points) {
                svg.circle(at, 3, colour, std::nullopt);
            }
        }
    }
}

void draw_legend(svg_document& svg, const box& band, const workbench::curve_chart& chart)
{
    constexpr double size = 13;
    const double line_height = 20;
    const std::size_t shown = std::min(chart.curves.size(), legend_entries);
    for (std::size_t i = 0; i < shown; ++i) {
        const double middle = band.top + line_height * (static_cast<double>(i) + 0.5);
        svg.line({band.left, middle}, {band.left + 24, middle}, {curve_colour(i), 3});
        svg.text({band.left + 32, detail::centred_baseline(middle, size)}, chart.curves[i].label, {size});
    }
    if (chart.curves.size() > shown) {
        const double middle = band.top + line_height * (static_cast<double>(shown) + 0.5);
        svg.text({band.left, detail::centred_baseline(middle, size)},
                 textio::tr_format("... and {} more", chart.curves.size() - shown), {size});
    }
}

}  // namespace

std::string curve_chart_svg(const workbench::curve_chart& chart)
{
    svg_document svg(chart_width, chart_height, chart.title);
    svg.rect({0, 0, chart_width, chart_height}, "#ffffff");
    const box area{left_margin, top_margin, chart_width - left_margin - right_margin,
                   chart_height - top_margin - bottom_margin};
    detail::draw_title(svg, {0, 10, chart_width, 36}, chart.title);
    extent values = extent_of(chart);
    if (values.empty()) {
        values = {{1.0, 2.0}, {1.0, 2.0}};  // nothing to show: an empty frame
    }
    const std::vector<double> x_ticks = detail::nice_ticks(values.x);
    const std::vector<double> y_ticks = detail::nice_ticks(values.y);
    const detail::chart_frame frame(area, values.x, values.y);
    frame.draw_y_axis(svg, y_ticks, chart.y_label);
    frame.draw_x_axis(svg, x_ticks, chart.x_label);
    std::size_t points = 0;
    for (const workbench::chart_curve& curve : chart.curves) {
        for (const auto& segment : curve.segments) {
            points = std::max(points, segment.size());
        }
    }
    for (std::size_t i = 0; i < chart.curves.size(); ++i) {
        draw_curve(svg, frame, chart.curves[i], curve_colour(i), points <= max_dotted_points);
    }
    frame.draw_border(svg);
    draw_legend(svg, {area.right() + 20, area.top, right_margin - 30, area.height}, chart);
    return std::move(svg).finish();
}

}  // namespace workbench_svg
