// critical-tau loops and adjust --datum as a user runs them: the loops in
// every format, a free network's report in every format, and the datums
// and tolerances refused with exit status 2.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tool_support::lines_of;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

const std::string examples = LEVELLING_EXAMPLES;
// Misclosure 1 + 1 - 2 = 0; the file has neither a name nor a distance column.
const std::string closed_loop = "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\nC,A,-2,0.001\n";

TEST(critical_tau_loops, lists_the_example_loops_in_every_format)
{
    const std::string files = "'" + examples + "/observations.csv' --fixed '" + examples + "/fixed_heights.csv'";
    const tool_run text = run_tool("loops " + files + " --loop-tolerance 4");
    EXPECT_EQ(text.exit_status, 0) << text.errors;
    // A fixed-width row: number, kind, points, observations, length, misclosure, tolerance and the
    // within verdict.
    EXPECT_NE(text.output.find("1  loop  P5-P4-BM1-P1-P5   L7 L8 L1 L9     3.120   13.90            7.07      NO"),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("tolerance 4 mm sqrt(L km): 4 of 8 outside it"), std::string::npos) << text.output;
    const tool_run csv = run_tool("loops " + files + " --loop-tolerance 4 --format csv");
    const std::vector<std::string> rows = lines_of(csv.output);
    // The header and one row for each of the 8 loops and lines.
    ASSERT_EQ(rows.size(), 9U) << csv.output;
    EXPECT_EQ(rows[0], "number,kind,points,observations,length_km,misclosure,tolerance,within");
    // Lengths and misclosures are printed at full double precision, so only the row's start is
    // compared; the tolerance column follows it.
    EXPECT_EQ(rows[5].rfind("5,line,BM1-P1-P2-P3-BM2,L1 L2 L3 L4,2.9300000000000002,0.0014000000000002899,", 0), 0U)
        << rows[5];
    const tool_run json = run_tool("loops " + files + " --format json");
    EXPECT_NE(json.output.find("\"kind\": \"loop\", \"points\": [\"P2\", \"P5\", \"P1\", \"P2\"], \"observations\": "
                               "[\"L10\", \"-L9\", \"L2\"]"),
              std::string::npos)
        << json.output;
    // Without --loop-tolerance there is no tolerance, so both fields are null.
    EXPECT_NE(json.output.find("\"tolerance\": null, \"within\": null"), std::string::npos) << json.output;
    const tool_run markdown = run_tool("loops " + files + " --format markdown");
    EXPECT_EQ(markdown.output.rfind("## Loop misclosures\n\n| # | kind |", 0), 0U) << markdown.output;
}

TEST(critical_tau_loops, refuses_a_tolerance_it_cannot_apply)
{
    const scratch_folder folder;
    const std::string obs = folder.write("obs.csv", closed_loop).string();
    const tool_run no_distance = run_tool("loops '" + obs + "' --loop-tolerance 3");
    EXPECT_EQ(no_distance.exit_status, 2);
    EXPECT_EQ(no_distance.errors, "critical-tau loops: line 2: observation \"2\" has no distance: the tolerance k "
                                  "sqrt(L) needs the length of every line (a column \"distance\", km)\n");
    // A tolerance of 0 is a usage error, with nothing written to standard output.
    const tool_run zero = run_tool("loops '" + examples + "/observations.csv' --loop-tolerance 0");
    EXPECT_EQ(zero.exit_status, 2);
    EXPECT_NE(zero.errors.find("loop tolerance: must be a number greater than 0"), std::string::npos) << zero.errors;
    EXPECT_EQ(zero.output, "");
}

TEST(critical_tau_adjust_datum, reports_a_free_network_in_every_format)
{
    const scratch_folder folder;
    const std::string obs =
        folder.write("obs.csv", "from,to,dh,sigma\nA,B,1.002,0.001\nB,C,1,0.001\nC,A,-2,0.001\n").string();
    const std::string datum = folder.write("datum.csv", "point,height\nA,10\nB,11\n").string();
    const tool_run text = run_tool("adjust '" + obs + "' --datum '" + datum + "'");
    EXPECT_EQ(text.exit_status, 0) << text.errors;
    // Three observations, three unknowns and one datum defect give r = 3 - 3 + 1 = 1.
    EXPECT_NE(text.output.find("n 3, unknowns 3, datum defect 1, r = n - u + d = 1"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("do not depend on the datum"), std::string::npos) << text.output;
    // A datum can also be given as a list of points instead of a file.
    const tool_run json = run_tool("adjust '" + obs + "' --datum A,B --format json");
    EXPECT_NE(json.output.find("\"datum\": {\"defect\": 1, \"groups\": [[\"A\", \"B\", \"C\"]], \"points\": [\"A\", "
                               "\"B\"], \"rule\": \"minimum norm\""),
              std::string::npos)
        << json.output;
    // With --output-dir, the CSV tables are written as files in that folder.
    const tool_run summary = run_tool("adjust '" + obs + "' --datum free --format csv --output-dir '" +
                                      (folder.path() / "tables").string() + "'");
    EXPECT_EQ(summary.exit_status, 0) << summary.errors;
    const std::string tables = tool_support::read_file(folder.path() / "tables/summary.csv");
    EXPECT_NE(tables.find("datum_defect,1\ndatum_points,A B C\ndatum_rule,minimum_norm\n"), std::string::npos)
        << tables;
    EXPECT_EQ(
        tool_support::read_file(folder.path() / "tables/heights.csv").rfind("point,height,sigma,fixed,datum\n", 0), 0U);
    const tool_run markdown = run_tool("adjust '" + obs + "' --datum free --format markdown");
    EXPECT_NE(markdown.output.find("| point | height [m] | sigma [mm] | datum |"), std::string::npos)
        << markdown.output;
}

struct bad_datum {
    const char* name;
    std::string options;
    // The expected standard error after the "critical-tau adjust: " prefix.
    std::string message;  // standard error after "critical-tau adjust: "
};

class critical_tau_adjust_datum_refuses : public ::testing::TestWithParam<bad_datum> {};

TEST_P(critical_tau_adjust_datum_refuses, with_exit_status_2)
{
    const scratch_folder folder;
    // The closed loop A-B-C plus a pair D-E with no link to it, which gives two groups of points.
    const std::string obs = folder.write("obs.csv", closed_loop + "D,E,1,0.001\nE,D,-1,0.001\n").string();
    const tool_run run = run_tool("adjust '" + obs + "' " + GetParam().options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "critical-tau adjust: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau_adjust, critical_tau_adjust_datum_refuses,
    ::testing::Values(
        bad_datum{"not_in_the_network", "--datum A,Q", "--datum: the datum point \"Q\" is not a point of the network"},
        bad_datum{"cannot_fix_the_defect", "--datum A,B",
                  "no height is fixed; 2 points have no connection to a fixed height: \"D\", \"E\". The datum cannot "
                  "fix the defect: no datum point lies in this group (group 1: \"D\", \"E\")"},
        bad_datum{"already_fixed", "--fix A=1 --datum B,D",
                  "the datum point \"B\" lies in a group of points that a fixed height already fixes: a datum there "
                  "would change nothing"},
        bad_datum{"a_fixed_point", "--fix A=1 --datum A,D",
                  "--datum: the datum point \"A\" has a fixed height; the datum is made of points whose heights the "
                  "adjustment finds"},
        bad_datum{"missing_file", "--datum missing.csv", "missing.csv: cannot be opened (No such file or directory)"}),
    [](const ::testing::TestParamInfo<bad_datum>& info) { return std::string(info.param.name); });

}  // namespace
