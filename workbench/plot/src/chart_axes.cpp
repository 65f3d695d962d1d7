/*
 * Shared drawing helpers for the Qt chart painters: axis ranges rounded out to steps of 1, 2 or 5
 * times a power of ten, fonts sized in pixels, and chart_frame, which maps data values to pixels
 * inside a plot area and draws grid lines, tick labels, axis titles and the border. nice_ticks
 * rewrites the range it is given, so a frame built from that range afterwards has ticks on its
 * edges.
 */
#include "chart_axes.hpp"

#include <QFontMetricsF>
#include <QPen>

#include <cmath>

namespace workbench_plot::detail {

namespace {

constexpr double wanted_intervals = 5.0;
const QColor axis_colour(0x33, 0x33, 0x33);
const QColor grid_colour(0xdd, 0xdd, 0xdd);

// 1, 2 or 5 times a power of ten, the nearest at or above rough.
double nice_step(double rough)
{
    // Example: rough 0.88 gives power 0.1 and mantissa 8.8, so step 1; rough 1.3 gives step 2.
    // rough must be positive for log10, which nice_ticks ensures.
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
    // The 1e-9 keeps an exact power such as 0.1 from gaining a decimal through rounding; 0.2 gives
    // ceil(0.699) = 1.
    return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

}  // namespace

std::vector<double> nice_ticks(axis_range& range)
{
    // An empty range such as 3..3 becomes 2.5..3.5, so the step is positive and x_at and y_at
    // never divide by zero.
    if (!(range.high > range.low)) {
        range.low -= 0.5;
        range.high += 0.5;
    }
    const double step = nice_step((range.high - range.low) / wanted_intervals);
    // The range is rounded outward to whole steps; the 1e-9 lets a bound that is a multiple of the
    // step up to rounding keep its own tick, e.g. low 0.3 over step 0.1 is 2.9999999999999996 and
    // floors to 3, not 2. Example: 0..4.4 gives step 1, ticks 0 to 5, and the range becomes 0..5.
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

QFont chart_font(int pixel_size, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixel size rather than point size keeps text the same size in picture pixels whatever the
    // device's resolution.
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QString qt_text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

chart_frame::chart_frame(const QRectF& area, axis_range x, axis_range y) : area_(area), x_(x), y_(y) {}

double chart_frame::x_at(double x) const
{
    return area_.left() + (x - x_.low) / (x_.high - x_.low) * area_.width();
}

double chart_frame::y_at(double y) const
{
    // Pixel y grows downward, so the value is measured up from the area's bottom: y_.low lands on
    // the bottom edge, y_.high on the top.
    return area_.bottom() - (y - y_.low) / (y_.high - y_.low) * area_.height();
}

void chart_frame::draw_y_axis(QPainter& painter, const std::vector<double>& ticks, const QString& label) const
{
    // Label decimals come from the gap between the first two ticks; a single tick counts as step 1
    // and shows none.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    painter.setFont(chart_font(13));
    for (const double tick : ticks) {
        const double y = y_at(tick);
        painter.setPen(QPen(grid_colour, 1));
        painter.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
        painter.setPen(axis_colour);
        painter.drawText(QRectF(area_.left() - 66, y - 10, 60, 20), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(tick, 'f', decimals_of(step)));
    }
    painter.save();
    painter.translate(area_.left() - 78, area_.center().y());
    painter.rotate(-90);
    painter.setFont(chart_font(14));
    painter.drawText(QRectF(-area_.height() / 2, -20, area_.height(), 20), Qt::AlignCenter, label);
    painter.restore();
}

void chart_frame::draw_x_axis(QPainter& painter, const std::vector<double>& ticks, const QString& label) const
{
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    painter.setFont(chart_font(13));
    for (const double tick : ticks) {
        const double x = x_at(tick);
        painter.setPen(QPen(grid_colour, 1));
        painter.drawLine(QPointF(x, area_.top()), QPointF(x, area_.bottom()));
        painter.setPen(axis_colour);
        painter.drawText(QRectF(x - 40, area_.bottom() + 6, 80, 20), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(tick, 'f', decimals_of(step)));
    }
    painter.setFont(chart_font(14));
    painter.drawText(QRectF(area_.left(), area_.bottom() + 30, area_.width(), 22), Qt::AlignCenter, label);
}

void chart_frame::draw_border(QPainter& painter) const
{
    painter.setPen(QPen(axis_colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area_);
}

void draw_title(QPainter& painter, const QRectF& band, const std::string& title)
{
    painter.setPen(axis_colour);
    painter.setFont(chart_font(18, true));
    painter.drawText(band, Qt::AlignCenter, qt_text(title));
}

}  // namespace workbench_plot::detail
