// critical-tau starts without the toolkit: only a PNG picture loads Qt, from
// the PNG writer module beside the program; without that module a PNG is
// refused with a clear message and no file, and every other form still runs.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using tool_support::example_residuals;
using tool_support::run_tool_with;
using tool_support::tool_run;

const std::string levelling =
    "'" LEVELLING_EXAMPLES "/observations.csv' --fixed '" LEVELLING_EXAMPLES "/fixed_heights.csv'";

struct start_case {
    const char* name;
    std::string arguments;
    bool draws = false;  // the arguments end in --plot: an SVG picture's name follows
};

std::ostream& operator<<(std::ostream& out, const start_case& row)
{
    return out << row.name;
}

class critical_tau_start : public ::testing::TestWithParam<start_case> {};

// The dynamic loader names every library it loads on standard error.
TEST_P(critical_tau_start, loads_no_qt_library_without_a_png)
{
    const tool_support::scratch_folder folder;
    const start_case& row = GetParam();
    const std::string picture = row.draws ? " '" + (folder.path() / "tau.svg").string() + "'" : "";
    const tool_run run = run_tool_with("LD_DEBUG=libs", row.arguments + picture);
    ASSERT_NE(run.errors.find("calling init:"), std::string::npos) << "the loader's list is missing: " << run.errors;
    EXPECT_EQ(run.errors.find("libQt6"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("critical-tau-png"), std::string::npos);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(std::filesystem::exists(folder.path() / "tau.svg"), row.draws);
}

INSTANTIATE_TEST_SUITE_P(every_form, critical_tau_start,
                         ::testing::Values(start_case{"plain", "0.05 10 5"}, start_case{"help", "--help"},
                                           start_case{"table", "table --n 5,10 --r 3 --plot", true},
                                           start_case{"test", "test " + example_residuals + " --r 8 --plot", true},
                                           start_case{"adjust", "adjust " + levelling + " --plot", true}),
                         [](const ::testing::TestParamInfo<start_case>& info) { return std::string(info.param.name); });

TEST(critical_tau_start, loads_the_png_writer_for_a_png_alone)
{
    const tool_support::scratch_folder folder;
    const std::filesystem::path picture = folder.path() / "tau.png";
    const tool_run run = run_tool_with("LD_DEBUG=libs", "table --n 5,10 --r 3 --plot '" + picture.string() + "'");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.errors.find("critical-tau-png.so"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("libQt6Svg"), std::string::npos);
    EXPECT_FALSE(QImage(QString::fromStdString(picture.string())).isNull());
}

// A copy of the program in a folder without lib/testetau/plugins beside it.
TEST(critical_tau_start, refuses_a_png_without_its_module_and_runs_the_rest)
{
    const tool_support::scratch_folder folder;
    std::filesystem::create_directory(folder.path() / "bin");
    const std::filesystem::path program = folder.path() / "bin" / "critical-tau";
    std::filesystem::copy_file(CRITICAL_TAU_TOOL, program);

    const std::filesystem::path picture = folder.path() / "tau.png";
    const tool_run png = tool_support::run_program(program, "table --n 5 --r 3 --plot '" + picture.string() + "'");
    EXPECT_EQ(png.exit_status, 1);
    EXPECT_NE(png.errors.find("critical-tau-png.so, which cannot be loaded"), std::string::npos) << png.errors;
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_NE(png.output.find("1.71"), std::string::npos) << "the table is printed all the same: " << png.output;

    const tool_run svg =
        tool_support::run_program(program, "table --n 5 --r 3 --plot '" + folder.path().string() + "/tau.svg'");
    EXPECT_EQ(svg.exit_status, 0) << svg.errors;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "tau.svg"));
    EXPECT_EQ(tool_support::run_program(program, "0.05 10 5").output.substr(0, 7), "5.56249");
}

}  // namespace
