// critical-tau test FILE: the example with its planted gross error, every
// kind of bad file, and the bar chart read back.

#include "support/svg_bars.hpp"
#include "tool_run.hpp"
#include "workbench_plot/pictures.hpp"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using tool_support::example_residuals;
using tool_support::lines_of;
using tool_support::read_file;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

constexpr int example_observations = 12;
constexpr const char* planted = "dh07";

// The tab-separated values of the plain form's one line.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t end = line.find_first_of("\t\n"); end != std::string::npos; end = line.find_first_of("\t\n", at)) {
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

TEST(critical_tau_test, flags_exactly_the_planted_gross_error_of_the_example)
{
    const tool_run run = run_tool("test " + example_residuals + " --r 8");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> lines = lines_of(run.output);
    ASSERT_EQ(lines.size(), 1U + example_observations + 3);
    // Largest first: the planted observation heads the list, and only it is marked.
    EXPECT_EQ(lines[1].rfind(planted, 0), 0U) << lines[1];
    const auto marked = std::count_if(lines.begin() + 1, lines.begin() + 1 + example_observations,
                                      [](const std::string& line) { return line.back() == '*'; });
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(lines[example_observations + 2], "critical tau 2.39 (alpha 0.05, n 12, r 8)");
    EXPECT_EQ(lines[example_observations + 3], "1 of 12 observations exceeds the critical tau (*): dh07");
}

TEST(critical_tau_test, fails_on_the_outlier_only_when_asked_to)
{
    EXPECT_EQ(run_tool("test " + example_residuals + " --r 8 --fail-on-outlier").exit_status, 3);
    // Without the planted observation nothing is flagged, and the status is 0 again.
    const scratch_folder folder;
    std::string clean;
    for (const std::string& line : lines_of(read_file(EXAMPLE_RESIDUALS))) {
        clean += line.rfind(planted, 0) == 0 ? "" : line + '\n';
    }
    const std::filesystem::path file = folder.write("clean.csv", clean);
    const tool_run run = run_tool("test '" + file.string() + "' --r 8 --fail-on-outlier");
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("no observation exceeds the critical tau"), std::string::npos);
}

TEST(critical_tau_test, csv_and_json_name_the_planted_observation_alone)
{
    const tool_run csv = run_tool("test " + example_residuals + " --r 8 --format csv");
    const std::vector<std::string> rows = lines_of(csv.output);
    ASSERT_EQ(rows.size(), 1U + example_observations);
    EXPECT_EQ(rows[0], "name,v,sigma_v,tau,critical_tau,gross_error");
    EXPECT_EQ(rows[1], "dh07,0.0098,0.0023,4.26,2.39,true");
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row.ends_with(",true"); }),
              1);

    const tool_run json = run_tool("test " + example_residuals + " --r 8 --format json --digits 5");
    QJsonParseError error{};
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(json.output), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.output;
    EXPECT_EQ(report.value(QStringLiteral("gross_errors")).toInt(), 1);
    // Full precision whatever --digits says: the very tau of the plain form.
    const tool_run plain = run_tool("0.05 12 8");
    const std::vector<std::string> values = fields_of(plain.output);
    ASSERT_EQ(values.size(), 3U) << plain.output;
    EXPECT_EQ(report.value(QStringLiteral("critical_tau")).toDouble(), std::stod(values[1]));
    EXPECT_NEAR(report.value(QStringLiteral("critical_tau")).toDouble(), 2.38605, 5e-6);
    const QJsonArray observations = report.value(QStringLiteral("observations")).toArray();
    ASSERT_EQ(observations.size(), example_observations);
    for (const QJsonValue& entry : observations) {
        const QJsonObject observation = entry.toObject();
        EXPECT_EQ(observation.value(QStringLiteral("gross_error")).toBool(),
                  observation.value(QStringLiteral("name")).toString() == QLatin1String(planted));
        // |v| / sigma_v to the last bit, not rounded to --digits.
        EXPECT_EQ(observation.value(QStringLiteral("tau")).toDouble(),
                  std::abs(observation.value(QStringLiteral("v")).toDouble()) /
                      observation.value(QStringLiteral("sigma_v")).toDouble());
    }
}

