// The levelling files as spreadsheets write them: the tool's CSV rules, the
// two ways of giving standard deviations, fixed heights typed or read, and
// point positions.

#include "levelling/input_error.hpp"
#include "levelling/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using levelling::height_difference;

TEST(network_file, reads_the_named_columns_in_any_order_among_others)
{
    const std::vector<height_difference> read =
        levelling::read_observations("\xEF\xBB\xBF"
                                     "remark;sigma;dh;to;name;from\r\n\r\nok;0.0012;+1.5e-3;\"B, "
                                     "north\";d1;A\r\n;0.002;-0.75;A;\"d \"\"2\"\"\";C\r\n",
                                     std::nullopt);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].name, "d1");
    EXPECT_EQ(read[0].from, "A");
    EXPECT_EQ(read[0].to, "B, north");
    EXPECT_EQ(read[0].dh, 0.0015);
    EXPECT_EQ(read[0].sigma, 0.0012);
    EXPECT_EQ(read[0].line, 3U);
    EXPECT_EQ(read[1].name, "d \"2\"");
    EXPECT_EQ(read[1].from, "C");
    EXPECT_EQ(read[1].dh, -0.75);
    EXPECT_EQ(read[1].line, 4U);
}

TEST(network_file, names_observations_by_line_and_takes_sigmas_from_distances)
{
    // sigma = sigma_km 1e-3 sqrt(d): 2 mm/sqrt(km) over 0.25 km is 1 mm.
    const std::vector<height_difference> read =
        levelling::read_observations("from,to,dh,distance,sigma\nA,B,1,0.25,9\n\nB,C,2,4,9\n", 2.0);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].name, "2");
    EXPECT_EQ(read[1].name, "4");
    EXPECT_DOUBLE_EQ(read[0].sigma, 0.001);
    EXPECT_DOUBLE_EQ(read[1].sigma, 0.004);
    // Without sigma_km the same file gives the column "sigma".
    EXPECT_EQ(levelling::read_observations("from,to,dh,distance,sigma\nA,B,1,0.25,9\n", std::nullopt)[0].sigma, 9.0);
}

TEST(network_file, reads_fixed_heights_from_files_and_settings)
{
    const std::vector<levelling::fixed_height> read =
        levelling::read_fixed_heights("height;point\n100.125;BM 1\n  \n-3;\"BM;2\"\n");
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].point, "BM 1");
    EXPECT_EQ(read[0].height, 100.125);
    EXPECT_EQ(read[0].source, "line 2");
    EXPECT_EQ(read[1].point, "BM;2");
    EXPECT_EQ(read[1].source, "line 4");
    const levelling::fixed_height typed = levelling::parse_fixed_height(" P=Q = 12.5 ");
    EXPECT_EQ(typed.point, "P=Q");
    EXPECT_EQ(typed.height, 12.5);
}

TEST(network_file, reads_point_positions_once_each)
{
    const std::vector<levelling::point_position> read =
        levelling::read_positions("y,x,point,kind\n2.5,-1,A,bm\n3,4,B,\n");
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].point, "A");
    EXPECT_EQ(read[0].x, -1.0);
    EXPECT_EQ(read[0].y, 2.5);
    EXPECT_EQ(read[1].line, 3U);
    try {
        levelling::read_positions("point,x,y\nA,1,2\nA,3,4\n");
        ADD_FAILURE() << "a point twice was accepted";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), levelling::problem::bad_name);
        EXPECT_STREQ(error.what(), "line 3, column 1 (point): the point \"A\" is already on line 2");
    }
}

TEST(network_file, puts_the_path_before_the_messages_about_a_file)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "levelling_files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "bad.csv";
    std::ofstream(file) << "from,to,dh,sigma\nA,B,x,1\n";
    try {
        levelling::read_observation_file(file, std::nullopt);
        ADD_FAILURE() << "accepted";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), levelling::problem::not_a_number);
        EXPECT_EQ(std::string(error.what()), file.string() + ": line 2, column 3 (dh): \"x\" is not a number");
    }
    for (const std::filesystem::path& unreadable : {folder, folder / "missing.csv"}) {
        try {
            levelling::read_fixed_height_file(unreadable);
            ADD_FAILURE() << unreadable << " accepted";
        } catch (const levelling::input_error& error) {
            EXPECT_EQ(error.kind(), levelling::problem::unreadable_file);
            EXPECT_EQ(std::string(error.what()).rfind(unreadable.string() + ": ", 0), 0U) << error.what();
        }
    }
}

}  // namespace
