// critical-tau lines FILE.gsi and adjust FILE.gsi: the lines of a digital
// level's file as the observations adjust reads, the checks on standard
// error, and the files refused with exit status 2.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using tool_support::run_tool;
using tool_support::run_tool_with;
using tool_support::scratch_folder;
using tool_support::tool_run;

const std::string real_file = LEVELLING_EXAMPLES "/dna03_bffb.gsi";

// One BF station, GSI-8 in millimetres: A to B, dh +0.300 m over 41 m.
const std::string one_station = "410001+00000001 \n"
                                "110002+0000000A 83..00+00000000 \n"
                                "110003+0000000A 32...0+00020000 331.00+00001500 \n"
                                "110004+0000000B 32...0+00021000 332.00+00001200 \n"
                                "110005+0000000B 573..0-00001000 574..0+00041000 83..00+00000300 \n";

TEST(ToolGsi, LinesWritesTheObservationsAdjustReads)
{
    const tool_run csv = run_tool("lines " + real_file + " --format csv");
    ASSERT_EQ(csv.exit_status, 0) << csv.errors;
    EXPECT_EQ(csv.output.substr(0, csv.output.find('\n')), "name,from,to,dh,distance,stations,method");
    // ((1.59977 - 1.38073) + (1.59980 - 1.38071)) / 2 + ((1.09401 - 1.78003) + (1.09382 - 1.77988)) / 2,
    // exact to the half of the readings' last digit; 100.501255 m of sight.
    EXPECT_NE(csv.output.find("\nL1,G,F,-0.466975,0.100501255,2,BFFB\n"), std::string::npos) << csv.output;
    // The checks on standard error: the two lines where the file disagrees
    // with itself and the pair run both ways that does not close.
    EXPECT_NE(csv.errors.find("critical-tau lines: warning: L8 (U to G"), std::string::npos) << csv.errors;
    EXPECT_NE(csv.errors.find("critical-tau lines: warning: L11 (R to M"), std::string::npos) << csv.errors;
    EXPECT_NE(csv.errors.find("L17 (I to N, lines 815-856) and L18 (N to I"), std::string::npos) << csv.errors;

    // The CSV adjusted is the file adjusted.
    const scratch_folder folder;
    const std::string observations = folder.write("lines.csv", csv.output).string();
    const std::string fixes = " --sigma-km 1 --fix G=0 --fix P=0";
    const tool_run from_csv = run_tool("adjust " + observations + fixes);
    const tool_run from_gsi = run_tool("adjust " + real_file + fixes);
    ASSERT_EQ(from_gsi.exit_status, 0) << from_gsi.errors;
    EXPECT_EQ(from_gsi.output, from_csv.output);
    EXPECT_NE(from_gsi.output.find("n 32, unknowns 18, r 14"), std::string::npos) << from_gsi.output;
    EXPECT_NE(from_gsi.errors.find("critical-tau adjust: warning: L11 (R to M"), std::string::npos);
    // Its Latin-1 words are the GSI reader's to decode: no note of a CSV
    // file read as Windows-1252.
    EXPECT_EQ(from_gsi.errors.find("Windows-1252"), std::string::npos) << from_gsi.errors;
}

// A GSI file is known by its first block as well as by its name, and a byte
// order mark an editor put before that block is passed over: the same
// lines, and adjust and loops read such a file as GSI, not as a CSV file.
TEST(ToolGsi, KnownByItsFirstBlockAndAfterAByteOrderMark)
{
    const scratch_folder folder;
    const tool_run plain = run_tool("lines " + folder.write("one.gsi", one_station).string());
    ASSERT_EQ(plain.exit_status, 0) << plain.errors;
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"bom.gsi", "\xEF\xBB\xBF" + one_station},
                                     {"survey_without_ending", one_station},
                                     {"bom_without_ending.txt", "\xEF\xBB\xBF" + one_station}}) {
        SCOPED_TRACE(name);
        const std::string file = folder.write(name, text).string();
        const tool_run lines = run_tool("lines " + file);
        EXPECT_EQ(lines.exit_status, 0) << lines.errors;
        EXPECT_EQ(lines.output, plain.output);
        const tool_run loops = run_tool("loops " + file + " --fix A=0");
        EXPECT_EQ(loops.exit_status, 0) << loops.errors;
    }
    // The real file under another name adjusts as it does under its own.
    const std::string renamed = folder.write("dna03", tool_support::read_file(real_file)).string();
    const std::string fixes = " --sigma-km 1 --fix G=0 --fix P=0";
    const tool_run as_gsi = run_tool("adjust " + real_file + fixes);
    const tool_run renamed_run = run_tool("adjust " + renamed + fixes);
    ASSERT_EQ(renamed_run.exit_status, 0) << renamed_run.errors;
    EXPECT_EQ(renamed_run.output, as_gsi.output);
}

