/*
 * Builds chart descriptions from computed results. table_chart turns a critical table into one
 * curve of critical tau over n for each pair of level and r. test_chart turns a tau test result
 * into one bar per observation, drawn against the critical tau as a threshold. A level or r given
 * singly goes into the title, and several go into each curve's label. A curve is split into
 * separate segments wherever a cell has no course value.
 */
#include "workbench/course_charts.hpp"

#include "textio/number_text.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace workbench {

using textio::fixed;
using textio::shortest;
using textio::tr;
using textio::tr_format;
using workbench_svg::bar_chart;
using workbench_svg::chart_curve;
using workbench_svg::curve_chart;

namespace {

// The label of a curve names what varies between the curves.
std::string curve_label(const table_request& request, double alpha, std::int32_t r)
{
    const bool several_levels = request.alphas.size() > 1;
    const bool several_r = request.r_values.size() > 1;
    if (several_levels && several_r) {
        return tr_format("alpha = {}, r = {}", shortest(alpha), r);
    }
    if (several_levels) {
        return tr_format("alpha = {}", shortest(alpha));
    }
    // When only r varies, or when neither list varies, the label is r alone, so a table with one
    // level and one r still labels its single curve, for example "r = 3".
    return fmt::format("r = {}", r);
}

std::string table_title(const table_request& request)
{
    std::string title = tr("Critical tau against n");
    // For example, alphas {0.05} and r values {2, 3} give "Critical tau against n, alpha = 0.05",
    // while r goes into the curve labels.
    if (request.alphas.size() == 1) {
        title += tr_format(", alpha = {}", shortest(request.alphas.front()));
    }
    if (request.r_values.size() == 1) {
        title += fmt::format(", r = {}", request.r_values.front());
    }
    return title;
}

}  // namespace

curve_chart table_chart(const critical_table& table)
{
    const table_request& request = table.request();
    curve_chart chart{table_title(request), tr("n (number of observations)"), tr("critical tau"), {}};
    // The rows in increasing n, whatever order the list gave them.
    std::vector<std::size_t> rows(request.n_values.size());
    // Indices are sorted by their n and the cells are then read through them. For example,
    // n_values {20, 10, 15} give rows {1, 2, 0}, and equal n keep their list order because the
    // sort is stable.
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::size_t a, std::size_t b) { return request.n_values[a] < request.n_values[b]; });
    for (std::size_t a = 0; a < request.alphas.size(); ++a) {
        for (std::size_t j = 0; j < request.r_values.size(); ++j) {
            // The curve starts with one empty segment so that segments.back() is valid from the
            // first cell on.
            chart_curve curve{curve_label(request, request.alphas[a], request.r_values[j]), {{}}};
            for (const std::size_t i : rows) {
                const critical_cell& cell = table.cell(a, i, j);
                // A cell without a course value ends the current segment. A new one is opened only
                // if the current one has points, so runs of missing cells leave no empty segments
                // between the pieces. For example, values at n 10 and 15, none at 20 and one at 25
                // give the segments {10, 15} and {25}.
                if (cell.course) {
                    curve.segments.back().push_back({static_cast<double>(request.n_values[i]), cell.course->tau});
                } else if (!curve.segments.back().empty()) {
                    curve.segments.emplace_back();
                }
            }
            // The trailing segment is empty when the last cells had no value. A curve with no
            // values at all ends with no segments but is still added, so every level and r pair
            // keeps its curve.
            if (curve.segments.back().empty()) {
                curve.segments.pop_back();
            }
            chart.curves.push_back(std::move(curve));
        }
    }
    return chart;
}

bar_chart test_chart(const tau_test_result& result, int digits)
{
    bar_chart chart;
    chart.title = tr_format("Tau test: alpha {}, n {}, r {}", shortest(result.alpha), result.n_observations,
                            result.degrees_of_freedom);
    chart.y_label = "tau = |v| / sigma_v";
    chart.threshold = result.critical_tau;
    chart.threshold_label = tr_format("critical tau {}", fixed(result.critical_tau, digits));
    // The observations are copied and ordered by the line they came from, so the bars follow the
    // file whatever order the result holds them in.
    std::vector<tested_observation> in_file_order = result.observations;
    std::sort(in_file_order.begin(), in_file_order.end(),
              [](const tested_observation& a, const tested_observation& b) { return a.data.line < b.data.line; });
    for (const tested_observation& tested : in_file_order) {
        chart.bars.push_back({tested.data.name, tested.statistic, tested.exceeds});
    }
    return chart;
}

}  // namespace workbench
