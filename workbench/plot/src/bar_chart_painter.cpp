// The tau test's picture: a bar per observation in file order, the critical
// value as a dashed line across them, the bars above it in red.

#include "chart_axes.hpp"
#include "painters.hpp"
#include "workbench/translation.hpp"
#include "workbench_plot/pictures.hpp"

#include <QFontMetricsF>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace workbench_plot::detail {

namespace {

// The picture is always chart_height tall; only its width follows the number of bars, between
// min_width and max_width.
constexpr int chart_height = 600;
constexpr int min_width = 800;
constexpr int max_width = 4000;
constexpr int slot_width = 28;  // per bar, while the picture may still grow
constexpr double left_margin = 100;
constexpr double right_margin = 40;
constexpr double top_margin = 90;
constexpr double bottom_margin = 130;  // room for names written aslant

// The top of the value axis: the largest finite bar or the threshold, with
// some air above.
double top_value(const workbench::bar_chart& chart)
{
    // Starting from the threshold keeps the dashed line inside the axis even when every bar is
    // below it. Example: threshold 3.2 and largest bar 4.0 give 4.4; no positive value at all
    // gives 1.0, so the axis never has zero height.
    double top = std::isfinite(chart.threshold) ? chart.threshold : 0.0;
    for (const workbench::chart_bar& bar : chart.bars) {
        if (std::isfinite(bar.value)) {
            top = std::max(top, bar.value);
        }
    }
    return top > 0.0 ? top * 1.1 : 1.0;
}

void draw_bars(QPainter& painter, const chart_frame& frame, const workbench::bar_chart& chart, double top)
{
    // Each bar gets an equal slot of the area's width and fills 70% of it, at least one pixel,
    // centred: a 2860-pixel area with 100 bars gives slots of 28.6 and bars 20.02 wide, set 4.29
    // in. The count divides, so it must not be zero.
    const double slot = frame.area().width() / static_cast<double>(chart.bars.size());
    const double width = std::max(1.0, slot * 0.7);
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const workbench::chart_bar& bar = chart.bars[i];
        // An overflowing statistic reaches the top of the picture.
        const double value = std::isfinite(bar.value) ? std::min(bar.value, top) : top;
        const double left = frame.area().left() + slot * static_cast<double>(i) + (slot - width) / 2;
        painter.setBrush(QColor(bar.flagged ? flagged_bar_colour : bar_colour));
        painter.drawRect(QRectF(QPointF(left, frame.y_at(value)), QPointF(left + width, frame.y_at(0.0))));
    }
}

// The names under the bars: level when they fit, aslant otherwise, and only
// every k-th one when even that would overlap.
void draw_names(QPainter& painter, const chart_frame& frame, const workbench::bar_chart& chart)
{
    const QFont font = chart_font(12);
    const QFontMetricsF metrics(font);
    const double slot = frame.area().width() / static_cast<double>(chart.bars.size());
    double widest = 0;
    for (const workbench::chart_bar& bar : chart.bars) {
        widest = std::max(widest, metrics.horizontalAdvance(qt_text(bar.label)));
    }
    // Names lie level only when the widest plus 4 pixels fits a slot; otherwise all are slanted,
    // and every is the number of slots that 1.2 line heights span, e.g. a 15-pixel line over
    // 10-pixel slots gives ceil(1.8) = 2, so every second name is drawn.
    const bool level = widest + 4 <= slot;
    const auto every = static_cast<std::size_t>(std::max(1.0, std::ceil(metrics.height() * 1.2 / slot)));
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    for (std::size_t i = 0; i < chart.bars.size(); i += level ? 1 : every) {
        const QString name = qt_text(chart.bars[i].label);
        const double centre = frame.area().left() + slot * (static_cast<double>(i) + 0.5);
        const double y = frame.area().bottom() + 6;
        if (level) {
            painter.drawText(QRectF(centre - slot / 2, y, slot, 20), Qt::AlignHCenter | Qt::AlignTop, name);
            continue;
        }
        painter.save();
        // The rectangle ends at the rotation's origin and its text is right-aligned, so each
        // slanted name ends just under its bar's centre and runs down to the left, at most
        // bottom_margin long.
        painter.translate(centre, y);
        painter.rotate(-45);
        painter.drawText(QRectF(-bottom_margin, -metrics.height(), bottom_margin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, name);
        painter.restore();
    }
}

void draw_threshold(QPainter& painter, const chart_frame& frame, const workbench::bar_chart& chart)
{
    const double y = frame.y_at(chart.threshold);
    painter.setPen(QPen(QColor(flagged_bar_colour), 2, Qt::DashLine));
    painter.drawLine(QPointF(frame.area().left(), y), QPointF(frame.area().right(), y));
    painter.setFont(chart_font(13, true));
    // The label sits right-aligned in a band ending 2 pixels above the line, inset 8 pixels from
    // each side.
    painter.drawText(QRectF(frame.area().left() + 8, y - 22, frame.area().width() - 16, 20),
                     Qt::AlignRight | Qt::AlignBottom, qt_text(chart.threshold_label));
}

// Round swatches, so that the bars stay the only rectangles in their colours.
void draw_legend(QPainter& painter, const QRectF& band)
{
    painter.setFont(chart_font(13));
    const struct {
        const char* colour;
        const char* text;
    } entries[] = {{bar_colour, workbench::tr("within the critical value")},
                   {flagged_bar_colour, workbench::tr("gross error: above it")}};
    double x = band.left();
    for (const auto& entry : entries) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(entry.colour));
        painter.drawEllipse(QRectF(x, band.center().y() - 6, 12, 12));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRectF(x + 18, band.top(), 220, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(entry.text));
        // Each entry takes a fixed 240 pixels: the swatch and a gap, then 220 for the text.
        x += 240;
    }
}

}  // namespace

QSize bar_chart_size(const workbench::bar_chart& chart)
{
    // The count is capped before the int cast, so slot_width times it cannot overflow. Example: 10
    // bars want 140 + 280 = 420 and get min_width 800; 100 bars get 2940; 200 bars want 5740 and
    // get max_width 4000.
    const auto bars = static_cast<int>(std::min<std::size_t>(chart.bars.size(), max_width));
    const int wanted = static_cast<int>(left_margin + right_margin) + slot_width * bars;
    return {std::clamp(wanted, min_width, max_width), chart_height};
}

void paint_bar_chart(QPainter& painter, const QSize& size, const workbench::bar_chart& chart)
{
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    const QRectF area(left_margin, top_margin, size.width() - left_margin - right_margin,
                      size.height() - top_margin - bottom_margin);
    draw_title(painter, QRectF(0, 10, size.width(), 36), chart.title);
    draw_legend(painter, QRectF(left_margin, 50, area.width(), 30));
    // nice_ticks widens values to whole steps, so the frame is built after it and the bars are cut
    // at the widened top, not at top_value's.
    axis_range values{0.0, top_value(chart)};
    const std::vector<double> ticks = nice_ticks(values);
    const chart_frame frame(area, {0.0, 1.0}, values);
    frame.draw_y_axis(painter, ticks, qt_text(chart.y_label));
    // Without bars only the axis, threshold and border are drawn, which keeps draw_bars and
    // draw_names from dividing by a count of zero.
    if (!chart.bars.empty()) {
        draw_bars(painter, frame, chart, values.high);
        draw_names(painter, frame, chart);
    }
    if (std::isfinite(chart.threshold)) {
        draw_threshold(painter, frame, chart);
    }
    frame.draw_border(painter);
}

}  // namespace workbench_plot::detail
