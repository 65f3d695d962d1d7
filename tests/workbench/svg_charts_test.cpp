// The bar and curve charts' SVG text read back: bars in file order with the
// flag's fill and heights in proportion to their values, the critical line
// and the tick labels level with the values they stand for, curves and their
// dots, and numbers written with two decimals whatever the values.

#include "support/svg_elements.hpp"
#include "workbench_svg/charts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tool_support::read_svg_elements;
using tool_support::svg_document_read;
using tool_support::svg_element;

std::vector<svg_element> bars_of(const svg_document_read& svg)
{
    std::vector<svg_element> bars;
    for (const svg_element& rect : svg.named("rect")) {
        if (rect.at("fill") == workbench_svg::bar_colour || rect.at("fill") == workbench_svg::flagged_bar_colour) {
            bars.push_back(rect);
        }
    }
    return bars;
}

// The text element that reads text, if any.
std::optional<svg_element> text_reading(const svg_document_read& svg, const std::string& text)
{
    for (const svg_element& element : svg.named("text")) {
        if (element.text == text) {
            return element;
        }
    }
    return std::nullopt;
}

TEST(svg_bar_chart, bars_follow_the_file_and_the_critical_line_and_ticks_sit_at_their_values)
{
    const workbench_svg::bar_chart chart{"Tau test",
                                         "tau",
                                         {{"P1-P2", 1.0, false}, {"P2-P3", 3.0, true}, {"P3-P1", 0.5, false}},
                                         2.0,
                                         "critical tau 2.00"};
    const svg_document_read svg = read_svg_elements(workbench_svg::bar_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    const std::vector<svg_element> bars = bars_of(svg);
    ASSERT_EQ(bars.size(), chart.bars.size());
    const double base = bars[0].number("y") + bars[0].number("height");
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].at("fill"),
                  chart.bars[i].flagged ? workbench_svg::flagged_bar_colour : workbench_svg::bar_colour)
            << i;
        EXPECT_NEAR(bars[i].number("y") + bars[i].number("height"), base, 0.011) << i;
        // Heights in proportion to the values, bars left to right.
        EXPECT_NEAR(bars[i].number("height"), bars[0].number("height") * chart.bars[i].value, 0.03) << i;
        if (i > 0) {
            EXPECT_GT(bars[i].number("x"), bars[i - 1].number("x") + bars[i - 1].number("width")) << i;
        }
    }
    const double unit = bars[0].number("height");  // pixels per unit of tau

    // The critical line: dashed, in the flag's colour, across every bar, at
    // the threshold's height.
    std::vector<svg_element> critical;
    for (const svg_element& line : svg.named("line")) {
        if (line.at("stroke") == workbench_svg::flagged_bar_colour) {
            critical.push_back(line);
        }
    }
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_TRUE(critical[0].has("stroke-dasharray"));
    EXPECT_EQ(critical[0].number("y1"), critical[0].number("y2"));
    EXPECT_NEAR(base - critical[0].number("y1"), chart.threshold * unit, 0.03);
    EXPECT_LE(critical[0].number("x1"), bars.front().number("x"));
    EXPECT_GE(critical[0].number("x2"), bars.back().number("x") + bars.back().number("width"));
    ASSERT_TRUE(text_reading(svg, chart.threshold_label));

    // Tick labels level with the values they name (text is centred on its
    // tick: its baseline a third of the font size lower).
    for (const auto& [label, value] : {std::pair{"0", 0.0}, std::pair{"1", 1.0}, std::pair{"3", 3.0}}) {
        const std::optional<svg_element> tick = text_reading(svg, label);
        ASSERT_TRUE(tick) << label;
        EXPECT_NEAR(tick->number("y") - tick->number("font-size") * 0.35, base - value * unit, 1.0) << label;
    }
    // Every name under its bar, the title as the document's title.
    for (const workbench_svg::chart_bar& bar : chart.bars) {
        EXPECT_TRUE(text_reading(svg, bar.label)) << bar.label;
    }
    ASSERT_EQ(svg.named("title").size(), 1u);
    EXPECT_EQ(svg.named("title")[0].text, chart.title);
}

TEST(svg_bar_chart, a_statistic_beyond_the_axis_reaches_the_top_of_the_frame)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const workbench_svg::bar_chart chart{"t", "tau", {{"a", 1.0, false}, {"b", inf, true}, {"c", nan, true}}, 2.0, "c"};
    const svg_document_read svg = read_svg_elements(workbench_svg::bar_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    double frame_top = HUGE_VAL;
    for (const svg_element& rect : svg.named("rect")) {
        if (rect.at("fill") == "none") {
            frame_top = rect.number("y");
        }
    }
    const std::vector<svg_element> bars = bars_of(svg);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NEAR(bars[1].number("y"), frame_top, 0.011);
    EXPECT_NEAR(bars[2].number("y"), frame_top, 0.011);
    EXPECT_GT(bars[0].number("y"), frame_top + 10);
}

