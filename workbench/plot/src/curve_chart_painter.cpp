// The table's picture: critical tau against n, a coloured line per curve
// with a dot per value, and a legend beside the plot.

#include "chart_axes.hpp"
#include "painters.hpp"
#include "workbench/translation.hpp"

#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace workbench_plot::detail {

namespace {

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
constexpr std::array<QRgb, 12> palette{0x1b9e77, 0xd95f02, 0x7570b3, 0xe7298a, 0x66a61e, 0xe6ab02,
                                       0xa6761d, 0x666666, 0xe41a1c, 0x377eb8, 0x4daf4a, 0x984ea3};

QColor curve_colour(std::size_t index)
{
    return QColor(palette.at(index % palette.size()));
}

struct extent {
    axis_range x{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    axis_range y = x;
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

void draw_curve(QPainter& painter, const chart_frame& frame, const workbench::chart_curve& curve, QColor colour,
                bool dots)
{
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    for (const auto& segment : curve.segments) {
        QPainterPath path(frame.at(segment.front().x, segment.front().y));
        for (std::size_t i = 1; i < segment.size(); ++i) {
            path.lineTo(frame.at(segment[i].x, segment[i].y));
        }
        painter.drawPath(path);
        if (dots || segment.size() == 1) {
            painter.setBrush(colour);
            for (const workbench::chart_point& point : segment) {
                painter.drawEllipse(frame.at(point.x, point.y), 3.0, 3.0);
            }
            painter.setBrush(Qt::NoBrush);
        }
    }
}

void draw_legend(QPainter& painter, const QRectF& band, const workbench::curve_chart& chart)
{
    painter.setFont(chart_font(13));
    const double line_height = 20;
    const std::size_t shown = std::min(chart.curves.size(), legend_entries);
    for (std::size_t i = 0; i < shown; ++i) {
        const double y = band.top() + line_height * static_cast<double>(i);
        painter.setPen(QPen(curve_colour(i), 3));
        painter.drawLine(QPointF(band.left(), y + line_height / 2), QPointF(band.left() + 24, y + line_height / 2));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRectF(band.left() + 32, y, band.width() - 32, line_height), Qt::AlignLeft | Qt::AlignVCenter,
                         qt_text(chart.curves[i].label));
    }
    if (chart.curves.size() > shown) {
        painter.drawText(
            QRectF(band.left(), band.top() + line_height * static_cast<double>(shown), band.width(), line_height),
            Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromUtf8(workbench::tr("... and %1 more")).arg(chart.curves.size() - shown));
    }
}

}  // namespace

QSize curve_chart_size(const workbench::curve_chart& /*chart*/)
{
    return {chart_width, chart_height};
}

void paint_curve_chart(QPainter& painter, const QSize& size, const workbench::curve_chart& chart)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    const QRectF area(left_margin, top_margin, size.width() - left_margin - right_margin,
                      size.height() - top_margin - bottom_margin);
    draw_title(painter, QRectF(0, 10, size.width(), 36), chart.title);
    extent values = extent_of(chart);
    if (values.empty()) {
        values = {{1.0, 2.0}, {1.0, 2.0}};  // nothing to show: an empty frame
    }
    const std::vector<double> x_ticks = nice_ticks(values.x);
    const std::vector<double> y_ticks = nice_ticks(values.y);
    const chart_frame frame(area, values.x, values.y);
    frame.draw_y_axis(painter, y_ticks, qt_text(chart.y_label));
    frame.draw_x_axis(painter, x_ticks, qt_text(chart.x_label));
    std::size_t points = 0;
    for (const workbench::chart_curve& curve : chart.curves) {
        for (const auto& segment : curve.segments) {
            points = std::max(points, segment.size());
        }
    }
    for (std::size_t i = 0; i < chart.curves.size(); ++i) {
        draw_curve(painter, frame, chart.curves[i], curve_colour(i), points <= max_dotted_points);
    }
    frame.draw_border(painter);
    draw_legend(painter, QRectF(area.right() + 20, area.top(), right_margin - 30, area.height()), chart);
}

}  // namespace workbench_plot::detail
