// The network chart's SVG text read back: a line per observation in the
// colour and dash of its test, the flagged ones on top, the network's shape
// kept, fixed points as triangles; and every chart's names escaped into
// well-formed XML.

#include "support/svg_elements.hpp"
#include "workbench_svg/charts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tool_support::read_svg_elements;
using tool_support::svg_document_read;
using tool_support::svg_element;

double length(const svg_element& line)
{
    return std::hypot(line.number("x2") - line.number("x1"), line.number("y2") - line.number("y1"));
}

TEST(svg_network_chart, every_line_in_the_colour_of_its_test_and_the_fixed_point_a_triangle)
{
    // A right triangle, A fixed: A-B tested, B-C flagged, C-A uncontrolled,
    // and A-B measured twice.
    const workbench_svg::network_chart chart{
        "network",
        "tau / critical tau",
        "fixed height",
        {{"A", 0, 0, true, std::nullopt}, {"B", 3, 0, false, std::nullopt}, {"C", 0, 4, false, std::nullopt}},
        {{0, 1, 0.2, false, true},
         {1, 2, 1.4, true, true},
         {2, 0, std::nullopt, false, false},
         {1, 0, std::nullopt, false, true}},
        0,
        0,
        ""};
    const svg_document_read svg = read_svg_elements(workbench_svg::network_chart_svg(chart));
    ASSERT_TRUE(svg.parsed) << svg.error;
    const std::vector<svg_element> lines = svg.named("line");
    ASSERT_EQ(lines.size(), chart.edges.size());
    // In file order, the flagged one last.
    const svg_element& ab = lines[0];
    const svg_element& ca = lines[1];
    const svg_element& ba = lines[2];
    const svg_element& bc = lines[3];
    EXPECT_EQ(ab.at("stroke"), workbench_svg::tau_scale_colour(0.2));
    EXPECT_FALSE(ab.has("stroke-dasharray"));
    EXPECT_EQ(ca.at("stroke"), workbench_svg::untested_line_colour);
    EXPECT_TRUE(ca.has("stroke-dasharray"));
    EXPECT_EQ(ba.at("stroke"), workbench_svg::untested_line_colour);
    EXPECT_FALSE(ba.has("stroke-dasharray"));
    EXPECT_EQ(bc.at("stroke"), workbench_svg::flagged_bar_colour);
    EXPECT_FALSE(bc.has("stroke-dasharray"));
    EXPECT_GT(bc.number("stroke-width"), ab.number("stroke-width"));

    // One scale for both axes, y upwards: B right of A, C above it, and
    // the sides in the proportion 3 : 4 : 5.
    EXPECT_GT(ab.number("x2"), ab.number("x1") + 100);
    EXPECT_NEAR(ab.number("y2"), ab.number("y1"), 0.011);
    EXPECT_LT(ca.number("y1"), ca.number("y2") - 100);
    EXPECT_NEAR(length(ab) / length(ca), 3.0 / 4.0, 1e-3);
    EXPECT_NEAR(length(bc) / length(ca), 5.0 / 4.0, 1e-3);

    // The fixed point a filled triangle centred on A; the others open
    // circles; the legend's triangle comes first.
    const std::vector<svg_element> triangles = svg.named("polygon");
    ASSERT_EQ(triangles.size(), 2u);
    std::istringstream corners(triangles[1].at("points"));
    double x_sum = 0;
    double y_sum = 0;
    for (std::string corner; corners >> corner;) {
        x_sum += std::stod(corner.substr(0, corner.find(',')));
        y_sum += std::stod(corner.substr(corner.find(',') + 1));
    }
    EXPECT_NEAR(x_sum / 3, ab.number("x1"), 0.02);
    EXPECT_NEAR(y_sum / 3, ab.number("y1"), 0.02);
    const std::vector<svg_element> circles = svg.named("circle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].number("cx"), ab.number("x2"), 0.011);
    EXPECT_NEAR(circles[1].number("cy"), ca.number("y1"), 0.011);
}

// Names as a user's files give them: markup characters, Portuguese, bytes
// that are not UTF-8 and control characters.  Every chart parses and shows
// the name, the unreadable parts as U+FFFD.
TEST(svg_charts, names_are_escaped_into_well_formed_xml)
{
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"a<b&\"c\"", "a<b&\"c\""},
        {"'x' > ]]> &amp;", "'x' > ]]> &amp;"},
        {"Observação nº 1 — Δh", "Observação nº 1 — Δh"},
        {"bad\xff\xfe end", "bad\xEF\xBF\xBD\xEF\xBF\xBD end"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"over\xC0\xAFlong", "over\xEF\xBF\xBD\xEF\xBF\xBDlong"},
        {std::string("nul\0bell\x07", 9), "nul\xEF\xBF\xBD"
                                          "bell\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const std::string bars = workbench_svg::bar_chart_svg({c.name, c.name, {{c.name, 1.0, false}}, 2.0, c.name});
        const std::string curves =
            workbench_svg::curve_chart_svg({c.name, c.name, c.name, {{c.name, {{{1, 1}, {2, 2}}}}}});
        const std::string network =
            workbench_svg::network_chart_svg({c.name,
                                              c.name,
                                              c.name,
                                              {{c.name, 0, 0, true, std::nullopt}, {"B", 1, 1, false, std::nullopt}},
                                              {{0, 1, 0.5, false, true}},
                                              0,
                                              0,
                                              ""});
        for (const std::string* document : {&bars, &curves, &network}) {
            const svg_document_read svg = read_svg_elements(*document);
            ASSERT_TRUE(svg.parsed) << c.name << ": " << svg.error;
            ASSERT_EQ(svg.named("title").size(), 1u);
            EXPECT_EQ(svg.named("title")[0].text, c.shown);
            std::size_t shown = 0;
            for (const svg_element& text : svg.named("text")) {
                shown += text.text == c.shown ? 1 : 0;
            }
            // The title and at least one name, label or legend entry.
            EXPECT_GE(shown, 2u) << c.name;
        }
    }
}

}  // namespace
