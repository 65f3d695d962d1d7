// critical-tau adjust FILE: every network it cannot adjust refused with the
// line, column or points concerned, and its pictures read back.

#include "support/svg_bars.hpp"
#include "tool_run.hpp"
#include "workbench_plot/pictures.hpp"

#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using tool_support::read_file;
using tool_support::replaced;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

// Tests the adjust command on levelling networks it must refuse and on the pictures it draws. Each
// row of a refusal table is written into a scratch folder as obs.csv and fixed.csv, beside a
// shared points.csv. The placeholders OBS, FIXED, POINTS and PLOT in the row's options and
// expected message become those scratch paths. The tool is then run, and its exit status, exact
// error text, empty output, untouched inputs and absent picture are checked. The remaining tests
// run the shipped examples and read the SVG back through read_svg, counting lines and rectangles
// by colour, or load a PNG with QImage.
const std::string example_observations = LEVELLING_EXAMPLES "/observations.csv";
const std::string example_fixed = LEVELLING_EXAMPLES "/fixed_heights.csv";
const std::string example_positions = LEVELLING_EXAMPLES "/positions.csv";

// A loop A-B-C with A fixed: n 3, u 2, r 1.
const std::string loop = "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\nC,A,-2,0.001\n";
const std::string a_fixed = "point,height\nA,10\n";
// Positions only for A, B and C, so a network that adds D has no position for it;
// point_without_position depends on this.
const std::string positions = "point,x,y\nA,0,0\nB,1,0\nC,0,1\n";

// The explanation of a datum defect of one group and where the options
// that fix it are.
std::string defect_of_one(const std::string& group)
{
    // The group text is spliced into the middle, so callers pass the quoted, comma-separated names
    // as the tool writes them, e.g. "\"D\", \"E\"".
    return "The network has a datum defect of 1: height differences tell how much higher one point lies than "
           "another, never how high a point lies, so the heights of each group below could all be raised by the "
           "same amount without changing any measured difference (group 1: " +
           group +
           "). Fix one height in each group, or give a datum (a free network) that chooses the heights whose "
           "corrections are kept least. (--fix POINT=HEIGHT or --fixed FILE; --datum free, --datum P1,P2 or "
           "--datum FILE)";
}

// One refused network: its inputs, the options after the observation file, and the single error
// line expected.
struct bad_network {
    const char* name;
    std::string observations;  // obs.csv
    std::string fixed;         // fixed.csv
    // May be empty, as in no_fixed_height, where nothing but the observation file is given.
    const char* options;       // after "adjust OBS"; FIXED, POINTS and PLOT stand for the files
    std::string message;       // after "critical-tau adjust: ", with OBS, FIXED and POINTS for the files
};

// Lets gtest print a failing parameter by its short name instead of its file contents.
std::ostream& operator<<(std::ostream& out, const bad_network& row)
{
    return out << row.name;
}

// An empty fixture; everything a case needs comes from its bad_network row.
class critical_tau_adjust_refuses : public ::testing::TestWithParam<bad_network> {};

// Status 2, the reason on standard error, nothing on standard output, no
// picture, and every file left as it was.
TEST_P(critical_tau_adjust_refuses, naming_the_place_or_the_points)
{
    const bad_network& row = GetParam();
    const scratch_folder folder;
    // Both files are written for every row, even empty or unused, so the after-run comparisons
    // below always have a file to read.
    const std::string obs = folder.write("obs.csv", row.observations).string();
    const std::string fixed = folder.write("fixed.csv", row.fixed).string();
    const std::string points = folder.write("points.csv", positions).string();
    const std::string plot = (folder.path() / "network.svg").string();
    // Applied to both the options and the expected message, so the message names the same scratch
    // paths the tool was given.
    const auto with_files = [&](const std::string& text) {
        return replaced(replaced(replaced(replaced(text, "OBS", obs), "FIXED", fixed), "POINTS", points), "PLOT", plot);
    };
    // The observation file always comes first, single-quoted; the row's options follow after a
    // space, even when they are empty.
    const tool_run run = run_tool("adjust '" + obs + "' " + with_files(row.options));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    // An exact match: the fixed prefix, the row's message with real paths, and one newline.
    EXPECT_EQ(run.errors, "critical-tau adjust: " + with_files(row.message) + "\n");
    EXPECT_EQ(read_file(obs), row.observations);
    EXPECT_EQ(read_file(fixed), row.fixed);
    EXPECT_EQ(read_file(points), positions);
    // The picture path lies in the scratch folder, so any file there could only have been written
    // by this run.
    EXPECT_FALSE(std::filesystem::exists(plot));
}

