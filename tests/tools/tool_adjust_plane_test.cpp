// critical-tau adjust with a plane network: a published network in every
// format, and every network it cannot adjust refused with the line, column
// or points concerned, exit status 2 and no file changed.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using tool_support::read_file;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

// Tests the adjust command on plane networks, whose observation files carry a kind column. A
// published network is checked in text, JSON, CSV and Markdown. Further tests cover the drawing
// with its ellipses, the order of the summary rows, a free network's datum, points that no
// observation reaches, and a design run without measured values. A parameterised table then builds
// small networks from the shared fragments below, each a little broken. For each, the run must end
// with status 2, empty output, the listed phrases on standard error, unchanged inputs and no
// picture. Unlike the levelling table, only parts of each message are matched, not the whole text.
const std::string peer = PLANE_PEER_NETWORKS "/niemeier_dist_dir";

// A fixed, B fixed, C new: two distances, a set of two directions at A and
// an angle at B: n 5, u 3 (C and the orientation), r 2.
const std::string points = "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,50,80,approximate\n";
const std::string header = "id,kind,at,from,to,set,value,unit,sigma,sigma_unit\n";
const std::string distances = "1,distance,,A,C,,94.3418,m,2,mm\n2,distance,,B,C,,94.3386,m,2,mm\n";
const std::string directions = "3,direction,,A,B,,0,gon,10,cc\n4,direction,,A,C,,335.5620,gon,10,cc\n";
const std::string angle = "5,angle,B,C,A,,335.5610,gon,10,cc\n";

TEST(critical_tau_adjust_plane, reproduces_a_published_network_in_every_format)
{
    // --relative adds the relative error ellipses that the JSON and Markdown checks below look
    // for.
    const std::string files = "adjust " + peer + "/observations.csv --points " + peer + "/points.csv --relative";
    const tool_run text = run_tool(files);
    ASSERT_EQ(text.exit_status, 0) << text.errors;
    // Krumm's published coordinates of Z108, to 0.1 mm.
    EXPECT_NE(text.output.find("Z108   40759.37693  27816.11664"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("converged"), std::string::npos);
    const tool_run json = run_tool(files + " --format json");
    ASSERT_EQ(json.exit_status, 0) << json.errors;
    // Only the opening of each JSON field is sought, not its values.
    for (const char* field :
         {"\"ellipse\": {\"a\": ", "\"orientations\": [", "\"relative\": [", "\"corrections\": ["}) {
        EXPECT_NE(json.output.find(field), std::string::npos) << field;
    }
    const tool_run csv = run_tool(files + " --format csv");
    ASSERT_EQ(csv.exit_status, 0) << csv.errors;
    // Compares just the CSV header line, everything before the first newline.
    EXPECT_EQ(csv.output.substr(0, csv.output.find('\n')),
              "id,line,kind,at,from,to,set,value,sigma,v,qvv,r,tau,critical_tau,mdb,gross_error,controlled");
    const tool_run markdown = run_tool(files + " --format markdown");
    ASSERT_EQ(markdown.exit_status, 0) << markdown.errors;
    // Each section heading must appear somewhere in the Markdown report.
    for (const char* section : {"## Points", "## Error ellipses", "## Relative error ellipses", "## Orientations"}) {
        EXPECT_NE(markdown.output.find(section), std::string::npos) << section;
    }
}

// The drawing: the planted blunder's line thick and red, each unknown
// point's ellipse, and the scale bar's label.
TEST(critical_tau_adjust_plane, draws_the_network_with_its_ellipses_and_a_scale_bar)
{
    const scratch_folder folder;
    const std::string plot = (folder.path() / "network.svg").string();
    // The macro is a string literal joined to its neighbours at compile time; only the scratch
    // plot path is appended at run time.
    const tool_run run =
        run_tool("adjust " PLANE_EXAMPLES "/observations.csv --points " PLANE_EXAMPLES "/points.csv --snoop --plot '" +
                 plot + "'");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string svg = read_file(plot);
    // The scale bar's label: the ellipses are drawn magnified and the bar has a stated length.
    EXPECT_NE(svg.find("magnified 20000 times; the bar is 2 mm"), std::string::npos);
    // The legend must use the plane wording; the levelling wording "fixed height" must not appear
    // anywhere.
    EXPECT_NE(svg.find(">fixed point</text>"), std::string::npos);
    EXPECT_EQ(svg.find("fixed height"), std::string::npos);
    std::size_t ellipses = 0;
    // Counts every polyline in the file as one ellipse, so any other polyline in the picture would
    // change the count.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        ++ellipses;
    }
    EXPECT_EQ(ellipses, 4U);  // C, D, E and F
}

