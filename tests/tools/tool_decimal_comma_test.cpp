// critical-tau with the files and numbers of a spreadsheet set to
// Portuguese: semicolons, decimal commas, a byte order mark, CRLF line ends,
// Portuguese column names, and --decimal-comma output read back.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using tool_support::example_residuals;
using tool_support::lines_of;
using tool_support::read_file;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

// text with every from replaced by to.
std::string replaced(std::string text, char from, char to)
{
    // Works on the copy taken by value, so the caller's string is untouched. Callers swap ',' for
    // ';' before '.' for ','; in the other order 0.5 would become 0,5 and then 0;5, its new
    // decimal comma taken for a separator.
    std::ranges::replace(text, from, to);
    return text;
}

// The example's lines written again with another separator, decimal mark,
// line end and start.
std::string rewritten(const std::string& start, char separator, char decimal_mark, const std::string& line_end)
{
    std::string text = start;
    for (const std::string& line : lines_of(read_file(EXAMPLE_RESIDUALS))) {
        // The separator is swapped first, then the decimal mark: with ';' and ',' a row a,0.5,1
        // becomes a;0.5;1 and then a;0,5;1. With ',' and '.' both swaps change nothing, so the
        // comma_and_point form keeps the example's cells as they are.
        text += replaced(replaced(line, ',', separator), '.', decimal_mark) + line_end;
    }
    return text;
}

// One parameter of the suite: name is the test's name and printed form, and text builds the file
// only when the test runs.
struct file_form {
    const char* name;
    std::function<std::string()> text;
};

std::ostream& operator<<(std::ostream& out, const file_form& form)
{
    return out << form.name;
}

class the_example_written : public ::testing::TestWithParam<file_form> {};

// Every form of the same residuals gives the result of the example as the
// repository keeps it, in each of the test's formats.
TEST_P(the_example_written, gives_the_same_result)
{
    const scratch_folder folder;
    // The path goes in single quotes because run_tool's string is read as a shell command line, as
    // the redirections in the hostile rows show, and a space in the scratch path would split it.
    const std::string file = "'" + folder.write("residuals.csv", GetParam().text()).string() + "'";
    for (const char* format : {"text", "csv", "json"}) {
        const tool_run expected = run_tool("test " + example_residuals + " --r 8 --format " + format);
        const tool_run run = run_tool("test " + file + " --r 8 --format " + format);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.output, expected.output) << format;
        // Guards the expectation itself, since an empty or cut output on both sides would still
        // compare equal. For text the count is 13 + 1 * 3 = 16 lines, for csv 13 + 0 = 13, and for
        // json 16.
        EXPECT_EQ(lines_of(expected.output).size(), format == std::string("json") ? 16U : 13U + (format[0] == 't') * 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau_test, the_example_written,
    ::testing::Values(file_form{"comma_and_point", [] { return rewritten("", ',', '.', "\n"); }},
                      file_form{"semicolon_and_point", [] { return rewritten("", ';', '.', "\n"); }},
                      file_form{"semicolon_and_comma", [] { return rewritten("", ';', ',', "\n"); }},
                      file_form{"byte_order_mark_and_crlf", [] { return rewritten("\xEF\xBB\xBF", ';', ',', "\r\n"); }},
                      file_form{"portuguese_header",
                                [] {
                                    // find('\r') lands at the end of the header line, so substr
                                    // keeps its CRLF and every row after it, while the header is
                                    // swapped for Portuguese names with an accent.
                                    std::string text = rewritten("", ';', ',', "\r\n");
                                    return "Nome;De;Para;Resíduo;Desvio_V" + text.substr(text.find('\r'));
                                }},
                      file_form{"portuguese_header_unaccented",
                                [] {
                                    // The same swap with LF line ends and points, and names in
                                    // mixed case without accents, which must still be read as the
                                    // example's columns.
                                    std::string text = rewritten("", ',', '.', "\n");
                                    return "NOME,de,para,residuo,desvio" + text.substr(text.find('\n'));
                                }}),
    [](const ::testing::TestParamInfo<file_form>& info) { return std::string(info.param.name); });

// The students' example of the README: the example's residuals as a
// spreadsheet set to Portuguese saves them.
TEST(critical_tau_test, the_portuguese_example_holds_the_residuals_of_the_english_one)
{
    const std::string& english = example_residuals;
    const std::string portuguese = std::string("'") + EXAMPLE_RESIDUOS + "'";
    for (const char* format : {"text", "csv", "json"}) {
        const std::string options = std::string(" --r 8 --format ") + format;
        const tool_run run = run_tool("test " + portuguese + options);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.output, run_tool("test " + english + options).output) << format;
    }
}

TEST(critical_tau_test, decimal_comma_output_reads_back_as_the_same_residuals)
{
    const tool_run points = run_tool("test " + example_residuals + " --r 8 --format csv --digits 4");
    const tool_run commas = run_tool("test " + example_residuals + " --r 8 --format csv --digits 4 --decimal-comma");
    // ASSERT rather than EXPECT, because the lines below index lines_of(commas.output)[1], which
    // needs at least two lines.
    ASSERT_EQ(commas.exit_status, 0) << commas.errors;
    // The same cells, only the marks differ: no name of the example holds a point.
    EXPECT_EQ(commas.output, replaced(replaced(points.output, ',', ';'), '.', ','));
    // The planted observation as the example file holds it (0.0098, 0.0023).
    EXPECT_EQ(lines_of(commas.output)[1].rfind("dh07;0,0098;0,0023;", 0), 0U) << commas.output;
    // rfind(..., 0) above tests the start of the row and ends_with its end; the cells between are
    // left to the full comparison.
    EXPECT_TRUE(lines_of(commas.output)[1].ends_with(";true"));

    // Read back by the tool itself, the file gives the result of the example.
    const scratch_folder folder;
    const std::string file = "'" + folder.write("out.csv", commas.output).string() + "'";
    EXPECT_EQ(run_tool("test " + file + " --r 8").output, run_tool("test " + example_residuals + " --r 8").output);
}

