#pragma once
// The charts of the course's tables and of the tau test of a residual file,
// as the plain chart values the SVG drawing takes.

#include "workbench/critical_table.hpp"
#include "workbench/tau_test.hpp"
#include "workbench_svg/chart_data.hpp"

namespace workbench {

// Critical tau against n: one curve per level and r, its points in
// increasing n.
workbench_svg::curve_chart table_chart(const critical_table& table);

// One bar per observation in file order, flagged where it exceeds the
// critical value, which is the threshold line (labelled with digits decimals).
workbench_svg::bar_chart test_chart(const tau_test_result& result, int digits);

}  // namespace workbench
