// The pictures drawn straight from chart values and read back: crowded
// bars, an overflowing statistic, a table without a single value, and the
// names the library refuses.

#include "support/svg_bars.hpp"
#include "support/svg_elements.hpp"
#include "workbench_plot/pictures.hpp"

#include <QColor>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

class picture_files : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "critical-tau-picture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path file(const char* name) const { return folder_ / name; }

    static std::string contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path folder_;
};

workbench_svg::bar_chart many_bars(std::size_t count)
{
    workbench_svg::bar_chart chart{"Tau test", "tau", {}, 2.5, "critical tau 2.50"};
    for (std::size_t i = 0; i < count; ++i) {
        chart.bars.push_back({"observation " + std::to_string(i), static_cast<double>(i % 7) / 2.0, i % 7 == 6});
    }
    return chart;
}

TEST_F(picture_files, crowded_bars_are_all_drawn)
{
    const workbench_svg::bar_chart chart = many_bars(300);
    workbench_plot::write_bar_chart(file("many.svg"), chart);
    workbench_plot::write_bar_chart(file("many.png"), chart);
    const tool_support::svg_contents svg = tool_support::read_svg(contents(file("many.svg")));
    ASSERT_TRUE(svg.parsed);
    EXPECT_EQ(svg.rectangles_by_fill.at(workbench_plot::bar_colour) +
                  svg.rectangles_by_fill.at(workbench_plot::flagged_bar_colour),
              300);
    const auto flagged = std::count_if(chart.bars.begin(), chart.bars.end(),
                                       [](const workbench_svg::chart_bar& bar) { return bar.flagged; });
    EXPECT_EQ(svg.rectangles_by_fill.at(workbench_plot::flagged_bar_colour), flagged);
    const QImage image(QString::fromStdString(file("many.png").string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.width(), 4000);
}

// The PNG is the SVG rendered: of its size, every bar and every solid line
// of the network in its colour where the SVG puts it.
TEST_F(picture_files, the_png_is_the_svg_rendered)
{
    workbench_plot::write_bar_chart(file("bars.svg"), many_bars(20));
    workbench_plot::write_bar_chart(file("bars.png"), many_bars(20));
    const workbench_svg::network_chart network{
        "network",
        "tau / critical tau",
        "fixed height",
        {{"A", 0, 0, true, std::nullopt}, {"B", 3, 0, false, std::nullopt}, {"C", 0, 4, false, std::nullopt}},
        {{0, 1, 0.2, false, true}, {1, 2, 1.4, true, true}, {2, 0, 0.9, false, true}},
        0,
        0,
        ""};
    workbench_plot::write_network_chart(file("network.svg"), network);
    workbench_plot::write_network_chart(file("network.png"), network);
    for (const char* name : {"bars", "network"}) {
        const std::string stem(name);
        const tool_support::svg_document_read svg =
            tool_support::read_svg_elements(contents(file((stem + ".svg").c_str())));
        ASSERT_TRUE(svg.parsed) << name;
        const QImage image(QString::fromStdString(file((stem + ".png").c_str()).string()));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.width(), std::stoi(svg.elements.front().at("width"))) << name;
        EXPECT_EQ(image.height(), std::stoi(svg.elements.front().at("height"))) << name;
        const auto colour_at = [&](double x, double y) {
            return image.pixelColor(static_cast<int>(x), static_cast<int>(y)).name().toStdString();
        };
        int checked = 0;
        for (const tool_support::svg_element& rect : svg.named("rect")) {
            const std::string fill = rect.at("fill");
            if ((fill == workbench_plot::bar_colour || fill == workbench_plot::flagged_bar_colour) &&
                rect.number("height") >= 4) {
                EXPECT_EQ(colour_at(rect.number("x") + rect.number("width") / 2,
                                    rect.number("y") + rect.number("height") / 2),
                          fill)
                    << name;
                ++checked;
            }
        }
        for (const tool_support::svg_element& line : stem == "network" ? svg.named("line") : decltype(svg.elements){}) {
            EXPECT_EQ(
                colour_at((line.number("x1") + line.number("x2")) / 2, (line.number("y1") + line.number("y2")) / 2),
                line.at("stroke"))
                << name;
            ++checked;
        }
        EXPECT_GE(checked, 3) << name;
    }
}

