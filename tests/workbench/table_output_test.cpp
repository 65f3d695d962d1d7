// A small table with a cell of each kind (a value, no value for r = 1, a
// failed computation for n = 0) in every format.

#include "textio/input_error.hpp"
#include "workbench/critical_table.hpp"
#include "workbench/table_output.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using textio::output_format;

class small_table : public ::testing::Test {
protected:
    static workbench::critical_table compute(bool exact, std::vector<double> alphas = {0.05})
    {
        return workbench::compute_table({std::move(alphas), {10, 0}, {1, 4, 5}, exact});
    }
};

TEST_F(small_table, keeps_every_kind_of_cell_in_its_place)
{
    const workbench::critical_table table = compute(false);
    EXPECT_TRUE(table.cell(0, 0, 0).course.not_computed());
    ASSERT_TRUE(table.cell(0, 0, 2).course.has_value());
    EXPECT_EQ(table.cell(0, 0, 2).course->search_steps, 8358);
    const critical::math_error* failure = table.cell(0, 1, 1).course.failure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->report_text(" "), "M6103: MATH - floating-point error: divide by zero");
    EXPECT_EQ(table.failed_cells(), 2U);
}

TEST_F(small_table, as_text)
{
    EXPECT_EQ(workbench::render_table(compute(false, {0.05, 0.01}), output_format::text, 2),
              "critical tau, alpha = 0.05\n"
              " n  r=1    r=4    r=5\n"
              "10    -   1.95   2.10\n"
              " 0    -  error  error\n"
              "\n"
              "critical tau, alpha = 0.01\n"
              " n  r=1    r=4    r=5\n"
              "10    -   1.98   2.18\n"
              " 0    -  error  error\n");
}

TEST_F(small_table, as_csv_with_the_level_in_the_first_column)
{
    EXPECT_EQ(workbench::render_table(compute(false, {0.05, 0.01}), output_format::csv, 3), "alpha,n,r=1,r=4,r=5\n"
                                                                                            "0.05,10,-,1.947,2.104\n"
                                                                                            "0.05,0,-,error,error\n"
                                                                                            "0.01,10,-,1.982,2.178\n"
                                                                                            "0.01,0,-,error,error\n");
}

TEST_F(small_table, as_markdown)
{
    EXPECT_EQ(workbench::render_table(compute(false), output_format::markdown, 2), "Critical tau, alpha = 0.05\n"
                                                                                   "\n"
                                                                                   "| n | r = 1 | r = 4 | r = 5 |\n"
                                                                                   "|--:|--:|--:|--:|\n"
                                                                                   "| 10 | - | 1.95 | 2.10 |\n"
                                                                                   "| 0 | - | error | error |\n");
}

TEST_F(small_table, as_a_booktabs_tabular)
{
    EXPECT_EQ(workbench::render_table(compute(false), output_format::latex, 2),
              "\\begin{tabular}{rrrr}\n"
              "\\toprule\n"
              "$\\alpha = 0.05$ & \\multicolumn{3}{c}{$r$} \\\\\n"
              "\\cmidrule(l){2-4}\n"
              "$n$ & 1 & 4 & 5 \\\\\n"
              "\\midrule\n"
              "10 & -- & 1.95 & 2.10 \\\\\n"
              "0 & -- & error & error \\\\\n"
              "\\bottomrule\n"
              "\\end{tabular}\n");
}

TEST_F(small_table, with_the_exact_values_gives_a_row_per_cell)
{
    EXPECT_EQ(workbench::render_table(compute(true), output_format::text, 4),
              "alpha   n  r       t     tau  t_exact  tau_exact  difference\n"
              " 0.05  10  1       -       -        -          -           -\n"
              " 0.05  10  4  7.3945  1.9473   7.3940     1.9473      0.0000\n"
              " 0.05  10  5  5.5625  2.1042   5.5621     2.1042      0.0000\n"
              " 0.05   0  1       -       -        -          -           -\n"
              " 0.05   0  4   error   error        -          -           -\n"
              " 0.05   0  5   error   error        -          -           -\n");
    const std::string csv = workbench::render_table(compute(true), output_format::csv, 6);
    EXPECT_EQ(csv.substr(0, csv.find("0.05,10,5")), "alpha,n,r,t,tau,t_exact,tau_exact,difference\n"
                                                    "0.05,10,1,-,-,-,-,-\n"
                                                    "0.05,10,4,7.394500,1.947293,7.394013,1.947286,0.000007\n");
}

TEST_F(small_table, as_json_lists_the_cells)
{
    EXPECT_EQ(workbench::render_table(compute(false), output_format::json, 2),
              "{\"cells\": [\n"
              "  {\"alpha\": 0.05, \"n\": 10, \"r\": 1, \"tau\": null},\n"
              "  {\"alpha\": 0.05, \"n\": 10, \"r\": 4, \"tau\": 1.95},\n"
              "  {\"alpha\": 0.05, \"n\": 10, \"r\": 5, \"tau\": 2.10},\n"
              "  {\"alpha\": 0.05, \"n\": 0, \"r\": 1, \"tau\": null},\n"
              "  {\"alpha\": 0.05, \"n\": 0, \"r\": 4, \"tau\": null, \"error\": \"M6103: MATH - floating-point error: "
              "divide by zero\"},\n"
              "  {\"alpha\": 0.05, \"n\": 0, \"r\": 5, \"tau\": null, \"error\": \"M6103: MATH - floating-point error: "
              "divide by zero\"}\n"
              "]}\n");
}

TEST(table_request, refuses_empty_lists_and_oversized_tables)
{
    EXPECT_THROW(workbench::check_table_request({{}, {1}, {2}, false}), textio::input_error);
    EXPECT_THROW(workbench::check_table_request({{0.05}, {}, {2}, false}), textio::input_error);
    EXPECT_THROW(workbench::check_table_request({{0.05}, {1}, {}, false}), textio::input_error);
    const std::vector<std::int32_t> thousand(1000, 5);
    EXPECT_NO_THROW(workbench::check_table_request({{0.05}, thousand, thousand, false}));
    EXPECT_THROW(workbench::check_table_request({{0.05, 0.01}, thousand, thousand, false}), textio::input_error);
}

}  // namespace
