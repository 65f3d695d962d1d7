#pragma once
// The charts drawn on any paint device.

#include "workbench/chart_data.hpp"

#include <QPainter>
#include <QSize>

namespace workbench_plot::detail {

QSize bar_chart_size(const workbench::bar_chart& chart);
void paint_bar_chart(QPainter& painter, const QSize& size, const workbench::bar_chart& chart);

QSize curve_chart_size(const workbench::curve_chart& chart);
void paint_curve_chart(QPainter& painter, const QSize& size, const workbench::curve_chart& chart);

QSize network_chart_size(const workbench::network_chart& chart);
void paint_network_chart(QPainter& painter, const QSize& size, const workbench::network_chart& chart);

}  // namespace workbench_plot::detail
