// critical-tau test, adjust and table against hostile files, names and
// streams: a full disk, special files, streams that cannot be written,
// numbers beyond the range, impossible settings and bytes that are not text.
// Each row gives the exit status and a part of the message; the full-disk
// rows check that the old file is kept byte for byte.

#include "tool_run.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using tool_support::read_file;
using tool_support::replaced;
using tool_support::run_tool;
using tool_support::run_tool_limited;
using tool_support::scratch_folder;
using tool_support::tool_run;

// These are the contents that rows marked kept must still hold after a failed write; the test
// reads them before the run and compares them after it.
const std::string old_svg = "<svg>an earlier picture, to be kept</svg>\n";
const std::string old_png = "\x89PNG an earlier picture, to be kept\n";
const std::string old_table = "an earlier table, to be kept\n";

// 1,000 measurements of one line at equal sigma: r = 999.
std::string repeated_line()
{
    // Every row is a measurement from A to B, so with A fixed there are 1000 observations and one
    // unknown: r = 1000 - 1 = 999.
    std::string text = "from,to,dh,sigma\n";
    for (int i = 0; i < 1000; ++i) {
        // Even i gives 1.001 and odd i gives 0.999, 500 of each, so their mean is 1.000 and every
        // residual is 0.001 in size.
        text += i % 2 == 0 ? "A,B,1.001,0.001\n" : "A,B,0.999,0.001\n";
    }
    return text;
}

// The files every row may use, in the scratch folder.
void write_files(const scratch_folder& folder)
{
    // All files are written for every row, so each row finds the whole set whichever of them it
    // uses.
    folder.write("old.svg", old_svg);
    folder.write("old.png", old_png);
    // Three residuals: --r 2 fits them, while --r 5 and --n 2 are refused against this count of 3.
    folder.write("res.csv", "name,v,sigma_v\na,0.5,1\nb,1,1\nc,2,1\n");
    // 1/1e-320 = 1e320 lies beyond the largest double, about 1.8e308, although 1e-320 itself can
    // still be held as a subnormal.
    folder.write("subnormal.csv", "name,v,sigma_v\na,0.5,1\nb,1,1e-320\nc,2,1\n");
    // Both numbers fit a double, but their quotient 1e300/1e-10 = 1e310 does not.
    folder.write("huge.csv", "name,v,sigma_v\na,1e300,1e-10\nb,1,1\nc,2,1\n");
    // The s suffix makes a std::string that keeps the NUL inside a\0b; as a plain literal the text
    // would end at that byte, just after name,v,sigma_v\na.
    folder.write("nul.csv", "name,v,sigma_v\na\0b,0.5,1\nb,1,1\nc,2,1\n"s);
    // Bare CR line ends, with no LF anywhere in the file.
    folder.write("cr.csv", "name,v,sigma_v\ra,0.5,1\rb,1,1\rc,2,1\r");
    // A triangle whose differences sum to 1 + 1 - 2.001 = -0.001; with A fixed it has 3
    // observations and 2 unknowns, so r = 1. Fixed at 1e17, A lies where doubles step by 16 m
    // (2^56 < 1e17 < 2^57), and the millimetres are lost.
    folder.write("loop.csv", "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\nC,A,-2.001,0.001\n");
    // The pipe in x|y tests Markdown escaping and the escape byte before red tests how names are
    // shown; four observations among three points give r = 2 with A fixed.
    folder.write("net.csv", "name,from,to,dh,sigma\nx|y,A,B,1,0.001\n\x1B[31mred,B,C,1,0.001\n"
                            "c,C,A,-2.001,0.001\nd,A,C,2,0.001\n");
    // The same four observations under Portuguese column names, with desvio in place of sigma; the
    // row expects r 2 from it.
    folder.write("desvio.csv", "de,para,dh,desvio\nA,B,1,0.001\nB,C,1,0.001\nC,A,-2.001,0.001\nA,C,2,0.001\n");
    // With a sigma0 of 1 the weight would be 1/(1e-154)^2 = 1e308, far beyond the 1e+100 bound in
    // the row's message.
    folder.write("tiny_sigma.csv", "from,to,dh,sigma\nA,B,1,1e-154\nB,C,1,1e-154\nC,A,-2,1e-154\nA,C,2,1e-154\n");
    folder.write("repeated.csv", repeated_line());
    // tables already holds an observations.csv, so the full-disk and input-overwrite rows have an
    // old table to keep.
    std::filesystem::create_directory(folder.path() / "tables");
    folder.write("tables/observations.csv", old_table);
    // A plane network whose points file, and another whose observations file,
    // bear the names of the plane tables.
    const std::string plane_points = "name,x,y,status\nA,0,0,fixed\nB,100,0,fixed\nC,50,80,approximate\n";
    const std::string plane_observations =
        "kind,from,to,value,sigma\ndistance,A,C,94.34,2\ndistance,B,C,94.34,2\ndistance,A,B,100.001,2\n";
    // With these as inputs, --output-dir D/tables would write a table over its own input file,
    // which the rows expect to be refused with the file kept.
    folder.write("tables/points.csv", plane_points);
    folder.write("plane.csv", plane_observations);
    folder.write("plane_points.csv", plane_points);
    folder.write("tables/orientations.csv", plane_observations);
    std::filesystem::create_directory(folder.path() / "locked");
    folder.write("locked/heights.csv", old_table);
    // Only the owner may read heights.csv, so writing that table fails even though the other
    // tables in locked could be written.
    std::filesystem::permissions(folder.path() / "locked/heights.csv", std::filesystem::perms::owner_read);
    folder.write("readonly.svg", old_svg);
    // Read permission alone for owner, group and others, so replacing this plot must fail with
    // Permission denied.
    std::filesystem::permissions(folder.path() / "readonly.svg", std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::group_read |
                                                                     std::filesystem::perms::others_read);
    // A named pipe under the plot's name; the row expects it refused as not a regular file and
    // still a FIFO afterwards.
    mkfifo((folder.path() / "fifo.svg").c_str(), 0600);
    // A link to a device: the path itself is a symlink and what it leads to is no regular file.
    std::filesystem::create_symlink("/dev/null", folder.path() / "null.svg");
}