// The name generator makes each row's name the test's name, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    critical_tau_adjust, critical_tau_adjust_refuses,
    ::testing::Values(
        bad_network{"unconnected_points", loop + "D,E,1,0.001\n", a_fixed, "--fixed FIXED",
                    "2 points have no connection to a fixed height: \"D\", \"E\". " + defect_of_one("\"D\", \"E\"")},
        bad_network{"no_redundancy", "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\n", a_fixed, "--fixed FIXED",
                    "r = n - u = 2 - 2 = 0: the observations only just determine the heights, so nothing can be "
                    "tested; more observations are needed"},
        bad_network{"unused_fixed_point", loop, a_fixed + "Z,3\n", "--fixed FIXED",
                    "1 fixed point is used by no observation: \"Z\""},
        bad_network{"fixed_twice_in_the_file", loop, a_fixed + "A,11\n", "--fixed FIXED",
                    "the point \"A\" is fixed twice at different heights: 10 (line 2) and 11 (line 3)"},
        bad_network{"fixed_in_the_file_and_on_the_command_line", loop, a_fixed, "--fixed FIXED --fix A=10.5",
                    "the point \"A\" is fixed twice at different heights: 10 (line 2) and 10.5 (A=10.5)"},
        bad_network{"from_equals_to", "from,to,dh,sigma\nA,B,1,0.001\nB,B,1,0.001\nC,A,-2,0.001\n", a_fixed,
                    "--fixed FIXED", "OBS: line 3, column 2 (to): the observation goes from \"B\" to the same point"},
        bad_network{"zero_sigma", "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0\nC,A,-2,0.001\n", a_fixed, "--fixed FIXED",
                    "OBS: line 3, column 4 (sigma): the standard deviation must be greater than 0, not 0"},
        bad_network{"negative_sigma", "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,-1\nC,A,-2,0.001\n", a_fixed,
                    "--fixed FIXED",
                    "OBS: line 3, column 4 (sigma): the standard deviation must be greater than 0, not -1"},
        bad_network{"zero_distance", "from,to,dh,distance\nA,B,1,1\nB,C,1,0\nC,A,-2,1\n", a_fixed,
                    "--fixed FIXED --sigma-km 1",
                    "OBS: line 3, column 4 (distance): the distance must be greater than 0, not 0"},
        bad_network{"negative_distance", "from,to,dh,distance\nA,B,1,1\nB,C,1,-2\nC,A,-2,1\n", a_fixed,
                    "--fixed FIXED --sigma-km 1",
                    "OBS: line 3, column 4 (distance): the distance must be greater than 0, not -2"},
        bad_network{"word_for_dh", "from,to,dh,sigma\nA,B,1,0.001\nB,C,x,0.001\nC,A,-2,0.001\n", a_fixed,
                    "--fixed FIXED", "OBS: line 3, column 3 (dh): \"x\" is not a number"},
        bad_network{"word_for_height", loop, "point,height\nA,1o\n", "--fixed FIXED",
                    "FIXED: line 2, column 2 (height): \"1o\" is not a number"},
        bad_network{"empty_observation_file", "", a_fixed, "--fixed FIXED",
                    "OBS: line 1, column 1: the file is empty; a header line and then the observations are expected"},
        bad_network{
            "empty_fixed_height_file", loop, "", "--fixed FIXED",
            "FIXED: line 1, column 1: the file is empty; a header line and then the fixed heights are expected"},
        bad_network{"fixed_height_without_height", loop, "", "--fix A",
                    "\"A\": a fixed height is written POINT=HEIGHT, e.g. A=12.345"},
        bad_network{"no_fixed_height", loop, "", "",
                    "no height is fixed; 3 points have no connection to a fixed height: \"A\", \"B\", \"C\". " +
                        defect_of_one("\"A\", \"B\", \"C\"")},
        bad_network{"negative_sigma_km", "from,to,dh,distance\nA,B,1,1\nB,C,1,1\nC,A,-2,1\n", a_fixed,
                    "--fixed FIXED --sigma-km -1",
                    "OBS: sigma_km: must be a number greater than 0 (mm per square root of km), not -1"},
        bad_network{"point_without_position", loop + "C,D,1,0.001\n", a_fixed,
                    "--fixed FIXED --plot PLOT --points POINTS", "no position for the point D"},
        bad_network{"positions_without_picture", loop, a_fixed, "--fixed FIXED --points POINTS",
                    "--points: the positions are for the drawing of --plot, which is not asked for"},
        // Options that a levelling network or a CSV file has nothing for are
        // refused, not ignored.
        bad_network{"plane_units_for_levelling", loop, a_fixed, "--fixed FIXED --angle-unit dms",
                    "--angle-unit: for plane networks (a file with a \"kind\" column); this is a levelling network"},
        bad_network{"plane_sigmas_for_levelling", loop, a_fixed, "--fixed FIXED --sigma-distance 1,2",
                    "--sigma-distance: for plane networks (a file with a \"kind\" column); this is a levelling "
                    "network"},
        bad_network{"gsi_tolerance_for_csv", loop, a_fixed, "--fixed FIXED --section-tolerance 3",
                    "--station-tolerance and --section-tolerance check a digital level's GSI file (.gsi)"}),
    [](const ::testing::TestParamInfo<bad_network>& info) { return std::string(info.param.name); });

