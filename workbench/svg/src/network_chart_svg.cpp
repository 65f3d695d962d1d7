// The drawing of a levelling network: every line between its two points,
// coloured by its tau over the critical tau, the flagged ones thick and red,
// the uncontrolled ones dashed, the fixed points as triangles; a plane
// network's error ellipses magnified, with a scale bar.

#include "chart_axes.hpp"
#include "textio/translation.hpp"
#include "workbench_svg/charts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace workbench_svg {

std::string tau_scale_colour(double ratio)
{
    // Green through yellow to orange, clear of the flag's red.
    constexpr std::array<std::array<double, 3>, 3> stops{{{0x1a, 0x98, 0x50}, {0xfe, 0xe0, 0x8b}, {0xf4, 0x6d, 0x43}}};
    const double at = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 0.0, 1.0) * 2.0;
    const std::size_t low = at >= 1.0 ? 1 : 0;
    const double part = at - static_cast<double>(low);
    std::array<long, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        channels[i] = std::lround(stops[low][i] + (stops[low + 1][i] - stops[low][i]) * part);
    }
    return fmt::format("#{:02x}{:02x}{:02x}", channels[0], channels[1], channels[2]);
}

namespace {

using detail::anchor;
using detail::box;
using detail::pen;
using detail::point;
using detail::svg_document;

constexpr int picture_width = 1000;
constexpr double side_margin = 70;
constexpr double top_margin = 120;  // the title and the legend
constexpr double bottom_margin = 30;
constexpr double inner_margin = 20;  // between the outermost points and the margins
constexpr double line_width = 3;
constexpr double flagged_width = 6;

// The smallest rectangle around the nodes, and their coordinates within it
// as fractions of its longer side, so that tiny and huge coordinates alike
// come out between 0 and 1.
class extent {
public:
    explicit extent(const std::vector<workbench_svg::network_node>& nodes)
    {
        for (const workbench_svg::network_node& node : nodes) {
            low_x_ = std::min(low_x_, node.x);
            high_x_ = std::max(high_x_, node.x);
            low_y_ = std::min(low_y_, node.y);
            high_y_ = std::max(high_y_, node.y);
        }
        if (nodes.empty()) {
            low_x_ = high_x_ = low_y_ = high_y_ = 0;
        }
        // Halved where the differences overflow (coordinates near the
        // largest double).
        if (!std::isfinite(high_x_ - low_x_) || !std::isfinite(high_y_ - low_y_)) {
            halve_ = 0.5;
        }
        const double span = std::max(high_x_ * halve_ - low_x_ * halve_, high_y_ * halve_ - low_y_ * halve_);
        span_ = span > 0 ? span : 1.0;
    }

    // All points in one place, or on one line, still get a finite scale.
    double width() const { return std::max(fraction_x(high_x_), 1e-3); }
    double height() const { return std::max(fraction_y(high_y_), 1e-3); }
    double fraction_x(double x) const { return (x * halve_ - low_x_ * halve_) / span_; }
    double fraction_y(double y) const { return (y * halve_ - low_y_ * halve_) / span_; }
    double fraction(double length) const { return length * halve_ / span_; }

private:
    double low_x_ = HUGE_VAL;
    double high_x_ = -HUGE_VAL;
    double low_y_ = HUGE_VAL;
    double high_y_ = -HUGE_VAL;
    double halve_ = 1.0;
    double span_ = 1.0;
};

// The nodes' coordinates onto the plot area, one scale for both axes, y up.
class network_frame {
public:
    network_frame(const box& area, const std::vector<workbench_svg::network_node>& nodes)
        : area_(area), extent_(nodes), scale_(std::min(area.width / extent_.width(), area.height / extent_.height()))
    {}

