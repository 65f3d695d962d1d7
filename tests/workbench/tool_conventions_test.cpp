// What every command-line tool owes its user: --help, --version, usage
// errors on standard error with status 2; and the plain form with --exact
// keeping its first three columns.

#include "project_version/project_version.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using tool_support::run_tool;
using tool_support::tool_run;

const std::string example = std::string("'") + EXAMPLE_RESIDUALS + "'";

TEST(critical_tau_conventions, help_on_the_tool_and_each_subcommand)
{
    for (const char* arguments : {"--help", "-h", "table --help", "test --help"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 0) << arguments;
        EXPECT_NE(run.output.find("Usage: critical-tau"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors, "") << arguments;
    }
    EXPECT_NE(run_tool("table --help").output.find("--exact"), std::string::npos);
    EXPECT_NE(run_tool("test --help").output.find("--fail-on-outlier"), std::string::npos);
}

TEST(critical_tau_conventions, version_on_the_tool_and_each_subcommand)
{
    for (const char* arguments : {"--version", "table --version", "test --version"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 0) << arguments;
        EXPECT_EQ(run.output, std::string("critical-tau ") + project_version::version + "\n") << arguments;
    }
}

class critical_tau_usage_error : public ::testing::TestWithParam<std::string> {};

// A subcommand's bad command line: its name and the reason on standard
// error, nothing on standard output, status 2.
TEST_P(critical_tau_usage_error, is_reported_on_standard_error_with_status_2)
{
    const std::string& arguments = GetParam();
    const tool_run run = run_tool(arguments);
    EXPECT_EQ(run.exit_status, 2) << run.errors;
    EXPECT_EQ(run.output, "");
    const std::string subcommand = arguments.substr(0, arguments.find(' '));
    EXPECT_EQ(run.errors.rfind("critical-tau " + subcommand + ": ", 0), 0U) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau, critical_tau_usage_error,
    ::testing::Values("table", "table --n 5", "table --r 2", "table --n 5 --r 2 --format xml",
                      "table --n 5 --r 2 --digits 18", "table --n 5 --r 2 --digits -1", "table --n x --r 2",
                      "table --n 5..1 --r 2", "table --n 5 --r 2 --alpha 0.05,", "table --n 5 --r 2 --plot t.pdf",
                      "table --n 5 --r 2 --bogus", "table --n 1..10000 --r 1..10000",
                      "test", "test " + example, "test " + example + " --r 5 --format latex",
                      "test " + example + " --r x", "test " + example + " --r 1",
                      "test " + example + " --r 5 --alpha 1.5", "test " + example + " --r 5 --alpha 0",
                      "test " + example + " --r 5 --sigma0 0", "test " + example + " --r 5 --sigma0 -1",
                      "test " + example + " --r 5 --n 0", "test " + example + " extra --r 5",
                      "test " + example + " --r 5 --plot bars.jpg"));

TEST(critical_tau_conventions, arguments_of_the_plain_form_before_a_subcommand_are_refused)
{
    for (const char* arguments : {"--exact table --n 5 --r 2", "0.05 10 5 table --n 5 --r 2"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 2) << arguments;
        EXPECT_EQ(run.output, "") << arguments;
        EXPECT_NE(run.errors.find("belong to the plain form"), std::string::npos) << run.errors;
    }
}

struct plain_case {
    const char* arguments;
    bool exact_defined;
};

TEST(critical_tau_conventions, exact_values_follow_the_three_columns_of_the_plain_form)
{
    for (const plain_case& row : {plain_case{"0.05 10 5", true}, plain_case{"0.05 1 2", true},
                                  plain_case{"0 10 5", true}, plain_case{"1.5 1 2", false}}) {
        const tool_run plain = run_tool(row.arguments);
        const tool_run exact = run_tool(std::string("--exact ") + row.arguments);
        const tool_run exact_after = run_tool(std::string(row.arguments) + " --exact");
        ASSERT_EQ(plain.exit_status, 0) << row.arguments;
        ASSERT_EQ(exact.exit_status, 0) << row.arguments;
        EXPECT_EQ(exact.output, exact_after.output);
        const std::string three = plain.output.substr(0, plain.output.size() - 1);
        ASSERT_EQ(exact.output.rfind(three + '\t', 0), 0U) << exact.output;
        const std::string extra = exact.output.substr(three.size());
        if (row.exact_defined) {
            // Tab, exact t, tab, exact tau, tab, course tau minus exact tau.
            char* end = nullptr;
            const double course_tau = std::strtod(three.c_str() + three.find('\t') + 1, nullptr);
            const double t_exact = std::strtod(extra.c_str() + 1, &end);
            ASSERT_EQ(*end, '\t') << extra;
            const double tau_exact = std::strtod(end + 1, &end);
            ASSERT_EQ(*end, '\t') << extra;
            const double difference = std::strtod(end + 1, &end);
            EXPECT_STREQ(end, "\n");
            EXPECT_GT(t_exact, 1.0);
            EXPECT_NEAR(tau_exact, course_tau, 0.001);
            EXPECT_EQ(difference, course_tau - tau_exact);
        } else {
            EXPECT_EQ(extra, "\t-\t-\t-\n");
        }
    }
}

TEST(critical_tau_conventions, exact_changes_nothing_where_the_plain_form_computes_nothing)
{
    for (const char* arguments : {"0.05 10 1", "0.05 0 5", "-0.1 1 4"}) {
        const tool_run plain = run_tool(arguments);
        const tool_run exact = run_tool(std::string("--exact ") + arguments);
        EXPECT_EQ(exact.output, plain.output) << arguments;
        EXPECT_EQ(exact.errors, plain.errors) << arguments;
        EXPECT_EQ(exact.exit_status, plain.exit_status) << arguments;
    }
}

}  // namespace
