// Ticks at round values, their grid lines and labels, and the charts' titles.

#include "chart_axes.hpp"

#include <fmt/format.h>

#include <cmath>

namespace workbench_svg::detail {

namespace {

constexpr double wanted_intervals = 5.0;
constexpr double tick_size = 13;
constexpr double label_size = 14;

// 1, 2 or 5 times a power of ten, the nearest at or above rough.
double nice_step(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double mantissa = rough / power;
    if (mantissa <= 1.0) {
        return power;
    }
    if (mantissa <= 2.0) {
        return 2.0 * power;
    }
    if (mantissa <= 5.0) {
        return 5.0 * power;
    }
    return 10.0 * power;
}

// Decimals that show the step: none for whole steps, 1 for 0.5, 2 for 0.05.
int decimals_of(double step)
{
    return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

std::string tick_text(double tick, double step)
{
    std::string text = fmt::format("{:.{}f}", tick, decimals_of(step));
    // A tick a rounding error below zero is zero.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

std::vector<double> nice_ticks(axis_range& range)
{
    if (!(range.high > range.low)) {
        range.low -= 0.5;
        range.high += 0.5;
    }
    const double step = nice_step((range.high - range.low) / wanted_intervals);
    const double first = std::floor(range.low / step + 1e-9);
    const double last = std::ceil(range.high / step - 1e-9);
    range.low = first * step;
    range.high = last * step;
    std::vector<double> ticks;
    for (double i = first; i <= last; i += 1.0) {
        ticks.push_back(i * step);
    }
    return ticks;
}

chart_frame::chart_frame(const box& area, axis_range x, axis_range y) : area_(area), x_(x), y_(y) {}

double chart_frame::x_at(double x) const
{
    return area_.left + (x - x_.low) / (x_.high - x_.low) * area_.width;
}

double chart_frame::y_at(double y) const
{
    return area_.bottom() - (y - y_.low) / (y_.high - y_.low) * area_.height;
}

void chart_frame::draw_y_axis(svg_document& svg, const std::vector<double>& ticks, const std::string& label) const
{
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    for (const double tick : ticks) {
        const double y = y_at(tick);
        svg.line({area_.left, y}, {area_.right(), y}, {grid_colour});
        svg.text({area_.left - 6, centred_baseline(y, tick_size)}, tick_text(tick, step),
                 {tick_size, false, anchor::end});
    }
    // Upright, reading upwards, left of the tick labels.
    svg.text({area_.left - 78 + centred_baseline(-10, label_size), area_.centre_y()}, label,
             {label_size, false, anchor::middle}, -90);
}

void chart_frame::draw_x_axis(svg_document& svg, const std::vector<double>& ticks, const std::string& label) const
{
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    for (const double tick : ticks) {
        const double x = x_at(tick);
        svg.line({x, area_.top}, {x, area_.bottom()}, {grid_colour});
        svg.text({x, top_baseline(area_.bottom() + 6, tick_size)}, tick_text(tick, step),
                 {tick_size, false, anchor::middle});
    }
    svg.text({area_.centre_x(), centred_baseline(area_.bottom() + 41, label_size)}, label,
             {label_size, false, anchor::middle});
}

void chart_frame::draw_border(svg_document& svg) const
{
    svg.outline(area_, {ink});
}

void draw_title(svg_document& svg, const box& band, const std::string& title)
{
    constexpr double size = 18;
    svg.text({band.centre_x(), centred_baseline(band.centre_y(), size)}, title, {size, true, anchor::middle});
}

}  // namespace workbench_svg::detail