    point at(const workbench_svg::network_node& node) const
    {
        return {area_.centre_x() + (extent_.fraction_x(node.x) - extent_.width() / 2) * scale_,
                area_.centre_y() - (extent_.fraction_y(node.y) - extent_.height() / 2) * scale_};
    }
    // A length of the network's units in pixels.
    double pixels(double length) const { return extent_.fraction(length) * scale_; }

private:
    box area_;
    extent extent_;
    double scale_ = 1;
};

int picture_height(const workbench_svg::network_chart& chart)
{
    // As tall as the network's shape asks, within reason.
    const double drawing_width = picture_width - 2 * (side_margin + inner_margin);
    const extent nodes(chart.nodes);
    const double drawing_height =
        std::clamp(drawing_width * nodes.height() / nodes.width(), drawing_width * 0.4, drawing_width);
    return static_cast<int>(std::lround(drawing_height + top_margin + bottom_margin + 2 * inner_margin));
}

pen edge_pen(const workbench_svg::network_edge& edge)
{
    if (edge.flagged) {
        return {flagged_bar_colour, flagged_width, false, true};
    }
    if (!edge.controlled) {
        return {untested_line_colour, line_width, true, false};
    }
    if (!edge.ratio) {
        return {untested_line_colour, line_width, false, true};
    }
    return {tau_scale_colour(*edge.ratio), line_width, false, true};
}

void draw_point(svg_document& svg, point at, bool fixed)
{
    const pen outline{detail::ink, 1.5};
    if (fixed) {
        constexpr double size = 9;
        svg.polygon(
            {{at.x, at.y - size}, {at.x + size * 0.87, at.y + size * 0.5}, {at.x - size * 0.87, at.y + size * 0.5}},
            detail::ink, outline);
    } else {
        svg.circle(at, 5, "#ffffff", outline);
    }
}

// The legend's swatches are rectangles and a triangle, so that the network's
// lines stay the only lines of the picture.
void draw_legend(svg_document& svg, const box& band, const workbench_svg::network_chart& chart)
{
    constexpr double size = 13;
    const double middle = band.centre_y();
    const double baseline = detail::centred_baseline(middle, size);
    constexpr int cells = 10;
    double x = band.left;
    for (int i = 0; i < cells; ++i) {
        svg.rect({x + i * 12, middle - 6, 12, 12}, tau_scale_colour((i + 0.5) / cells));
    }
    svg.text({x, detail::top_baseline(middle + 7, size)}, "0", {size});
    svg.text({x + 120, detail::top_baseline(middle + 7, size)}, "1", {size, false, anchor::end});
    svg.text({x + 128, baseline}, chart.scale_label, {size});
    x += 390;
    // Each label gets the room it needs in either language, at least the
    // room the English one takes in Liberation Sans.
    const std::string flagged = textio::tr("flagged or removed");
    svg.rect({x, middle - 4, 28, 8}, flagged_bar_colour);
    svg.text({x + 34, baseline}, flagged, {size});
    x += std::max(170.0, 54 + detail::text_width(flagged, size));
    const std::string uncontrolled = textio::tr("uncontrolled");
    svg.outline({x, middle - 4, 28, 8}, {untested_line_colour, 2, true});
    svg.text({x + 34, baseline}, uncontrolled, {size});
    x += std::max(160.0, 54 + detail::text_width(uncontrolled, size));
    draw_point(svg, {x + 9, middle + 2}, true);
    svg.text({x + 24, baseline}, chart.fixed_label, {size});
}

// Each node's ellipse, magnified, around it: x = a sin(t) ..., drawn as a
// closed line of 72 points.
void draw_ellipses(svg_document& svg, const workbench_svg::network_chart& chart, const network_frame& frame)
{
    constexpr int steps = 72;
    for (const workbench_svg::network_node& node : chart.nodes) {
        if (!node.ellipse) {
            continue;
        }
        const point centre = frame.at(node);
        const double a = frame.pixels(node.ellipse->a * chart.magnification);
        const double b = frame.pixels(node.ellipse->b * chart.magnification);
        const double s = std::sin(node.ellipse->azimuth);
        const double c = std::cos(node.ellipse->azimuth);
        std::vector<point> outline;
        for (int k = 0; k <= steps; ++k) {
            const double t = 2.0 * M_PI * k / steps;
            // Along a (s, c) and across it (c, -s), y up in the network.
            const double along = a * std::cos(t);
            const double across = b * std::sin(t);
            outline.push_back({centre.x + along * s + across * c, centre.y - (along * c - across * s)});
        }
        svg.polyline(outline, {detail::ink, 1.5});
    }
}

}  // namespace

std::string network_chart_svg(const workbench_svg::network_chart& chart)
{
    const int height = picture_height(chart);
    svg_document svg(picture_width, height, chart.title);
    svg.rect({0, 0, picture_width, static_cast<double>(height)}, "#ffffff");
    detail::draw_title(svg, {0, 10, picture_width, 36}, chart.title);
    draw_legend(svg, {side_margin, 56, picture_width - 2 * side_margin, 30}, chart);
    const box area{side_margin + inner_margin, top_margin + inner_margin,
                   picture_width - 2 * (side_margin + inner_margin),
                   height - top_margin - bottom_margin - 2 * inner_margin};
    const network_frame frame(area, chart.nodes);
    // The flagged lines last, on top of the others.
    for (const bool flagged : {false, true}) {
        for (const workbench_svg::network_edge& edge : chart.edges) {
            if (edge.flagged == flagged) {
                svg.line(frame.at(chart.nodes.at(edge.from)), frame.at(chart.nodes.at(edge.to)), edge_pen(edge));
            }
        }
    }
    if (chart.magnification > 0) {
        draw_ellipses(svg, chart, frame);
        const double bar = frame.pixels(chart.scale_bar * chart.magnification);
        const double y = height - bottom_margin / 2;
        svg.line({side_margin, y}, {side_margin + bar, y}, {detail::ink, 2});
        svg.text({side_margin + bar + 8, detail::centred_baseline(y, 13)}, chart.bar_label, {13});
    }
    constexpr double name_size = 14;
    for (const workbench_svg::network_node& node : chart.nodes) {
        const point at = frame.at(node);
        draw_point(svg, at, node.fixed);
        svg.text({at.x + 8, detail::bottom_baseline(at.y - 6, name_size)}, node.label, {name_size, true});
    }
    return std::move(svg).finish();
}

}  // namespace workbench_svg