// Adjacent literals join the macro path into one argument string with both paths quoted; rows
// refer to it as NET.
const std::string example_network =
    "'" LEVELLING_EXAMPLES "/observations.csv' --fixed '" LEVELLING_EXAMPLES "/fixed_heights.csv'";

// Rows fill the fields in order and leave the rest at their defaults: a row of five fields checks
// no output text, keeps no file and runs no check.
struct hostile_case {
    const char* item;                   // the fault it guards against
    std::string arguments;              // D/ stands for the scratch folder, NET for the example network
    std::uint64_t file_size_limit = 0;  // bytes, 0 for none
    int exit_status = 0;
    const char* errors = nullptr;  // a part of standard error; nullptr: it is empty
    const char* output = "";       // a part of standard output
    const char* kept = "";         // a file of the folder kept byte for byte
    // Extra expectations run after the common ones, given the scratch folder and the run.
    std::function<void(const std::filesystem::path&, const tool_run&)> check = {};
};

// Prints only item, which also names each instance of the suite.
std::ostream& operator<<(std::ostream& out, const hostile_case& row)
{
    return out << row.item;
}

class critical_tau_meets : public ::testing::TestWithParam<hostile_case> {};

TEST_P(critical_tau_meets, a_hostile_case_with_the_right_status_and_message)
{
    const hostile_case& row = GetParam();
    const scratch_folder folder;
    // A fresh folder with the full set of files for each row, so no row sees what another wrote.
    write_files(folder);
    const std::string where = folder.path().string() + "/";
    // D/ becomes the folder path with its slash and NET the quoted example network; D/ is expanded
    // again in the expected message below, but not in the output part.
    const std::string arguments = replaced(replaced(row.arguments, "D/", where), "NET", example_network);
    // Read before the run so the comparison afterwards sees the bytes as they were; an empty kept
    // reads nothing.
    const std::string before = row.kept[0] == '\0' ? "" : read_file(folder.path() / row.kept);
    // A nonzero limit runs the tool under a cap on file size, 1500 bytes in the full-disk rows,
    // whose writes then fail with File too large.
    const tool_run run =
        row.file_size_limit > 0 ? run_tool_limited(row.file_size_limit, arguments) : run_tool(arguments);
    EXPECT_EQ(run.exit_status, row.exit_status) << run.errors;
    // nullptr demands an empty standard error; otherwise the given text must appear somewhere in
    // it.
    if (row.errors == nullptr) {
        EXPECT_EQ(run.errors, "");
    } else {
        EXPECT_NE(run.errors.find(replaced(row.errors, "D/", where)), std::string::npos) << run.errors;
    }
    // find of an empty string returns 0, so rows whose output part is "" pass this check whatever
    // was printed.
    EXPECT_NE(run.output.find(row.output), std::string::npos) << run.output;
    if (row.kept[0] != '\0') {
        EXPECT_EQ(read_file(folder.path() / row.kept), before);
        // Nothing is left beside it.
        for (const auto& entry : std::filesystem::directory_iterator((folder.path() / row.kept).parent_path())) {
            // Any entry of the kept file's folder with .partial in its name, such as a temporary
            // left by the failed write, fails the row.
            EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
        }
    }
    // An empty std::function tests false, so rows without a check skip this.
    if (row.check) {
        row.check(folder.path(), run);
    }
}