// Pointing --plot at either input file must be refused before anything is drawn. The inputs carry
// .svg names so that each one is a plausible picture target.
TEST(critical_tau_adjust, never_draws_over_an_input_file)
{
    const scratch_folder folder;
    const std::string observations = read_file(example_observations);
    const std::string points = read_file(example_positions);
    const std::string obs = folder.write("obs.svg", observations).string();
    const std::string pos = folder.write("pos.svg", points).string();
    // Each input is tried as the target in turn, and each refusal must name that file's own path.
    for (const std::string& target : {obs, pos}) {
        const tool_run run = run_tool("adjust '" + obs + "' --fixed '" + example_fixed + "' --points '" + pos +
                                      "' --plot '" + target + "'");
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.errors,
                  "critical-tau adjust: --plot: the picture would overwrite the input file " + target + "\n");
    }
    // Checked after both runs, so neither refused run may have touched either file.
    EXPECT_EQ(read_file(obs), observations);
    EXPECT_EQ(read_file(pos), points);
}

// Looks a colour up without inserting it; a colour never drawn counts 0.
int count(const std::map<QString, int>& counts, const char* colour)
{
    const auto found = counts.find(QString::fromLatin1(colour));
    return found == counts.end() ? 0 : found->second;
}

// Sums the counts of every colour, whatever it is.
int total(const std::map<QString, int>& counts)
{
    int sum = 0;
    for (const auto& [colour, n] : counts) {
        sum += n;
    }
    return sum;
}

