// critical-tau table against the plain form, cell by cell, and its JSON and
// pictures read back.

#include "tool_run.hpp"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tool_support::run_tool;
using tool_support::split;
using tool_support::tool_run;

// Fields of a CSV without quotes, line by line, header first.
std::vector<std::vector<std::string>> csv_rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(text, '\n')) {
        rows.push_back(split(line, ','));
    }
    return rows;
}

// The cell as the plain form gives it: tau with 17 significant digits, "-"
// without a value, "error" when the computation fails.
std::string plain_tau(const std::string& alpha, const std::string& n, const std::string& r)
{
    const tool_run run = run_tool(alpha + ' ' + n + ' ' + r);
    if (run.exit_status == 1) {
        return "error";
    }
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> fields = split(run.output.substr(0, run.output.find('\n')), '\t');
    return fields.size() == 3 ? fields[1] : "-";
}

TEST(critical_tau_table, equals_the_plain_form_value_by_value)
{
    const tool_run table =
        run_tool("table --alpha 0.05,0.01,0 --n 0,1,2,10,25 --r -1..5,10,30 --format csv --digits 17");
    EXPECT_EQ(table.exit_status, 1) << "the cells of n = 0 fail";
    const std::vector<std::vector<std::string>> rows = csv_rows(table.output);
    ASSERT_EQ(rows.size(), 1U + 3 * 5);
    const std::vector<std::string>& header = rows[0];
    ASSERT_EQ(header.size(), 2U + 9);
    int values = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), header.size());
        for (std::size_t j = 2; j < header.size(); ++j) {
            const std::string r = header[j].substr(2);  // "r=5"
            const std::string plain = plain_tau(rows[i][0], rows[i][1], r);
            const std::string& cell = rows[i][j];
            SCOPED_TRACE("alpha " + rows[i][0] + " n " + rows[i][1] + " r " + r);
            if (plain == "-" || plain == "error") {
                EXPECT_EQ(cell, plain);
                continue;
            }
            // 17 decimals read back to the very double the plain form prints.
            EXPECT_EQ(std::strtod(cell.c_str(), nullptr), std::strtod(plain.c_str(), nullptr)) << cell << " " << plain;
            ++values;
        }
    }
    EXPECT_EQ(values, 3 * 4 * 6);
    EXPECT_NE(table.errors.find("critical-tau table: alpha 0.05, n 0, r 2: M6103: MATH"), std::string::npos)
        << table.errors;
}

TEST(critical_tau_table, exact_columns_equal_those_of_the_plain_form)
{
    const tool_run table = run_tool("table --alpha 0.05 --n 1,10 --r 2,5,30 --exact --format csv --digits 17");
    ASSERT_EQ(table.exit_status, 0) << table.errors;
    const std::vector<std::vector<std::string>> rows = csv_rows(table.output);
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_EQ(split(table.output, '\n')[0], "alpha,n,r,t,tau,t_exact,tau_exact,difference");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const tool_run plain = run_tool("--exact " + rows[i][0] + ' ' + rows[i][1] + ' ' + rows[i][2]);
        const std::vector<std::string> fields = split(plain.output.substr(0, plain.output.find('\n')), '\t');
        ASSERT_EQ(fields.size(), 6U) << plain.output;
        for (const auto& [table_column, plain_column] : {std::pair{3, 0}, {4, 1}, {5, 3}, {6, 4}}) {
            EXPECT_EQ(std::strtod(rows[i][table_column].c_str(), nullptr),
                      std::strtod(fields[plain_column].c_str(), nullptr))
                << "row " << i << " column " << table_column;
        }
        // The difference is small: 17 decimals hold it to 1e-17, not to its last bit.
        EXPECT_NEAR(std::strtod(rows[i][7].c_str(), nullptr), std::strtod(fields[5].c_str(), nullptr), 0.6e-17)
            << "row " << i;
    }
}

TEST(critical_tau_table, json_parses_with_nulls_and_reports_where_there_is_no_value)
{
    const tool_run run = run_tool("table --n 0,10 --r 1,5 --exact --format json");
    EXPECT_EQ(run.exit_status, 1);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.output), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.output;
    const QJsonArray cells = document.object().value(QStringLiteral("cells")).toArray();
    ASSERT_EQ(cells.size(), 4);
    const QJsonObject failed = cells[1].toObject();
    EXPECT_EQ(failed.value(QStringLiteral("n")).toInt(), 0);
    EXPECT_TRUE(failed.value(QStringLiteral("tau")).isNull());
    EXPECT_TRUE(failed.value(QStringLiteral("error")).toString().startsWith(QStringLiteral("M6103: MATH")));
    const QJsonObject no_value = cells[2].toObject();
    EXPECT_TRUE(no_value.value(QStringLiteral("tau")).isNull());
    EXPECT_FALSE(no_value.contains(QStringLiteral("error")));
    const QJsonObject value = cells[3].toObject();
    EXPECT_DOUBLE_EQ(value.value(QStringLiteral("tau")).toDouble(), 2.10);
    EXPECT_DOUBLE_EQ(value.value(QStringLiteral("t_exact")).toDouble(), 5.56);
}

TEST(critical_tau_table, draws_its_curves_as_png_and_svg)
{
    const tool_support::scratch_folder folder;
    for (const char* name : {"curves.png", "curves.SVG"}) {
        const std::filesystem::path picture = folder.path() / name;
        const tool_run run = run_tool("table --alpha 0.05,0.01 --n 0..50:5 --r 3,10 --plot '" + picture.string() + "'");
        EXPECT_EQ(run.exit_status, 1) << "n = 0 fails, and the picture is drawn all the same";
        if (picture.extension() == ".png") {
            const QImage image(QString::fromStdString(picture.string()));
            EXPECT_FALSE(image.isNull());
            EXPECT_GT(image.width(), 0);
        } else {
            const QSvgRenderer renderer(QString::fromStdString(picture.string()));
            EXPECT_TRUE(renderer.isValid());
        }
    }
}

// Where no cell has a value there is nothing to draw: the picture asked for
// is not written, an earlier one is kept, and the exit status says so.
TEST(critical_tau_table, draws_no_empty_chart)
{
    const tool_support::scratch_folder folder;
    const std::string earlier = "<svg>an earlier picture, to be kept</svg>\n";
    folder.write("good.svg", earlier);
    const tool_run failed =
        run_tool("table --n 5..30:5 --r 2..5 --alpha 5 --plot '" + (folder.path() / "good.svg").string() + "'");
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_NE(failed.errors.find("critical-tau table: --plot: no cell has a value to draw; "), std::string::npos)
        << failed.errors;
    EXPECT_EQ(tool_support::read_file(folder.path() / "good.svg"), earlier);
    const tool_run nothing = run_tool("table --n 5 --r 1 --plot '" + (folder.path() / "new.svg").string() + "'");
    EXPECT_EQ(nothing.exit_status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.svg"));
}

}  // namespace