TEST(svg_bar_chart, many_names_are_written_aslant_and_thinned)
{
    workbench_svg::bar_chart chart{"t", "tau", {}, 1.0, "c"};
    for (int i = 0; i < 500; ++i) {
        chart.bars.push_back({"observation " + std::to_string(i), 0.5, false});
    }
    const svg_document_read svg = read_svg_elements(workbench_svg::bar_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    EXPECT_EQ(bars_of(svg).size(), 500u);
    std::size_t names = 0;
    for (const svg_element& text : svg.named("text")) {
        if (text.text.rfind("observation ", 0) == 0) {
            ++names;
            EXPECT_NE(text.at("transform").find("rotate(-45"), std::string::npos) << text.text;
        }
    }
    EXPECT_GT(names, 10u);
    EXPECT_LT(names, 500u);
    EXPECT_TRUE(text_reading(svg, "observation 0"));
}

TEST(svg_curve_chart, each_run_of_values_is_a_line_with_dots_and_a_lone_value_a_dot)
{
    const workbench_svg::curve_chart chart{
        "Critical tau against n",
        "n",
        "tau",
        {{"r = 3", {{{1, 1.0}, {2, 2.0}, {3, 1.5}}, {{5, 1.0}}}}, {"r = 10", {{{1, 2.0}, {3, 3.0}}}}}};
    const svg_document_read svg = read_svg_elements(workbench_svg::curve_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    const std::vector<svg_element> lines = svg.named("polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].at("stroke"), lines[1].at("stroke"));
    std::vector<double> first;
    std::vector<double> second;
    for (const auto& [element, into] : {std::pair{&lines[0], &first}, std::pair{&lines[1], &second}}) {
        std::string points = element->at("points");
        std::replace(points.begin(), points.end(), ',', ' ');
        std::istringstream in(points);
        for (double value = 0; in >> value;) {
            into->push_back(value);
        }
    }
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 4u);
    // Equal n at equal x; a larger tau higher up; n grows to the right.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_LT(second[1], first[1]);
    EXPECT_EQ(first[3], second[1]);  // (2, 2.0) level with (1, 2.0)
    EXPECT_LT(first[0], first[2]);
    // A dot per value, the lone one in its curve's colour.
    const std::vector<svg_element> dots = svg.named("circle");
    ASSERT_EQ(dots.size(), 6u);
    const auto lone = std::count_if(dots.begin(), dots.end(), [&](const svg_element& dot) {
        return dot.number("cx") > first[4] + 10 && dot.at("fill") == lines[0].at("stroke");
    });
    EXPECT_EQ(lone, 1);
    for (const char* label : {"r = 3", "r = 10", "n", "tau"}) {
        EXPECT_TRUE(text_reading(svg, label)) << label;
    }
}

TEST(svg_curve_chart, a_crowded_chart_drops_the_dots_and_counts_the_curves_it_does_not_name)
{
    workbench_svg::curve_chart chart{"t", "n", "tau", {}};
    for (int curve = 0; curve < 30; ++curve) {
        std::vector<workbench_svg::chart_point> points;
        for (int n = 1; n <= 100; ++n) {
            points.push_back({static_cast<double>(n), 1.0 + curve * 0.1 + n * 0.01});
        }
        chart.curves.push_back({"curve " + std::to_string(curve), {points}});
    }
    const svg_document_read svg = read_svg_elements(workbench_svg::curve_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    EXPECT_EQ(svg.named("polyline").size(), 30u);
    EXPECT_TRUE(svg.named("circle").empty());
    EXPECT_TRUE(text_reading(svg, "curve 23"));
    EXPECT_FALSE(text_reading(svg, "curve 24"));
    EXPECT_TRUE(text_reading(svg, "... and 6 more"));
}

// Every coordinate, length and size with exactly two decimals: no exponent,
// no "inf" or "nan", whatever the values.
TEST(svg_charts, numbers_have_two_decimals_even_for_extreme_values)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const std::vector<std::string> documents{
        workbench_svg::bar_chart_svg({"t", "tau", {{"a", inf, true}, {"b", max, false}, {"c", -1.0, false}}, inf, ""}),
        workbench_svg::bar_chart_svg({"t", "tau", {}, 1e-300, ""}),
        workbench_svg::curve_chart_svg({"t", "n", "tau", {{"c", {{{0, 1e300}, {max, -max}}}}}}),
        workbench_svg::curve_chart_svg({"t", "n", "tau", {}}),
        workbench_svg::network_chart_svg({"t",
                                          "s",
                                          "f",
                                          {{"A", -max, -max, true, std::nullopt}, {"B", max, max, false, std::nullopt}},
                                          {{0, 1, inf, false, true}},
                                          0,
                                          0,
                                          ""}),
    };
    const std::regex decimal("-?[0-9]+\\.[0-9]{2}");
    for (std::size_t d = 0; d < documents.size(); ++d) {
        const svg_document_read svg = read_svg_elements(documents[d]);
        ASSERT_TRUE(svg.parsed) << d << svg.error;
        for (std::size_t e = 1; e < svg.elements.size(); ++e) {
            for (const auto& [name, value] : svg.elements[e].attributes) {
                static const std::regex measures("x|y|x1|y1|x2|y2|cx|cy|r|width|height|stroke-width|font-size");
                if (std::regex_match(name, measures)) {
                    EXPECT_TRUE(std::regex_match(value, decimal)) << d << " " << name << "=" << value;
                }
                if (name == "points") {
                    std::string numbers = value;
                    std::replace(numbers.begin(), numbers.end(), ',', ' ');
                    std::istringstream in(numbers);
                    for (std::string word; in >> word;) {
                        EXPECT_TRUE(std::regex_match(word, decimal)) << d << " points " << word;
                    }
                }
            }
        }
    }
}

}  // namespace