// The examples hold 14 observations with one planted blunder. The network picture is checked both
// with and without snooping.
TEST(critical_tau_adjust, draws_every_line_of_the_network_and_marks_the_planted_one)
{
    const scratch_folder folder;
    const std::string adjust =
        "adjust '" + example_observations + "' --fixed '" + example_fixed + "' --points '" + example_positions + "'";
    // The suffix carries its own leading space; the empty one gives the plain command.
    for (const char* snoop : {"", " --snoop"}) {
        // Both rounds draw to the same path, so the second run overwrites the first picture.
        const std::filesystem::path svg = folder.path() / "network.svg";
        ASSERT_EQ(run_tool(adjust + snoop + " --plot '" + svg.string() + "'").exit_status, 0) << snoop;
        const tool_support::svg_contents contents = tool_support::read_svg(read_file(svg));
        EXPECT_TRUE(contents.parsed);
        // A second, independent reading: Qt's own renderer must accept the file as well as
        // read_svg.
        EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg.string())).isValid());
        // Every observation a line (the one removed by snooping too), and
        // the legend draws none.
        EXPECT_EQ(total(contents.lines_by_stroke), 14) << snoop;
        // Exactly one line in the flagged colour: the planted observation, whether or not snooping
        // removed it.
        EXPECT_EQ(count(contents.lines_by_stroke, workbench_plot::flagged_bar_colour), 1) << snoop;
        // No dashed line, so every example observation is controlled.
        EXPECT_EQ(total(contents.dashed_lines_by_stroke), 0) << snoop;
    }
    const std::filesystem::path png = folder.path() / "network.png";
    // The .png name asks for a raster picture, which QImage must load at 1000 pixels wide.
    ASSERT_EQ(run_tool(adjust + " --plot '" + png.string() + "'").exit_status, 0);
    const QImage image(QString::fromStdString(png.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1000);
}

TEST(critical_tau_adjust, draws_an_uncontrolled_line_dashed_and_untested_in_grey)
{
    // The spur C-D alone connects D: r_i = 0, no tau.  The loop has r = 1,
    // so nothing gets a critical value and every line is untested.
    const scratch_folder folder;
    // Adds the spur C-D, the only observation that reaches D.
    const std::string obs = folder.write("obs.csv", loop + "C,D,0.5,0.001\n").string();
    // D needs a position, or the plot would be refused for lacking one.
    const std::string points = folder.write("points.csv", positions + "D,-1,1\n").string();
    const std::filesystem::path svg = folder.path() / "network.svg";
    const tool_run run =
        run_tool("adjust '" + obs + "' --fix A=10 --points '" + points + "' --plot '" + svg.string() + "'");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const tool_support::svg_contents contents = tool_support::read_svg(read_file(svg));
    // All 4 lines are grey: the three loop lines and the spur.
    EXPECT_EQ(count(contents.lines_by_stroke, workbench_plot::untested_line_colour), 4);
    // Only the spur, the one line with r_i = 0, is dashed.
    EXPECT_EQ(count(contents.dashed_lines_by_stroke, workbench_plot::untested_line_colour), 1);
}

// Without --points there are no positions, so the picture becomes a bar chart with one bar per
// observation.
TEST(critical_tau_adjust, draws_a_bar_per_observation_without_positions)
{
    const scratch_folder folder;
    const std::filesystem::path svg = folder.path() / "bars.svg";
    ASSERT_EQ(
        run_tool("adjust '" + example_observations + "' --fixed '" + example_fixed + "' --plot '" + svg.string() + "'")
            .exit_status,
        0);
    const tool_support::svg_contents contents = tool_support::read_svg(read_file(svg));
    EXPECT_TRUE(contents.parsed);
    // Plain and flagged bars together make 14, one for each example observation.
    EXPECT_EQ(count(contents.rectangles_by_fill, workbench_plot::bar_colour) +
                  count(contents.rectangles_by_fill, workbench_plot::flagged_bar_colour),
              14);
    // The planted blunder's bar is the only flagged one.
    EXPECT_EQ(count(contents.rectangles_by_fill, workbench_plot::flagged_bar_colour), 1);
}

}  // namespace
