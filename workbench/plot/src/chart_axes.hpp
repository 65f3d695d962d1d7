#pragma once
// Axes, ticks and texts shared by the two charts.

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

namespace workbench_plot::detail {

struct axis_range {
    double low = 0;
    double high = 1;
};

// Round tick values (1, 2 or 5 times a power of ten apart), about five of
// them, covering range; range is widened to the outer ticks.
std::vector<double> nice_ticks(axis_range& range);

QFont chart_font(int pixel_size, bool bold = false);

QString qt_text(const std::string& utf8);

// The plot area with its two value ranges.
class chart_frame {
public:
    chart_frame(const QRectF& area, axis_range x, axis_range y);

    const QRectF& area() const noexcept { return area_; }
    double x_at(double x) const;
    double y_at(double y) const;
    QPointF at(double x, double y) const { return {x_at(x), y_at(y)}; }

    // Grid lines, tick labels and the axis's label.
    void draw_y_axis(QPainter& painter, const std::vector<double>& ticks, const QString& label) const;
    void draw_x_axis(QPainter& painter, const std::vector<double>& ticks, const QString& label) const;
    void draw_border(QPainter& painter) const;

private:
    QRectF area_;
    axis_range x_;
    axis_range y_;
};

// The title centred in the band above the plot area.
void draw_title(QPainter& painter, const QRectF& band, const std::string& title);

}  // namespace workbench_plot::detail