// The summary table: the rows every kind of network writes, in the order a
// levelling summary has them, then the iteration's and the snooping's; and
// the snooping rounds in JSON in a levelling report's shape.
TEST(critical_tau_adjust_plane, writes_the_summary_and_the_snooping_as_a_levelling_network_does)
{
    const scratch_folder folder;
    // With --output-dir the CSV tables go into files in that folder; the summary is read from
    // there.
    const tool_run run = run_tool("adjust " PLANE_EXAMPLES "/observations.csv --points " PLANE_EXAMPLES
                                  "/points.csv --snoop --format csv --output-dir '" +
                                  (folder.path() / "tables").string() + "'");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string summary = read_file(folder.path() / "tables/summary.csv");
    std::string keys;
    // Collects the first cell of each summary line, each followed by a space, so the expected list
    // ends with a space too.
    for (std::size_t start = 0; start < summary.size();) {
        const std::size_t end = summary.find('\n', start);
        // The key is the text from the line's start up to its first comma.
        keys += summary.substr(start, summary.find(',', start) - start) + " ";
        start = end + 1;
    }
    EXPECT_EQ(keys,
              "quantity alpha sigma0 n u r vtpv sigma0_hat global_statistic global_lower global_upper global_accepted "
              "critical_tau_status critical_tau critical_tau_proven exact_tau delta0 redundancy_sum gross_errors "
              "steps converged confidence_scale snooping_removed snooping_end ");
    // Snooping removed one observation and ended clean; the two rows must be consecutive and in
    // this order.
    EXPECT_NE(summary.find("\nsnooping_removed,1\nsnooping_end,clean\n"), std::string::npos) << summary;
    const tool_run json = run_tool("adjust " PLANE_EXAMPLES "/observations.csv --points " PLANE_EXAMPLES
                                   "/points.csv --snoop --format json");
    ASSERT_EQ(json.exit_status, 0) << json.errors;
    EXPECT_NE(json.output.find("\"snooping\": {\"rounds\": [\n  {\"removed\": \"12\", \"line\": 13, "),
              std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find("], \"end\": \"clean\"}"), std::string::npos) << json.output;
}

// A free network, its datum over every point, in every format: the datum
// column and lines of the text, the datum object of the JSON, and the
// datum rows of the tables (the points --datum names join those the file
// marks).
TEST(critical_tau_adjust_plane, adjusts_a_free_network_in_the_datum_of_its_points)
{
    // A trilateration network with no fixed point.
    const std::string free = PLANE_PEER_NETWORKS "/hoepke_free_trilateration";
    const std::string files = "adjust " + free + "/observations.csv --points " + free + "/points.csv";
    const tool_run text = run_tool(files);
    ASSERT_EQ(text.exit_status, 0) << text.errors;
    // The counts are consistent: r = n - u + d = 27 - 16 + 3 = 14.
    for (const char* part : {"sx [mm]  sy [mm]  datum\n", "n 27, unknowns 16, datum defect 3, r = n - u + d = 14",
                             "datum defect 3: the network lacks translation (no fixed point), rotation",
                             "the 8 datum points (*)", "do not depend on the datum"}) {
        EXPECT_NE(text.output.find(part), std::string::npos) << part << " in " << text.output;
    }
    const tool_run json = run_tool(files + " --format json");
    ASSERT_EQ(json.exit_status, 0) << json.errors;
    // With no --datum the JSON lists the datum points, starting with 20 and 75.
    EXPECT_NE(json.output.find("\"datum\": {\"defect\": 3, \"points\": [\"20\", \"75\""), std::string::npos)
        << json.output;
    const scratch_folder folder;
    // Names 20 and 75 with --datum. The summary must list 8 datum points, those named plus the
    // ones the points file marks.
    const tool_run csv =
        run_tool(files + " --datum 20,75 --format csv --output-dir '" + (folder.path() / "tables").string() + "'");
    ASSERT_EQ(csv.exit_status, 0) << csv.errors;
    const std::string summary = read_file(folder.path() / "tables/summary.csv");
    EXPECT_NE(summary.find("\ndatum_defect,3\ndatum_points,20 75 86 87 1006 1011 1059 1087\n"), std::string::npos)
        << summary;
}