// A line run back to its start (A to A: one BF station out, 0.300 - 1.200 m
// back, over 101 m) is a check, not a height difference: lines, loops and
// adjust give its misclosure against the section tolerance, and loops and
// adjust leave it out, saying so, and go on with the rest.
TEST(ToolGsi, ALineRunBackToItsStartIsCheckedAndLeftOut)
{
    const std::string closed_line = "410006+00000001 \n"
                                    "110007+0000000A 83..00+00000000 \n"
                                    "110008+0000000A 32...0+00020000 331.00+00001500 \n"
                                    "110009+00000001 32...0+00021000 332.00+00001200 \n"
                                    "110010+00000001 573..0-00001000 574..0+00041000 83..00+00000300 \n"
                                    "110011+00000001 32...0+00030000 331.00+00000800 \n"
                                    "110012+0000000A 32...0+00030000 332.00+00002000 \n"
                                    "110013+0000000A 573..0-00001000 574..0+00101000 83..00-00000900 \n";
    const scratch_folder folder;
    const std::string file = folder.write("mixed.gsi", one_station + closed_line).string();
    const std::string misses = "L2 (A to A, lines 6-13): run back to its start, it misses it by -900.00 mm, more "
                               "than 1.27 mm (4 mm per square root of km)\n";
    const std::string left_out = "L2 (A to A, lines 6-13): run back to its start, it gives no height difference and "
                                 "is left out\n";
    const tool_run lines = run_tool("lines " + file);
    EXPECT_EQ(lines.exit_status, 0) << lines.errors;
    EXPECT_EQ(lines.errors, "critical-tau lines: warning: " + misses);
    const tool_run loops = run_tool("loops " + file + " --fix A=0");
    EXPECT_EQ(loops.exit_status, 0) << loops.errors;
    EXPECT_EQ(loops.errors, "critical-tau loops: warning: " + misses + "critical-tau loops: warning: " + left_out);
    EXPECT_NE(loops.output.find("points: 2; independent loops: 0;"), std::string::npos) << loops.output;
}

TEST(ToolGsi, DecimalCommaForTheSpreadsheet)
{
    const scratch_folder folder;
    const std::string file = folder.write("one.gsi", one_station).string();
    const tool_run run = run_tool("lines " + file + " --format csv --decimal-comma");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.output, "name;from;to;dh;distance;stations;method\nL1;A;B;0,3;0,041;1;BF\n");
    EXPECT_EQ(run.errors, "");
}

// loops reads the GSI file as it reads the observations lines writes from
// it: the same loops, lengths and misclosures, and neither asks for
// standard deviations, which misclosures do not use.
TEST(ToolGsi, LoopsOfTheFileAreThoseOfItsLines)
{
    const scratch_folder folder;
    const tool_run lines = run_tool("lines " + real_file + " --format csv");
    ASSERT_EQ(lines.exit_status, 0) << lines.errors;
    const std::string csv = folder.write("lines.csv", lines.output).string();
    const std::string settings = " --fix G=0 --fix P=0 --loop-tolerance 4";
    const tool_run from_csv = run_tool("loops " + csv + settings);
    const tool_run from_gsi = run_tool("loops " + real_file + settings);
    ASSERT_EQ(from_csv.exit_status, 0) << from_csv.errors;
    ASSERT_EQ(from_gsi.exit_status, 0) << from_gsi.errors;
    EXPECT_EQ(from_gsi.output, from_csv.output);
    EXPECT_NE(
        from_gsi.output.find("1   loop  F-G-F                L2 L1                                   0.201    0.11"),
        std::string::npos)
        << from_gsi.output;
    // The file's own findings, as lines gives them.
    EXPECT_NE(from_gsi.errors.find("critical-tau loops: warning: L17 (I to N, lines 815-856)"), std::string::npos)
        << from_gsi.errors;
}

TEST(ToolGsi, InPortuguese)
{
    const tool_run run = run_tool_with("LANG=pt_BR.UTF-8", "lines " + real_file);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_NE(run.output.find("distância [km]  estações  método"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("critical-tau lines: aviso: L17 (I a N, linhas 815-856) e L18 (N a I, linhas 857-878): "
                              "nivelamento e contranivelamento diferem de -73.36 mm"),
              std::string::npos)
        << run.errors;
    const tool_run bad =
        run_tool_with("LANG=pt_BR.UTF-8", "lines " + std::string(LEVELLING_EXAMPLES) + "/observations.csv");
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_NE(bad.errors.find("observations.csv: linha 1: isto não é um arquivo GSI"), std::string::npos) << bad.errors;
}

TEST(ToolGsi, BadFilesAndSettingsEndWithStatus2)
{
    const scratch_folder folder;
    const std::string good = folder.write("one.gsi", one_station).string();
    const std::string bad = folder.write("bad.gsi", one_station.substr(0, one_station.rfind("110005"))).string();
    const struct {
        std::string arguments;
        std::string said;
    } cases[] = {
        {"lines " + bad, "bad.gsi: line 4: the levelling line begun on line 1 ends without a station closed"},
        {"adjust " + bad + " --sigma-km 1 --fix A=0", "ends without a station closed"},
        {"adjust " + good + " --fix A=0", "give --sigma-km"},
        {"adjust " + good + " --fix A=0 --sigma-km 0", "sigma_km: must be a number greater than 0"},
        {"lines " + good + " --station-tolerance -1", "--station-tolerance: must be a number greater than 0"},
        {"lines " + good + " --format json", "--format"},
    };
    for (const auto& bad_case : cases) {
        const tool_run run = run_tool(bad_case.arguments);
        EXPECT_EQ(run.exit_status, 2) << bad_case.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(bad_case.said), std::string::npos) << bad_case.arguments << "\n" << run.errors;
        EXPECT_EQ(run.output, "") << bad_case.arguments;
    }
}

}  // namespace