TEST(critical_tau_test, reads_cofactors_with_sigma0)
{
    const scratch_folder folder;
    // sigma_v = 0.002 sqrt(qvv): 0.004 and 0.001; the critical tau of
    // alpha 0.05, n 5, r 5 is 2.0490 (critical-tau 0.05 5 5).
    const std::filesystem::path file = folder.write("qvv.csv", "name;v;qvv\nA;0.0096;4\nB;-0.001;0.25\n");
    const tool_run run = run_tool("test '" + file.string() + "' --n 5 --r 5 --sigma0 0.002 --format csv --digits 3");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    ASSERT_EQ(lines_of(run.output).size(), 3U) << run.output;
    EXPECT_EQ(lines_of(run.output)[1], "A,0.0096,0.004,2.400,2.049,true");
    EXPECT_EQ(lines_of(run.output)[2], "B,-0.001,0.001,1.000,2.049,false");
}

struct bad_file {
    const char* name;
    std::string text;     // the file's contents
    const char* options;  // after FILE
    const char* message;  // after "critical-tau test: FILE: "
};

std::ostream& operator<<(std::ostream& out, const bad_file& row)
{
    return out << row.name;
}

class critical_tau_test_refuses : public ::testing::TestWithParam<bad_file> {};

// Each file is refused with its line and column, exit status 2, nothing on
// standard output, and the file left as it was.
TEST_P(critical_tau_test_refuses, naming_line_and_column)
{
    const bad_file& row = GetParam();
    const scratch_folder folder;
    const std::filesystem::path file = folder.write("residuals.csv", row.text);
    const tool_run run = run_tool("test '" + file.string() + "' --r 5 " + row.options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "critical-tau test: " + file.string() + ": " + row.message + "\n");
    EXPECT_EQ(read_file(file), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau_test, critical_tau_test_refuses,
    ::testing::Values(
        bad_file{"empty_file", "", "",
                 "line 1, column 1: the file is empty; a header line and a line per observation are expected"},
        bad_file{"blank_lines_only", "\n  \r\n", "",
                 "line 1, column 1: the file is empty; a header line and a line per observation are expected"},
        bad_file{"header_only", "name,v,sigma_v\n", "", "line 2, column 1: no observations after the header"},
        bad_file{"missing_name", "v,sigma_v\n1,2\n", "", "line 1: the header has no column \"name\""},
        bad_file{"missing_v", "name,w,sigma_v\na,1,2\n", "", "line 1: the header has no column \"v\""},
        bad_file{"missing_sigma_v", "name,v,sd\na,1,2\n", "", "line 1: the header has no column \"sigma_v\""},
        bad_file{"qvv_without_sigma0", "name,v,qvv\na,1,2\n", "",
                 "line 1: the header has no column \"sigma_v\" (the cofactors of the column \"qvv\" need --sigma0)"},
        bad_file{"sigma0_without_qvv", "name,v,sigma_v\na,1,2\n", "--sigma0 1",
                 "line 1: the header has no column \"qvv\" (--sigma0 scales the cofactors of a column \"qvv\")"},
        bad_file{"column_twice", "name,v,sigma_v,v\na,1,2,3\n", "",
                 "line 1, column 4: the column \"v\" appears twice (also column 2)"},
        bad_file{"word_for_residual", "name,v,sigma_v\na,1,2\nb,abc,2\n", "",
                 "line 3, column 2 (v): \"abc\" is not a number"},
        bad_file{"decimal_comma_between_commas", "name,v,sigma_v\na,\"0,5\",2\n", "",
                 "line 2, column 2 (v): \"0,5\" is not a number (decimals are written with a point)"},
        bad_file{"thousands_separator", "nome;Resíduo;desvio\na;1.000,5;2\n", "",
                 "line 2, column 2 (Resíduo): \"1.000,5\" is not a number (one decimal mark, a comma or a point, and "
                 "no thousands separators)"},
        bad_file{"portuguese_column_twice", "name;nome;v;sigma_v\na;b;1;2\n", "",
                 "line 1, column 2: the column \"nome\" appears twice (also column 1)"},
        bad_file{"infinite_residual", "name,v,sigma_v\na,inf,2\n", "", "line 2, column 2 (v): \"inf\" is not a number"},
        bad_file{"number_and_unit", "name,v,sigma_v\na,1,2 mm\n", "",
                 "line 2, column 3 (sigma_v): \"2 mm\" is not a number"},
        bad_file{"long_word", "name,v,sigma_v\na," + std::string(100, 'x') + ",2\n", "",
                 "line 2, column 2 (v): \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not a number"},
        bad_file{"empty_cell", "name,v,sigma_v\na,,2\n", "", "line 2, column 2 (v): the cell is empty"},
        bad_file{"zero_deviation", "name,v,sigma_v\na,1,2\nb,1,0\n", "",
                 "line 3, column 3 (sigma_v): the standard deviation must be greater than 0, not 0"},
        bad_file{"negative_deviation", "name,v,sigma_v\na,1,-0.002\n", "",
                 "line 2, column 3 (sigma_v): the standard deviation must be greater than 0, not -0.002"},
        bad_file{"zero_cofactor", "name,v,qvv\na,1,0\n", "--sigma0 1",
                 "line 2, column 3 (qvv): the cofactor must be greater than 0, not 0"},
        bad_file{"duplicated_name", "name,v,sigma_v\nP1,1,2\nP2,1,2\nP1,3,2\n", "",
                 "line 4, column 1 (name): the name \"P1\" is already on line 2"},
        bad_file{"empty_name", "name,v,sigma_v\n,1,2\n", "", "line 2, column 1 (name): the name is empty"},
        bad_file{"short_line", "name,v,sigma_v\na,1\n", "",
                 "line 2, column 3: the line ends here, the header has 3 columns"},
        bad_file{"long_line", "name,v,sigma_v\na,1,2,3\n", "",
                 "line 2, column 4: one field more than the 3 columns of the header"},
        bad_file{"open_quote", "name,v,sigma_v\n\"a,1,2\n", "",
                 "line 2, column 1: the quote is not closed on this line"},
        bad_file{"text_after_quote", "name,v,sigma_v\n\"a\"b,1,2\n", "",
                 "line 2, column 1: text after the closing quote"},
        bad_file{"nul_in_name", std::string("name,v,sigma_v\na\0b,1,2\n", 23), "",
                 "line 2, column 1: a NUL byte, which no text holds"}),
    [](const ::testing::TestParamInfo<bad_file>& info) { return std::string(info.param.name); });

TEST(critical_tau_test, refuses_a_file_it_cannot_open)
{
    const scratch_folder folder;
    const tool_run missing = run_tool("test '" + (folder.path() / "none.csv").string() + "' --r 5");
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_NE(missing.errors.find("none.csv: cannot be opened (No such file or directory)"), std::string::npos)
        << missing.errors;
    const tool_run folder_run = run_tool("test '" + folder.path().string() + "' --r 5");
    EXPECT_EQ(folder_run.exit_status, 2);
    EXPECT_NE(folder_run.errors.find("is a folder, not a file"), std::string::npos) << folder_run.errors;
}

TEST(critical_tau_test, reports_a_critical_value_that_cannot_be_computed_with_status_1)
{
    // A level too small to change (1 - alpha)^(1/n) in double precision.
    const tool_run run = run_tool("test " + example_residuals + " --r 8 --alpha 1e-20");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "critical-tau test: the critical value cannot be computed: M6103: MATH - floating-point error: divide by "
              "zero\n");
}