// A design: the observations without values, the points at their planned
// coordinates; r, MDB and a-priori ellipses, no v, tau or global test, and a
// picture of the planned network.
// An approximate point of the points file that no observation reaches is
// not adjusted, and the summary says so instead of leaving it out without a
// word (a fixed one stays in the table of points); the Portuguese report
// keeps the point in its numbers.
TEST(critical_tau_adjust_plane, says_which_points_no_observation_reaches)
{
    // The network is a shared plane network with n 5 and r 2.
    const scratch_folder folder;
    const std::string obs = folder.write("obs.csv", header + distances + directions + angle).string();
    // Z is approximate and Y fixed, and no observation uses either one.
    const std::string pts = folder.write("points.csv", points + "Z,7,7,approximate\nY,9,9,fixed\n").string();
    const tool_run text = run_tool("adjust '" + obs + "' --points '" + pts + "'");
    ASSERT_EQ(text.exit_status, 0) << text.errors;
    // The text report must say, on its own line, that Z was left out.
    EXPECT_NE(text.output.find("\nin no observation, and so left out: Z\n"), std::string::npos) << text.output;
    // Z must have no row of its own in the points table.
    EXPECT_EQ(text.output.find("\nZ "), std::string::npos) << text.output;
    // The same run with a Portuguese locale in the environment.
    const tool_run portuguese =
        tool_support::run_tool_with("LANG=pt_BR.UTF-8", "adjust '" + obs + "' --points '" + pts + "'");
    EXPECT_NE(portuguese.output.find("menor que 0.1 mm"), std::string::npos) << portuguese.output;
    // The Portuguese report must also name Z as left out.
    EXPECT_NE(portuguese.output.find("deixados de fora: Z\n"), std::string::npos) << portuguese.output;
}

