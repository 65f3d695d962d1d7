// The drawing of a network straight from chart values: shapes that give the
// scale no width or height, extreme coordinates, and the colours of the
// lines against the flag's.

#include "support/svg_bars.hpp"
#include "workbench_plot/pictures.hpp"

#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

struct scratch {
    scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "critical-tau-network-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int count(const std::map<QString, int>& counts, const QString& colour)
{
    const auto found = counts.find(colour);
    return found == counts.end() ? 0 : found->second;
}

// A triangle of three nodes at the given coordinates, A fixed, the line
// B-C flagged.
workbench_svg::network_chart triangle(std::vector<workbench_svg::chart_point> at)
{
    workbench_svg::network_chart chart{"network", "tau / critical tau", "fixed height", {}, {}, 0, 0, ""};
    const char* names[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < at.size(); ++i) {
        chart.nodes.push_back({names[i], at[i].x, at[i].y, i == 0, std::nullopt});
    }
    chart.edges = {{0, 1, 0.2, false, true}, {1, 2, 1.4, true, true}, {2, 0, std::nullopt, false, false}};
    return chart;
}

TEST(network_picture, any_shape_of_network_is_drawn_in_full)
{
    const double huge = std::numeric_limits<double>::max() / 4;
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::vector<std::vector<workbench_svg::chart_point>> shapes{
        {{0, 0}, {1, 0}, {0, 1}},  // an ordinary triangle
        {{0, 0}, {1, 0}, {2, 0}},  // on a line
        {{0, 0}, {0, 3}, {0, 7}},  // on an upright line
        {{-huge, -huge}, {huge, 0}, {0, huge}},
        {{-max, -max}, {max, 0}, {0, max}},
        {{0, 0}, {tiny, 0}, {0, tiny}},
        {{4e6, 5e6}, {4e6 + 0.001, 5e6}, {4e6, 5e6 + 0.001}},  // metres in a national grid
    };
    const scratch folder;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::filesystem::path svg = folder.folder / "network.svg";
        const std::filesystem::path png = folder.folder / "network.png";
        workbench_plot::write_network_chart(svg, triangle(shapes[i]));
        workbench_plot::write_network_chart(png, triangle(shapes[i]));
        const tool_support::svg_contents drawn = tool_support::read_svg(contents(svg));
        ASSERT_TRUE(drawn.parsed) << i;
        EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg.string())).isValid()) << i;
        EXPECT_EQ(count(drawn.lines_by_stroke, workbench_plot::flagged_bar_colour), 1) << i;
        EXPECT_EQ(count(drawn.dashed_lines_by_stroke, workbench_plot::untested_line_colour), 1) << i;
        EXPECT_EQ(count(drawn.lines_by_stroke, QString::fromStdString(workbench_plot::tau_scale_colour(0.2))), 1) << i;
        const QImage image(QString::fromStdString(png.string()));
        EXPECT_FALSE(image.isNull()) << i;
        // Never taller than wide, never a sliver.
        EXPECT_LE(image.height(), image.width() + 200) << i;
        EXPECT_GE(image.height(), 400) << i;
    }
}

TEST(network_picture, a_network_without_extent_is_still_a_picture)
{
    const scratch folder;
    const std::filesystem::path svg = folder.folder / "empty.svg";
    workbench_plot::write_network_chart(svg, workbench_svg::network_chart{"nothing", "", "", {}, {}, 0, 0, ""});
    EXPECT_TRUE(tool_support::read_svg(contents(svg)).parsed);
    EXPECT_TRUE(tool_support::read_svg(contents(svg)).lines_by_stroke.empty());
    // All points in one place: the lines have no length, but the points
    // and their names are there.
    workbench_plot::write_network_chart(svg, triangle({{5, 5}, {5, 5}, {5, 5}}));
    EXPECT_TRUE(tool_support::read_svg(contents(svg)).parsed);
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg.string())).isValid());
    EXPECT_NE(contents(svg).find(">C<"), std::string::npos);
}

TEST(network_picture, the_scale_runs_from_green_to_orange_and_never_reaches_the_flag)
{
    EXPECT_EQ(workbench_plot::tau_scale_colour(0.0), "#1a9850");
    EXPECT_EQ(workbench_plot::tau_scale_colour(0.5), "#fee08b");
    EXPECT_EQ(workbench_plot::tau_scale_colour(1.0), "#f46d43");
    // Halfway between the stops, channel by channel: (0x1a + 0xfe) / 2 = 0x8c.
    EXPECT_EQ(workbench_plot::tau_scale_colour(0.25), "#8cbc6e");
    for (const double beyond :
         {-1.0, 3.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const std::string colour = workbench_plot::tau_scale_colour(beyond);
        EXPECT_TRUE(colour == "#1a9850" || colour == "#f46d43") << beyond;
    }
    for (int step = 0; step <= 100; ++step) {
        EXPECT_NE(workbench_plot::tau_scale_colour(step / 100.0), workbench_plot::flagged_bar_colour);
        EXPECT_NE(workbench_plot::tau_scale_colour(step / 100.0), workbench_plot::untested_line_colour);
    }
}

}  // namespace