TEST(critical_tau_test, draws_one_bar_per_observation_and_marks_the_planted_one)
{
    const scratch_folder folder;
    const std::filesystem::path svg = folder.path() / "bars.svg";
    const std::filesystem::path png = folder.path() / "bars.png";
    ASSERT_EQ(run_tool("test " + example_residuals + " --r 8 --plot '" + svg.string() + "'").exit_status, 0);
    ASSERT_EQ(run_tool("test " + example_residuals + " --r 8 --plot '" + png.string() + "'").exit_status, 0);

    const tool_support::svg_contents contents = tool_support::read_svg(read_file(svg));
    EXPECT_TRUE(contents.parsed);
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg.string())).isValid());
    const auto count = [&](const char* colour) {
        const auto found = contents.rectangles_by_fill.find(QString::fromLatin1(colour));
        return found == contents.rectangles_by_fill.end() ? 0 : found->second;
    };
    EXPECT_EQ(count(workbench_plot::bar_colour) + count(workbench_plot::flagged_bar_colour), example_observations);
    EXPECT_EQ(count(workbench_plot::flagged_bar_colour), 1);

    const QImage image(QString::fromStdString(png.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
}

TEST(critical_tau_test, never_draws_over_the_residual_file)
{
    const scratch_folder folder;
    const std::string text = read_file(EXAMPLE_RESIDUALS);
    const std::filesystem::path file = folder.write("residuals.svg", text);
    const tool_run run = run_tool("test '" + file.string() + "' --r 8 --plot '" + file.string() + "'");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, "critical-tau test: --plot: the picture would overwrite the residual file\n");
    EXPECT_EQ(read_file(file), text);
}

}  // namespace