// The design comments above describe this test.
TEST(critical_tau_adjust_plane, plans_a_network_not_yet_measured)
{
    const scratch_folder folder;
    // Every row leaves the value cell empty, which only --design accepts.
    const std::string obs =
        folder
            .write("planned.csv", header + "1,distance,,A,C,,,m,2,mm\n2,distance,,B,C,,,m,2,mm\n"
                                           "3,direction,,A,B,,,gon,10,cc\n"
                                           "4,direction,,A,C,,,gon,10,cc\n5,angle,B,C,A,,,gon,10,cc\n")
            .string();
    const std::string pts = folder.write("points.csv", points).string();
    const std::string plot = (folder.path() / "planned.svg").string();
    const tool_run text = run_tool("adjust '" + obs + "' --points '" + pts + "' --design --plot '" + plot + "'");
    ASSERT_EQ(text.exit_status, 0) << text.errors;
    // Same counts as the measured network, followed by the note that nothing is measured yet.
    EXPECT_NE(text.output.find("n 5, unknowns 3, r 2\ndesign (pre-analysis): nothing is measured yet"),
              std::string::npos)
        << text.output;
    // A design has no residuals, so no global test and no sigma0_hat lines are written.
    EXPECT_EQ(text.output.find("\nglobal test:"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("\nsigma0_hat "), std::string::npos) << text.output;
    // The picture's title marks the network as planned and repeats n and r.
    EXPECT_NE(read_file(plot).find("Planned plane network: n 5, r 2"), std::string::npos);
    const tool_run json = run_tool("adjust '" + obs + "' --points '" + pts + "' --design --format json");
    ASSERT_EQ(json.exit_status, 0) << json.errors;
    // rfind from position 0 tests that the JSON begins with the design flag.
    EXPECT_EQ(json.output.rfind("{\"design\": true, ", 0), 0U) << json.output;
    // Values that need measurements are written as JSON null, not left out.
    EXPECT_NE(json.output.find("\"global_test\": null"), std::string::npos);
    EXPECT_NE(json.output.find("\"v\": null"), std::string::npos);
}

// One refused plane network: its two files, any extra options, and the phrases the error must
// contain.
struct bad_plane {
    const char* name;
    std::string observations;
    std::string points;
    const char* options;
    // Parts of the message on standard error.
    std::vector<std::string> said;
};

// Prints a failing parameter by its name only.
std::ostream& operator<<(std::ostream& out, const bad_plane& row)
{
    return out << row.name;
}

// An empty fixture; every case is driven by its bad_plane row.
class critical_tau_adjust_plane_refuses : public ::testing::TestWithParam<bad_plane> {};

TEST_P(critical_tau_adjust_plane_refuses, naming_the_place_or_the_points)
{
    const bad_plane& row = GetParam();
    const scratch_folder folder;
    const std::string obs = folder.write("obs.csv", row.observations).string();
    const std::string pts = folder.write("points.csv", row.points).string();
    const std::string plot = (folder.path() / "network.svg").string();
    // Every row is run with --plot, so the check below that no picture exists covers the drawing
    // step too. The row's options come last.
    const tool_run run = run_tool("adjust '" + obs + "' --points '" + pts + "' --plot '" + plot + "' " + row.options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    // Each listed phrase must appear somewhere in the error text; their order and the rest of the
    // text are free.
    for (const std::string& part : row.said) {
        EXPECT_NE(run.errors.find(part), std::string::npos) << part << " in " << run.errors;
    }
    EXPECT_EQ(read_file(obs), row.observations);
    EXPECT_EQ(read_file(pts), row.points);
    EXPECT_FALSE(std::filesystem::exists(plot));
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau_adjust_plane, critical_tau_adjust_plane_refuses,
    ::testing::Values(bad_plane{"unknown_kind",
                                header + "1,distanse,,A,C,,94.3418,m,2,mm\n" + directions + angle,
                                points,
                                "",
                                {"line 2, column 2 (kind)", "distanse"}},
                      bad_plane{"unknown_unit",
                                header + "1,distance,,A,C,,94.3418,km,2,mm\n" + directions + angle,
                                points,
                                "",
                                {"line 2, column 8 (unit)", "km"}},
                      bad_plane{"unit_of_the_wrong_kind",
                                header + distances + "3,direction,,A,B,,0,m,10,cc\n" + angle,
                                points,
                                "",
                                {"line 4, column 8 (unit)", "no unit of angle"}},
                      bad_plane{"unreadable_angle",
                                header + distances + directions + "5,angle,B,C,A,,123\u00b075',dms,10,arcsec\n",
                                points,
                                "",
                                {"line 6, column 7 (value)", "cannot be read as an angle"}},
                      bad_plane{"zero_sigma",
                                header + "1,distance,,A,C,,94.3418,m,0,mm\n" + directions + angle,
                                points,
                                "",
                                {"line 2, column 9 (sigma)", "greater than 0"}},
                      bad_plane{"negative_distance",
                                header + "1,distance,,A,C,,-94.3418,m,2,mm\n" + directions + angle,
                                points,
                                "",
                                {"line 2, column 7 (value)", "greater than 0"}},
                      bad_plane{"angle_repeating_a_point",
                                header + distances + directions + "5,angle,B,C,B,,335.561,gon,10,cc\n",
                                points,
                                "",
                                {"line 6", "repeat"}},
                      bad_plane{"lonely_direction",
                                header + distances + "3,direction,,A,B,,0,gon,10,cc\n" + angle,
                                points,
                                "",
                                {"line 4", "one direction"}},
                      bad_plane{"no_coordinates_computable",
                                header + "1,distance,,A,C,,94.3418,m,2,mm\n3,distance,,A,B,,100,m,2,mm\n",
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,,,approximate\n",
                                "",
                                {"no approximate coordinates for C"}},
                      bad_plane{"point_missing",
                                header + distances + directions + "5,angle,B,D,A,,335.561,gon,10,cc\n",
                                points,
                                "",
                                {"line 6", "point D is missing from the points file"}},
                      bad_plane{"unknown_status",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,fix\nB,100,0,fixed\nC,50,80,approximate\n",
                                "",
                                {"line 2, column 4 (status): \"fix\" is no status"}},
                      bad_plane{"point_twice",
                                header + distances + directions + angle,
                                points + "A,0,1,fixed\n",
                                "",
                                {"point A is given twice", "line 5"}},
                      bad_plane{"not_converging",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,1e5,1e5,approximate\n",
                                "",
                                {"does not converge", "20 steps"}},
                      bad_plane{"diverging",
                                header + distances + "3,distance,,A,B,,100,m,2,mm\n",
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,50,1e-12,approximate\n",
                                "",
                                {"diverges"}},
                      bad_plane{"datum_rotation_and_scale",
                                header + "3,direction,,A,B,,0,gon,10,cc\n4,direction,,A,C,,335.5620,gon,10,cc\n" +
                                    angle,
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,approximate\nC,50,80,approximate\n",
                                "",
                                {"datum defect", "rotation", "scale"}},
                      // Two fixed points far off, and D and E held to a third, F,
                      // by distances alone: they may turn about F, a defect no
                      // count of fixed points shows, whose cofactors came out as
                      // kilometres.
                      bad_plane{"part_free_to_turn",
                                header + "1,distance,,A,B,,100.000,m,2,mm\n2,distance,,A,B,,100.001,m,2,mm\n"
                                         "3,distance,,D,F,,94.3398,m,2,mm\n4,distance,,E,F,,94.3398,m,2,mm\n"
                                         "5,distance,,D,E,,100.000,m,2,mm\n",
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nF,5050,5080,fixed\n"
                                "D,5000,5000,approximate\nE,5100,5000,approximate\n",
                                "",
                                {"the observations leave undetermined"}},
                      bad_plane{"datum_translation",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,approximate\nB,100,0,approximate\nC,50,80,approximate\n",
                                "",
                                {"datum defect", "translation", "--datum free"}},
                      bad_plane{"levelling_options",
                                header + distances + directions + angle,
                                points,
                                "--fix A=1",
                                {"--fixed, --fix and --sigma-km are for levelling networks"}},
                      bad_plane{"point_determined_by_one_distance",
                                header + distances + directions + angle + "6,distance,,B,D,,111.80,m,2,mm\n",
                                points + "D,200,50,approximate\n",
                                "",
                                {"the observations leave undetermined y D", "observe them more"}},
                      bad_plane{"planned_point_determined_by_one_distance",
                                header + distances + directions + angle + "6,distance,,B,D,,,m,2,mm\n",
                                points + "D,200,50,approximate\n",
                                "--design",
                                {"the observations leave undetermined y D"}},
                      bad_plane{"empty_value_without_design",
                                header + "1,distance,,A,C,,,m,2,mm\n" + directions + angle,
                                points,
                                "",
                                {"line 2, column 7 (value): the cell is empty", "--design"}},
                      bad_plane{"design_without_planned_coordinates",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,,,approximate\n",
                                "--design",
                                {"point C has no planned coordinates (line 4)"}},
                      bad_plane{"design_and_snooping",
                                header + distances + directions + angle,
                                points,
                                "--design --snoop",
                                {"--design plans a network not yet measured"}},
                      bad_plane{"datum_file",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,approximate\nB,100,0,approximate\nC,50,80,approximate\n",
                                "--datum datum.csv",
                                {"--datum datum.csv: a datum file gives heights, for a levelling network"}},
                      bad_plane{"datum_with_nothing_to_fix",
                                header + distances + directions + angle,
                                points,
                                "--datum free",
                                {"the network has no datum defect"}},
                      bad_plane{"datum_point_not_in_the_network",
                                header + distances + directions + angle,
                                "name,x,y,status\nA,0,0,approximate\nB,100,0,approximate\nC,50,80,approximate\n",
                                "--datum A,Z",
                                {"datum point Z: it is not a point of the network"}},
                      bad_plane{"bad_unit_option",
                                header + distances + directions + angle,
                                points,
                                "--angle-unit km",
                                {"--angle-unit", "no unit of angle"}}),
    [](const ::testing::TestParamInfo<bad_plane>& info) { return std::string(info.param.name); });

}  // namespace
