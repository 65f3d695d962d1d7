// The tau test's picture: a bar per observation in file order, the critical
// value as a dashed line across them, the bars above it in red.

#include "chart_axes.hpp"
#include "textio/translation.hpp"
#include "workbench_svg/charts.hpp"

#include <algorithm>
#include <cmath>

namespace workbench_svg {

namespace {

using detail::anchor;
using detail::box;
using detail::svg_document;

constexpr int chart_height = 600;
constexpr int min_width = 800;
constexpr int max_width = 4000;
constexpr int slot_width = 28;  // per bar, while the picture may still grow
constexpr double left_margin = 100;
constexpr double right_margin = 40;
constexpr double top_margin = 90;
constexpr double bottom_margin = 130;  // room for names written aslant
constexpr double name_size = 12;
constexpr double name_line_height = name_size * 1.15;

int chart_width(const workbench::bar_chart& chart)
{
    const auto bars = static_cast<int>(std::min<std::size_t>(chart.bars.size(), max_width));
    const int wanted = static_cast<int>(left_margin + right_margin) + slot_width * bars;
    return std::clamp(wanted, min_width, max_width);
}

// The top of the value axis: the largest finite bar or the threshold, with
// some air above.
double top_value(const workbench::bar_chart& chart)
{
    double top = std::isfinite(chart.threshold) ? chart.threshold : 0.0;
    for (const workbench::chart_bar& bar : chart.bars) {
        if (std::isfinite(bar.value)) {
            top = std::max(top, bar.value);
        }
    }
    return top > 0.0 ? top * 1.1 : 1.0;
}

void draw_bars(svg_document& svg, const detail::chart_frame& frame, const workbench::bar_chart& chart, double top)
{
    const double slot = frame.area().width / static_cast<double>(chart.bars.size());
    const double width = std::max(1.0, slot * 0.7);
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const workbench::chart_bar& bar = chart.bars[i];
        // An overflowing statistic reaches the top of the picture; a
        // negative one (never a tau) stays at the axis.
        const double value = std::isfinite(bar.value) ? std::clamp(bar.value, 0.0, top) : top;
        const double left = frame.area().left + slot * static_cast<double>(i) + (slot - width) / 2;
        const double y = frame.y_at(value);
        svg.rect({left, y, width, frame.y_at(0.0) - y}, bar.flagged ? flagged_bar_colour : bar_colour);
    }
}

// The names under the bars: level when they fit, aslant otherwise, and only
// every k-th one when even that would overlap.
void draw_names(svg_document& svg, const detail::chart_frame& frame, const workbench::bar_chart& chart)
{
    const double slot = frame.area().width / static_cast<double>(chart.bars.size());
    double widest = 0;
    for (const workbench::chart_bar& bar : chart.bars) {
        widest = std::max(widest, detail::text_width(bar.label, name_size));
    }
    const bool level = widest + 4 <= slot;
    const auto every = static_cast<std::size_t>(std::max(1.0, std::ceil(name_line_height * 1.2 / slot)));
    const double y = frame.area().bottom() + 6;
    for (std::size_t i = 0; i < chart.bars.size(); i += level ? 1 : every) {
        const double centre = frame.area().left + slot * (static_cast<double>(i) + 0.5);
        if (level) {
            svg.text({centre, detail::top_baseline(y, name_size)}, chart.bars[i].label,
                     {name_size, false, anchor::middle});
        } else {
            // Ending under the bar, reading upwards to the right.
            svg.text({centre, y}, chart.bars[i].label, {name_size, false, anchor::end}, -45);
        }
    }
}

void draw_threshold(svg_document& svg, const detail::chart_frame& frame, const workbench::bar_chart& chart)
{
    constexpr double size = 13;
    const double y = frame.y_at(chart.threshold);
    svg.line({frame.area().left, y}, {frame.area().right(), y}, {flagged_bar_colour, 2, true});
    svg.text({frame.area().right() - 8, detail::bottom_baseline(y - 2, size)}, chart.threshold_label,
             {size, true, anchor::end, flagged_bar_colour});
}

// Round swatches, so that the bars stay the only rectangles in their colours.
void draw_legend(svg_document& svg, const box& band)
{
    constexpr double size = 13;
    const struct {
        const char* colour;
        const char* text;
    } entries[] = {{bar_colour, textio::tr("within the critical value")},
                   {flagged_bar_colour, textio::tr("gross error: above it")}};
    double x = band.left;
    for (const auto& entry : entries) {
        svg.circle({x + 6, band.centre_y()}, 6, entry.colour, std::nullopt);
        svg.text({x + 18, detail::centred_baseline(band.centre_y(), size)}, entry.text, {size});
        x += 240;
    }
}

}  // namespace

std::string bar_chart_svg(const workbench::bar_chart& chart)
{
    const int width = chart_width(chart);
    svg_document svg(width, chart_height, chart.title);
    svg.rect({0, 0, static_cast<double>(width), chart_height}, "#ffffff");
    const box area{left_margin, top_margin, width - left_margin - right_margin,
                   chart_height - top_margin - bottom_margin};
    detail::draw_title(svg, {0, 10, static_cast<double>(width), 36}, chart.title);
    draw_legend(svg, {left_margin, 50, area.width, 30});
    detail::axis_range values{0.0, top_value(chart)};
    const std::vector<double> ticks = detail::nice_ticks(values);
    const detail::chart_frame frame(area, {0.0, 1.0}, values);
    frame.draw_y_axis(svg, ticks, chart.y_label);
    if (!chart.bars.empty()) {
        draw_bars(svg, frame, chart, values.high);
        draw_names(svg, frame, chart);
    }
    if (std::isfinite(chart.threshold)) {
        draw_threshold(svg, frame, chart);
    }
    frame.draw_border(svg);
    return std::move(svg).finish();
}

}  // namespace workbench_svg