TEST(critical_tau_table, decimal_comma_output_has_the_values_of_the_plain_csv)
{
    // The option values keep points and list commas, since --decimal-comma changes only what is
    // written. The grid is 2 levels by 2 values of n by r from 1 to 4.
    const std::string grid = "--alpha 0.05,0.01 --n 5,10 --r 1..4 --format csv";
    const tool_run points = run_tool("table " + grid);
    const tool_run commas = run_tool("table " + grid + " --decimal-comma");
    EXPECT_EQ(commas.exit_status, 0) << commas.errors;
    EXPECT_EQ(commas.output, replaced(replaced(points.output, ',', ';'), '.', ','));
    const tool_run exact = run_tool("table --n 5 --r 3 --exact --format csv --decimal-comma");
    EXPECT_EQ(exact.output,
              replaced(replaced(run_tool("table --n 5 --r 3 --exact --format csv").output, ',', ';'), '.', ','));
}

// The levelling example as a spreadsheet set to Portuguese saves it: the
// same adjustment, and its CSV with decimal commas holds the same values.
TEST(critical_tau_adjust, reads_and_writes_decimal_commas)
{
    const std::string examples = LEVELLING_EXAMPLES;
    const std::string fixed = " --fixed '" + examples + "/fixed_heights.csv'";
    const std::string english = "adjust '" + examples + "/observations.csv'" + fixed;
    const scratch_folder folder;
    std::string header_and_rows = replaced(replaced(read_file(examples + "/observations.csv"), ',', ';'), '.', ',');
    const std::size_t header_end = header_and_rows.find('\n');
    std::string header = header_and_rows.substr(0, header_end);
    // Each English name is replaced once, at its first place, by a Portuguese one in another case
    // (De, PARA, nome); a name absent from the header is passed over.
    for (const auto& [from, to] : {std::pair{"from", "De"}, std::pair{"to", "PARA"}, std::pair{"name", "nome"}}) {
        const std::size_t at = header.find(from);
        if (at != std::string::npos) {
            header.replace(at, std::string_view(from).size(), to);
        }
    }
    // substr(header_end) begins with the header's own '\n', so the renamed header joins the rows
    // without losing a line end; the byte order mark goes before it all.
    const std::filesystem::path file =
        folder.write("observacoes.csv", "\xEF\xBB\xBF" + header + header_and_rows.substr(header_end));
    const std::string portuguese = "adjust '" + file.string() + "'" + fixed;
    for (const char* format : {"text", "csv", "json"}) {
        // Only the Portuguese run gives --alpha, as 0,05, so the outputs match only if that is
        // read as the level the English run uses without it.
        const tool_run run = run_tool(portuguese + " --alpha 0,05 --format " + format);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.output, run_tool(english + " --format " + format).output) << format;
    }
    const tool_run points = run_tool(english + " --format csv");
    const tool_run commas = run_tool(english + " --format csv --decimal-comma");
    EXPECT_EQ(commas.exit_status, 0) << commas.errors;
    EXPECT_EQ(commas.output, replaced(replaced(points.output, ',', ';'), '.', ','));
}

TEST(critical_tau_conventions, decimal_comma_is_for_csv_only_and_changes_nothing_without_it)
{
    for (const char* command : {"table --n 5 --r 3", "test '" EXAMPLE_RESIDUALS "' --r 8",
                                "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100"}) {
        const tool_run run = run_tool(std::string(command) + " --decimal-comma");
        // Each of the three must fail as a bad setting: status 2 and nothing on standard output.
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.errors.find("--decimal-comma: only for --format csv"), std::string::npos) << run.errors;
    }
}

TEST(critical_tau_conventions, a_level_is_typed_with_a_decimal_comma_as_well)
{
    EXPECT_EQ(run_tool("test " + example_residuals + " --r 8 --alpha 0,01").output,
              run_tool("test " + example_residuals + " --r 8 --alpha 0.01").output);
    EXPECT_EQ(run_tool("table --alpha 0,05 --n 5..7 --r 2..4").output,
              run_tool("table --alpha 0.05 --n 5..7 --r 2..4").output);
    // With decimal commas the list of levels is split by ';', which is quoted so the shell does
    // not end the command there.
    EXPECT_EQ(run_tool("table --alpha '0,05;0,01' --n 5 --r 3").output,
              run_tool("table --alpha 0.05,0.01 --n 5 --r 3").output);
    EXPECT_EQ(run_tool("0,05 10 5").output, run_tool("0.05 10 5").output);
    // A value holding both a point and a comma is refused whole, quoted in the message, instead of
    // being read by either mark.
    const tool_run thousands = run_tool("table --alpha '1.000,5;0,01' --n 5 --r 3");
    EXPECT_EQ(thousands.exit_status, 2);
    EXPECT_EQ(thousands.errors, "critical-tau table: --alpha: \"1.000,5\" is not a decimal number\n");
}

}  // namespace