TEST_F(picture_files, an_overflowing_statistic_reaches_the_top_without_breaking_the_picture)
{
    workbench_svg::bar_chart chart{"Tau test",
                                   "tau",
                                   {{"a", 1.0, false}, {"b", std::numeric_limits<double>::infinity(), true}},
                                   2.0,
                                   "critical tau 2.00"};
    workbench_plot::write_bar_chart(file("inf.svg"), chart);
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(file("inf.svg").string())).isValid());
    const tool_support::svg_contents svg = tool_support::read_svg(contents(file("inf.svg")));
    EXPECT_EQ(svg.rectangles_by_fill.at(workbench_plot::flagged_bar_colour), 1);
}

TEST_F(picture_files, a_table_without_values_gives_an_empty_frame)
{
    const workbench_svg::curve_chart chart{"Critical tau against n", "n", "tau", {{"r = 1", {}}}};
    workbench_plot::write_curve_chart(file("empty.png"), chart);
    EXPECT_FALSE(QImage(QString::fromStdString(file("empty.png").string())).isNull());
}

TEST_F(picture_files, only_svg_and_png_are_drawn_and_nothing_is_left_behind_a_failure)
{
    const workbench_svg::bar_chart chart = many_bars(3);
    EXPECT_EQ(workbench_plot::picture_kind_of("a.Svg"), workbench_plot::picture_kind::svg);
    EXPECT_EQ(workbench_plot::picture_kind_of("a.PNG"), workbench_plot::picture_kind::png);
    EXPECT_FALSE(workbench_plot::picture_kind_of("a.pdf"));
    EXPECT_FALSE(workbench_plot::picture_kind_of("svg"));
    EXPECT_THROW(workbench_plot::write_bar_chart(file("bars.jpg"), chart), workbench_plot::picture_error);
    EXPECT_FALSE(std::filesystem::exists(file("bars.jpg")));
    EXPECT_THROW(workbench_plot::write_bar_chart(file("no-such-folder") / "bars.svg", chart),
                 workbench_plot::picture_error);
}

TEST_F(picture_files, a_new_picture_replaces_an_old_one_whole)
{
    {
        std::ofstream(file("old.svg")) << "an earlier picture";
    }
    workbench_plot::write_bar_chart(file("old.svg"), many_bars(5));
    const tool_support::svg_contents svg = tool_support::read_svg(contents(file("old.svg")));
    ASSERT_TRUE(svg.parsed);
    EXPECT_EQ(svg.rectangles_by_fill.at(workbench_plot::bar_colour), 5);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("")), std::filesystem::directory_iterator()), 1);
}

TEST_F(picture_files, a_replaced_file_keeps_its_permissions_and_a_link_keeps_pointing_at_it)
{
    {
        std::ofstream(file("kept.svg")) << "an earlier picture";
    }
    namespace fs = std::filesystem;
    fs::permissions(file("kept.svg"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("kept.svg", file("link.svg"));
    workbench_plot::write_bar_chart(file("link.svg"), many_bars(2));
    EXPECT_TRUE(fs::is_symlink(file("link.svg")));
    EXPECT_EQ(fs::status(file("kept.svg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(tool_support::read_svg(contents(file("kept.svg"))).parsed);
    // A folder in the picture's place is refused and left as it was.
    fs::create_directory(file("folder.svg"));
    EXPECT_THROW(workbench_plot::write_bar_chart(file("folder.svg"), many_bars(2)), workbench_plot::picture_error);
    EXPECT_TRUE(fs::is_directory(file("folder.svg")));
    EXPECT_EQ(std::distance(fs::directory_iterator(file("")), fs::directory_iterator()), 3);
}

}  // namespace
