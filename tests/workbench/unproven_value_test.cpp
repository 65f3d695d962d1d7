// Values of the bisection, where the stop of the step-by-step search is not
// proven, are marked in every layout of a table and of the tau test, and
// nothing else is.

#include "workbench/critical_table.hpp"
#include "workbench/table_output.hpp"
#include "workbench/tau_test.hpp"
#include "workbench/test_report.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using textio::output_format;

// A level so near zero that the stop at r = 5 needs a walk of tens of
// thousands of points through rounding noise; a walk budget of 0 leaves it
// to the bisection.  r = 3 is a closed form, r = 1 has no value.
workbench::critical_table table_of(std::int64_t walk_budget, bool exact)
{
    workbench::table_request request{{1e-14}, {1}, {1, 3, 5}, exact};
    request.walk_budget = walk_budget;
    return workbench::compute_table(request);
}

constexpr std::int64_t no_budget = 0;
const std::int64_t default_budget = critical::search_options{}.walk_budget;

bool contains(const std::string& text, const std::string& pattern)
{
    return std::regex_search(text, std::regex(pattern));
}

TEST(unproven_values, are_marked_in_every_layout_of_a_table)
{
    const workbench::critical_table table = table_of(no_budget, false);
    ASSERT_FALSE(table.cell(0, 0, 2).course->stop_proven);
    EXPECT_TRUE(table.cell(0, 0, 1).course->stop_proven);
    EXPECT_EQ(table.unproven_cells(), 1U);

    const std::string note = "\n? the bisection's value, not the proven stop of the step-by-step search\n";
    const std::string text = workbench::render_table(table, output_format::text, 2);
    EXPECT_TRUE(contains(text, R"(\n1 +- +1\.73 +2\.24\?\n)")) << text;
    EXPECT_EQ(text.substr(text.size() - note.size()), note);

    const std::string markdown = workbench::render_table(table, output_format::markdown, 2);
    EXPECT_TRUE(contains(markdown, R"(\| 1 \| - \| 1\.73 \| 2\.24\? \|\n)")) << markdown;
    EXPECT_EQ(markdown.substr(markdown.size() - note.size()), note);

    const std::string latex = workbench::render_table(table, output_format::latex, 2);
    EXPECT_TRUE(contains(latex, R"(1 & -- & 1\.73 & 2\.24\? \\\\\n)")) << latex;
    EXPECT_EQ(latex.substr(latex.size() - note.size()), note);

    // CSV keeps to its rows.
    EXPECT_EQ(workbench::render_table(table, output_format::csv, 2), "alpha,n,r=1,r=3,r=5\n1e-14,1,-,1.73,2.24?\n");

    const std::string json = workbench::render_table(table, output_format::json, 2);
    EXPECT_TRUE(contains(json, R"("r": 3, "tau": 1\.73\},)")) << json;
    EXPECT_TRUE(contains(json, R"("r": 5, "tau": 2\.24, "stop_proven": false\})")) << json;

    // With the exact values: t and tau of the cell.
    const std::string list = workbench::render_table(table_of(no_budget, true), output_format::text, 2);
    EXPECT_TRUE(contains(list, R"(\n1e-14  1  5 +[0-9.]+\? +2\.24\? +[0-9.]+ +2\.24 +-?0\.00\n)")) << list;
}

TEST(unproven_values, leave_a_table_of_proven_values_as_it_was)
{
    const workbench::critical_table table = table_of(default_budget, true);
    EXPECT_EQ(table.unproven_cells(), 0U);
    for (const output_format format : {output_format::text, output_format::csv, output_format::markdown,
                                       output_format::latex, output_format::json}) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::string out = workbench::render_table(table, format, 4);
        EXPECT_EQ(out.find('?'), std::string::npos) << out;
        EXPECT_EQ(out.find("stop_proven"), std::string::npos) << out;
    }
}

TEST(unproven_values, are_marked_in_the_tau_test)
{
    const std::vector<workbench::observation> observations{{"a", 0.011, 0.004, 2}, {"b", -0.002, 0.004, 3}};
    critical::search_options no_walk;
    no_walk.walk_budget = no_budget;
    const workbench::tau_test_result bisected = workbench::run_tau_test(observations, 1e-14, 5, 5, no_walk);
    EXPECT_FALSE(bisected.critical_tau_proven);
    const workbench::tau_test_result proven = workbench::run_tau_test(observations, 1e-14, 5, 5);
    EXPECT_TRUE(proven.critical_tau_proven);

    const std::string text = workbench::render_test_report(bisected, output_format::text, 2);
    EXPECT_TRUE(contains(text, R"(\ncritical tau 2\.24\? \(alpha 1e-14, n 5, r 5\)\n)")) << text;
    EXPECT_TRUE(contains(text, "\n\\? the bisection's value, not the proven stop of the step-by-step search\n$"))
        << text;
    EXPECT_TRUE(
        contains(workbench::render_test_report(bisected, output_format::csv, 2), R"(\na,[^\n]*,2\.24\?,true\n)"));
    EXPECT_TRUE(contains(workbench::render_test_report(bisected, output_format::json, 2),
                         R"("critical_tau": 2\.2[0-9]*, "stop_proven": false,\n)"));
    for (const output_format format : {output_format::text, output_format::csv, output_format::json}) {
        const std::string out = workbench::render_test_report(proven, format, 2);
        EXPECT_EQ(out.find('?'), std::string::npos) << out;
        EXPECT_EQ(out.find("stop_proven"), std::string::npos) << out;
    }
}

}  // namespace
