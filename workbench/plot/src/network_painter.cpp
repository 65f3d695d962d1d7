// The drawing of a levelling network: every line between its two points,
// coloured by its tau over the critical tau, the flagged ones thick and red,
// the uncontrolled ones dashed, the fixed points as triangles.

#include "chart_axes.hpp"
#include "painters.hpp"
#include "workbench_plot/pictures.hpp"

#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace workbench_plot {

std::string tau_scale_colour(double ratio)
{
    // Green through yellow to orange, clear of the flag's red.
    constexpr std::array<std::array<double, 3>, 3> stops{{{0x1a, 0x98, 0x50}, {0xfe, 0xe0, 0x8b}, {0xf4, 0x6d, 0x43}}};
    const double at = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 0.0, 1.0) * 2.0;
    const std::size_t low = at >= 1.0 ? 1 : 0;
    const double part = at - static_cast<double>(low);
    const QColor colour(static_cast<int>(std::lround(stops[low][0] + (stops[low + 1][0] - stops[low][0]) * part)),
                        static_cast<int>(std::lround(stops[low][1] + (stops[low + 1][1] - stops[low][1]) * part)),
                        static_cast<int>(std::lround(stops[low][2] + (stops[low + 1][2] - stops[low][2]) * part)));
    return colour.name().toStdString();
}

}  // namespace workbench_plot

namespace workbench_plot::detail {

namespace {

constexpr int picture_width = 1000;
constexpr double side_margin = 70;
constexpr double top_margin = 120;  // the title and the legend
constexpr double bottom_margin = 30;
constexpr double inner_margin = 20;  // between the outermost points and the margins
constexpr double line_width = 3;
constexpr double flagged_width = 6;
const QColor ink(0x33, 0x33, 0x33);

// The smallest rectangle around the nodes, and their coordinates within it
// as fractions of its longer side, so that tiny and huge coordinates alike
// come out between 0 and 1.
class extent {
public:
    explicit extent(const std::vector<workbench::network_node>& nodes)
    {
        for (const workbench::network_node& node : nodes) {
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
    network_frame(const QRectF& area, const std::vector<workbench::network_node>& nodes)
        : area_(area), extent_(nodes),
          scale_(std::min(area.width() / extent_.width(), area.height() / extent_.height()))
    {}

    QPointF at(const workbench::network_node& node) const
    {
        return {area_.center().x() + (extent_.fraction_x(node.x) - extent_.width() / 2) * scale_,
                area_.center().y() - (extent_.fraction_y(node.y) - extent_.height() / 2) * scale_};
    }

private:
    QRectF area_;
    extent extent_;
    double scale_ = 1;
};

QPen edge_pen(const workbench::network_edge& edge)
{
    if (edge.flagged) {
        return {QColor(flagged_bar_colour), flagged_width, Qt::SolidLine, Qt::RoundCap};
    }
    if (!edge.controlled) {
        return {QColor(untested_line_colour), line_width, Qt::DashLine, Qt::FlatCap};
    }
    if (!edge.ratio) {
        return {QColor(untested_line_colour), line_width, Qt::SolidLine, Qt::RoundCap};
    }
    return {QColor(QString::fromStdString(tau_scale_colour(*edge.ratio))), line_width, Qt::SolidLine, Qt::RoundCap};
}

QPolygonF triangle(const QPointF& centre, double size)
{
    return QPolygonF({centre + QPointF(0, -size), centre + QPointF(size * 0.87, size * 0.5),
                      centre + QPointF(-size * 0.87, size * 0.5)});
}

void draw_point(QPainter& painter, const QPointF& at, bool fixed)
{
    painter.setPen(QPen(ink, 1.5));
    if (fixed) {
        painter.setBrush(ink);
        painter.drawPolygon(triangle(at, 9));
    } else {
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 5, 5);
    }
}

// The legend's swatches are rectangles and a triangle, so that the network's
// lines stay the only lines of the picture.
void draw_legend(QPainter& painter, const QRectF& band, const std::string& scale_label)
{
    painter.setFont(chart_font(13));
    const double middle = band.center().y();
    constexpr int cells = 10;
    double x = band.left();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < cells; ++i) {
        painter.setBrush(QColor(QString::fromStdString(tau_scale_colour((i + 0.5) / cells))));
        painter.drawRect(QRectF(x + i * 12, middle - 6, 12, 12));
    }
    painter.setPen(ink);
    painter.drawText(QRectF(x, middle + 7, 130, 18), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0"));
    painter.drawText(QRectF(x, middle + 7, 120, 18), Qt::AlignRight | Qt::AlignTop, QStringLiteral("1"));
    painter.drawText(QRectF(x + 128, band.top(), 250, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     qt_text(scale_label));
    x += 390;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(flagged_bar_colour));
    painter.drawRect(QRectF(x, middle - 4, 28, 8));
    painter.setPen(ink);
    painter.drawText(QRectF(x + 34, band.top(), 140, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("flagged or removed"));
    x += 140;
    painter.setPen(QPen(QColor(untested_line_colour), 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x, middle - 4, 28, 8));
    painter.setPen(ink);
    painter.drawText(QRectF(x + 34, band.top(), 140, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("uncontrolled"));
    x += 160;
    draw_point(painter, QPointF(x + 9, middle + 2), true);
    painter.setPen(ink);
    painter.drawText(QRectF(x + 24, band.top(), 120, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("fixed height"));
}

}  // namespace

QSize network_chart_size(const workbench::network_chart& chart)
{
    // As tall as the network's shape asks, within reason.
    const double drawing_width = picture_width - 2 * (side_margin + inner_margin);
    const extent nodes(chart.nodes);
    const double drawing_height =
        std::clamp(drawing_width * nodes.height() / nodes.width(), drawing_width * 0.4, drawing_width);
    return {picture_width,
            static_cast<int>(std::lround(drawing_height + top_margin + bottom_margin + 2 * inner_margin))};
}

void paint_network_chart(QPainter& painter, const QSize& size, const workbench::network_chart& chart)
{
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    draw_title(painter, QRectF(0, 10, size.width(), 36), chart.title);
    draw_legend(painter, QRectF(side_margin, 56, size.width() - 2 * side_margin, 30), chart.scale_label);
    const QRectF area =
        QRectF(side_margin, top_margin, size.width() - 2 * side_margin, size.height() - top_margin - bottom_margin)
            .adjusted(inner_margin, inner_margin, -inner_margin, -inner_margin);
    const network_frame frame(area, chart.nodes);
    painter.setBrush(Qt::NoBrush);
    // The flagged lines last, on top of the others.
    for (const bool flagged : {false, true}) {
        for (const workbench::network_edge& edge : chart.edges) {
            if (edge.flagged == flagged) {
                painter.setPen(edge_pen(edge));
                painter.drawLine(frame.at(chart.nodes.at(edge.from)), frame.at(chart.nodes.at(edge.to)));
            }
        }
    }
    painter.setFont(chart_font(14, true));
    for (const workbench::network_node& node : chart.nodes) {
        const QPointF at = frame.at(node);
        draw_point(painter, at, node.fixed);
        painter.setPen(ink);
        painter.drawText(QRectF(at.x() + 8, at.y() - 26, 160, 20), Qt::AlignLeft | Qt::AlignBottom,
                         qt_text(node.label));
    }
}

}  // namespace workbench_plot::detail