// Each row is named by its item through the last lambda, so a failure reports the fault it guards
// against.
INSTANTIATE_TEST_SUITE_P(
    critical_tau, critical_tau_meets,
    ::testing::Values(
        // 1: a write that fails part-way, as on a full disk, keeps the old file.
        hostile_case{"adjust_svg_on_a_full_disk", "adjust NET --plot D/old.svg", 1500, 1,
                     "D/old.svg: cannot be written (File too large)", "L9", "old.svg"},
        hostile_case{"adjust_png_on_a_full_disk", "adjust NET --plot D/old.png", 1500, 1,
                     "D/old.png: cannot be written (File too large)", "L9", "old.png"},
        hostile_case{"test_svg_on_a_full_disk", "test D/res.csv --r 2 --plot D/old.svg", 1500, 1,
                     "D/old.svg: cannot be written (File too large)", "critical tau", "old.svg"},
        hostile_case{"table_svg_on_a_full_disk", "table --n 5 --r 3 --plot D/old.svg", 1500, 1,
                     "D/old.svg: cannot be written (File too large)", "", "old.svg"},
        hostile_case{"csv_tables_on_a_full_disk", "adjust NET --format csv --output-dir D/tables", 1500, 1,
                     "D/tables/observations.csv: cannot be written (File too large)", "L9", "tables/observations.csv"},
        // 2: |v|/sigma_v beyond the doubles, in every format.
        hostile_case{"test_subnormal_sigma", "test D/subnormal.csv --r 2", 0, 2,
                     "line 3, observation \"b\": |v|/sigma_v = 1/1e-320 is beyond the range of numbers"},
        hostile_case{"test_overflowing_tau_as_json", "test D/huge.csv --r 2 --format json", 0, 2,
                     "line 2, observation \"a\": |v|/sigma_v = 1e+300/1e-10 is beyond the range of numbers"},
        // 3: many repeated observations; weights beyond the adjustable range.
        hostile_case{"adjust_a_thousand_repeated_observations", "adjust D/repeated.csv --fix A=10", 0, 0, nullptr,
                     "r 999"},
        hostile_case{"adjust_tiny_standard_deviations", "adjust D/tiny_sigma.csv --fix A=10", 0, 2,
                     "dh 1 with standard deviation 1e-154 is out of the range that can be adjusted (the "
                     "weight sigma0^2/sigma^2 must lie between 1e-100 and 1e+100)"},
        // 4: every table of the report as CSV.
        hostile_case{"adjust_csv_tables_in_a_folder", "adjust NET --snoop --format csv --output-dir D/tables", 0, 0,
                     nullptr, "name,line,from,to,", "",
                     [](const std::filesystem::path& folder, const tool_run& run) {
                         // With --output-dir the observations table also goes to standard output,
                         // and the file must hold the same bytes.
                         EXPECT_EQ(read_file(folder / "tables/observations.csv"), run.output);
                         // rfind(..., 0) matches only at the start, so the heights table must open
                         // with its header and then BM1.
                         EXPECT_EQ(read_file(folder / "tables/heights.csv").rfind("point,height,sigma,fixed\nBM1,", 0),
                                   0U);
                         // The snooping table's first removal is L9, the observation the other NET
                         // rows look for in the output.
                         EXPECT_NE(read_file(folder / "tables/snooping.csv").find("\n1,L9,"), std::string::npos);
                         // The summary must record that one observation was removed by snooping.
                         EXPECT_NE(read_file(folder / "tables/summary.csv").find("\nsnooping_removed,1\n"),
                                   std::string::npos);
                     }},
        hostile_case{"adjust_csv_tables_never_replace_the_input",
                     "adjust D/tables/observations.csv --fix A=10 --format csv --output-dir D/tables", 0, 2,
                     "--output-dir: D/tables/observations.csv would overwrite the input file "
                     "D/tables/observations.csv",
                     "", "tables/observations.csv"},
        hostile_case{"plane_tables_never_replace_the_points",
                     "adjust D/plane.csv --points D/tables/points.csv --format csv --output-dir D/tables", 0, 2,
                     "--output-dir: D/tables/points.csv would overwrite the input file D/tables/points.csv", "",
                     "tables/points.csv"},
        hostile_case{"plane_tables_never_replace_the_observations",
                     "adjust D/tables/orientations.csv --points D/plane_points.csv --format csv --output-dir D/tables",
                     0, 2,
                     "--output-dir: D/tables/orientations.csv would overwrite the input file "
                     "D/tables/orientations.csv",
                     "", "tables/orientations.csv"},
        // The tables all or none: one that cannot be written (a read-only
        // heights.csv) keeps the others from being written too.
        hostile_case{"adjust_csv_tables_all_or_none", "adjust NET --format csv --output-dir D/locked", 0, 1,
                     "D/locked/heights.csv: cannot be written (Permission denied)", "L9", "locked/heights.csv",
                     [](const std::filesystem::path& folder, const tool_run&) {
                         // The Permission denied on heights.csv must leave locked without the
                         // other tables, written neither before the failure nor after it.
                         EXPECT_FALSE(std::filesystem::exists(folder / "locked/observations.csv"));
                         EXPECT_FALSE(std::filesystem::exists(folder / "locked/summary.csv"));
                     }},
        hostile_case{"adjust_csv_tables_need_csv", "adjust NET --output-dir D/tables", 0, 2,
                     "--output-dir: the tables are written as CSV; give --format csv", "", "tables/observations.csv"},
        // 5: a "|" in a name keeps the Markdown table whole.
        hostile_case{"adjust_markdown_pipe", "adjust D/net.csv --fix A=10 --format markdown", 0, 0, nullptr,
                     "| x\\|y |"},
        // 6: heights so large that the differences are lost.
        hostile_case{"adjust_huge_fixed_height", "adjust D/loop.csv --fix A=1e17", 0, 2,
                     "the height 1e+17 of \"A\" is held in steps of 16 m, too coarse"},
        // 7: settings that cannot be.
        hostile_case{"test_r_above_n", "test D/res.csv --r 5", 0, 2,
                     "--r: 5 degrees of freedom are more than the 3 observations"},
        hostile_case{"test_n_below_rows", "test D/res.csv --r 2 --n 2", 0, 2,
                     "--n: 2 observations are fewer than the 3 tested"},
        // 8: nothing tested is no success for --fail-on-outlier.
        hostile_case{"adjust_r_1_fail_on_outlier", "adjust D/loop.csv --fix A=10 --fail-on-outlier", 0, 1,
                     "--fail-on-outlier: nothing was tested, r = 1", "no critical tau"},
        hostile_case{"adjust_r_1_without_fail_on_outlier", "adjust D/loop.csv --fix A=10", 0, 0, nullptr,
                     "no critical tau"},
        // 9: names as given; nothing but a regular file is replaced.
        hostile_case{"test_plot_name_not_utf8", "test D/res.csv --r 2 --plot D/caf\xE9.svg", 0, 0, nullptr,
                     "critical tau", "",
                     [](const std::filesystem::path& folder, const tool_run&) {
                         // The byte 0xE9 on its own is not valid UTF-8; the plot must be created
                         // under exactly that byte.
                         EXPECT_TRUE(std::filesystem::is_regular_file(folder / "caf\xE9.svg"));
                         // No file may appear under the name with that byte turned into the UTF-8
                         // replacement character.
                         EXPECT_FALSE(std::filesystem::exists(folder / "caf\xEF\xBF\xBD.svg"));
                     }},
        hostile_case{"test_plot_onto_a_read_only_file", "test D/res.csv --r 2 --plot D/readonly.svg", 0, 1,
                     "critical-tau test: D/readonly.svg: cannot be written (Permission denied)", "critical tau",
                     "readonly.svg"},
        hostile_case{"test_plot_onto_a_fifo", "test D/res.csv --r 2 --plot D/fifo.svg", 0, 1,
                     "D/fifo.svg: cannot be written (it is not a regular file, and only a regular file is replaced)",
                     "critical tau", "",
                     [](const std::filesystem::path& folder, const tool_run&) {
                         // The pipe is still a pipe, so the tool did not replace it with a regular
                         // file.
                         EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo.svg"));
                     }},
        hostile_case{"adjust_plot_through_a_link_to_a_device", "adjust NET --plot D/null.svg", 0, 1,
                     "D/null.svg: cannot be written (it is not a regular file", "L9", "",
                     [](const std::filesystem::path& folder, const tool_run&) {
                         // The link survives as a link, and what it leads to is still the
                         // character device.
                         EXPECT_TRUE(std::filesystem::is_symlink(folder / "null.svg"));
                         EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
                     }},
        // 10: help and version into a full or closed standard output.
        hostile_case{"help_into_a_full_stdout", "--help >/dev/full", 0, 1,
                     "critical-tau: the result cannot be written to standard output"},
        hostile_case{"version_into_a_closed_stdout", "--version >&-", 0, 1,
                     "critical-tau: the result cannot be written to standard output"},
        hostile_case{"test_help_into_a_full_stdout", "test --help >/dev/full", 0, 1,
                     "critical-tau: the result cannot be written to standard output"},
        // 11: messages that tell what is wrong, and names shown safely.
        hostile_case{"test_nul_in_a_cell", "test D/nul.csv --r 2", 0, 2,
                     "D/nul.csv: line 2, column 1: a NUL byte, which no text holds"},
        hostile_case{"test_cr_line_ends", "test D/cr.csv --r 2", 0, 0, nullptr, "critical tau"},
        hostile_case{"adjust_sigma0_out_of_range", "adjust D/loop.csv --fix A=10 --sigma0 1e200", 0, 2,
                     "sigma0: must lie between 1e-30 and 1e+30, not 1e+200"},
        hostile_case{"adjust_portuguese_desvio", "adjust D/desvio.csv --fix A=10", 0, 0, nullptr, "r 2"},
        hostile_case{"adjust_control_characters_in_names", "adjust D/net.csv --fix A=10", 0, 0, nullptr, "\\x1B[31mred",
                     "",
                     [](const std::filesystem::path&, const tool_run& run) {
                         // The name is shown as the text \x1B, as the row's output part expects,
                         // and no raw escape byte reaches standard output.
                         EXPECT_EQ(run.output.find('\x1B'), std::string::npos);
                     }}),
    [](const ::testing::TestParamInfo<hostile_case>& info) { return std::string(info.param.item); });

}  // namespace
