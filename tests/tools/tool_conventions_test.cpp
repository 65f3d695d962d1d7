// What every command-line tool owes its user: --help, --version, usage
// errors on standard error with status 2; and the plain form with --exact
// keeping its first three columns.

#include "project_version/project_version.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using tool_support::example_residuals;
using tool_support::run_tool;
using tool_support::tool_run;

TEST(critical_tau_conventions, help_on_the_tool_and_each_subcommand)
{
    // Each subcommand and the tool itself print usage to standard output with status 0.
    for (const char* arguments : {"--help", "-h", "table --help", "test --help", "adjust --help"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 0) << arguments;
        EXPECT_NE(run.output.find("Usage: critical-tau"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors, "") << arguments;
    }
    // Each subcommand's help lists an option of its own, and the top-level help names the adjust
    // subcommand.
    EXPECT_NE(run_tool("table --help").output.find("--exact"), std::string::npos);
    EXPECT_NE(run_tool("test --help").output.find("--fail-on-outlier"), std::string::npos);
    EXPECT_NE(run_tool("adjust --help").output.find("--snoop"), std::string::npos);
    EXPECT_NE(run_tool("--help").output.find("adjust"), std::string::npos);
}

TEST(critical_tau_conventions, version_on_the_tool_and_each_subcommand)
{
    for (const char* arguments : {"--version", "table --version", "test --version", "adjust --version"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 0) << arguments;
        // The version line is the same for the tool and every subcommand, taken from
        // project_version.
        EXPECT_EQ(run.output, std::string("critical-tau ") + project_version::version + "\n") << arguments;
    }
}

struct usage_case {
    // Also the suffix of the generated test name, so each must be unique and fit a test name.
    const char* name;
    const char* subcommand;
    const char* arguments;  // after the subcommand; FILE stands for the example residual file
};

// Lets gtest print a failing case as the command line it ran.
std::ostream& operator<<(std::ostream& out, const usage_case& row)
{
    return out << row.subcommand << ' ' << row.arguments;
}

class critical_tau_usage_error : public ::testing::TestWithParam<usage_case> {};

// A subcommand's bad command line: its name and the reason on standard
// error, nothing on standard output, status 2.
TEST_P(critical_tau_usage_error, is_reported_on_standard_error_with_status_2)
{
    const usage_case& row = GetParam();
    std::string arguments = row.arguments;
    // Only the first occurrence of FILE is replaced, which is enough because no case uses it
    // twice.
    if (const std::size_t file = arguments.find("FILE"); file != std::string::npos) {
        arguments.replace(file, 4, example_residuals);
    }
    const tool_run run = run_tool(std::string(row.subcommand) + ' ' + arguments);
    EXPECT_EQ(run.exit_status, 2) << run.errors;
    EXPECT_EQ(run.output, "");
    // rfind at position 0 tests that standard error begins with "critical-tau SUBCOMMAND: ".
    EXPECT_EQ(run.errors.rfind(std::string("critical-tau ") + row.subcommand + ": ", 0), 0U) << run.errors;
}

// Instances are named by the name field of each case.
INSTANTIATE_TEST_SUITE_P(
    critical_tau, critical_tau_usage_error,
    ::testing::Values(usage_case{"table_without_lists", "table", ""}, usage_case{"table_without_r", "table", "--n 5"},
                      usage_case{"table_without_n", "table", "--r 2"},
                      usage_case{"table_unknown_format", "table", "--n 5 --r 2 --format xml"},
                      usage_case{"table_too_many_digits", "table", "--n 5 --r 2 --digits 18"},
                      usage_case{"table_negative_digits", "table", "--n 5 --r 2 --digits -1"},
                      usage_case{"table_word_for_n", "table", "--n x --r 2"},
                      usage_case{"table_backward_range", "table", "--n 5..1 --r 2"},
                      usage_case{"table_open_level_list", "table", "--n 5 --r 2 --alpha 0.05,"},
                      usage_case{"table_picture_of_unknown_kind", "table", "--n 5 --r 2 --plot t.pdf"},
                      usage_case{"table_unknown_option", "table", "--n 5 --r 2 --bogus"},
                      usage_case{"table_too_large", "table", "--n 1..10000 --r 1..10000"},
                      usage_case{"test_without_file", "test", ""}, usage_case{"test_without_r", "test", "FILE"},
                      usage_case{"test_format_of_tables_only", "test", "FILE --r 5 --format latex"},
                      usage_case{"test_word_for_r", "test", "FILE --r x"},
                      usage_case{"test_r_without_tau", "test", "FILE --r 1"},
                      usage_case{"test_level_above_1", "test", "FILE --r 5 --alpha 1.5"},
                      usage_case{"test_level_0", "test", "FILE --r 5 --alpha 0"},
                      usage_case{"test_sigma0_0", "test", "FILE --r 5 --sigma0 0"},
                      usage_case{"test_negative_sigma0", "test", "FILE --r 5 --sigma0 -1"},
                      usage_case{"test_n_0", "test", "FILE --r 5 --n 0"},
                      usage_case{"test_second_file", "test", "FILE extra --r 5"},
                      usage_case{"test_picture_of_unknown_kind", "test", "FILE --r 5 --plot bars.jpg"},
                      usage_case{"adjust_without_file", "adjust", "--fix A=1"},
                      usage_case{"adjust_without_fixed_height", "adjust", "FILE"},
                      usage_case{"adjust_format_of_tables_only", "adjust", "FILE --fix A=1 --format latex"},
                      usage_case{"adjust_too_many_digits", "adjust", "FILE --fix A=1 --digits 18"},
                      usage_case{"adjust_word_for_sigma0", "adjust", "FILE --fix A=1 --sigma0 x"},
                      usage_case{"adjust_second_file", "adjust", "FILE extra --fix A=1"},
                      usage_case{"adjust_picture_of_unknown_kind", "adjust", "FILE --fix A=1 --plot n.jpg"}),
    [](const ::testing::TestParamInfo<usage_case>& info) { return std::string(info.param.name); });

TEST(critical_tau_conventions, arguments_of_the_plain_form_before_a_subcommand_are_refused)
{
    // Plain-form arguments, whether --exact or the numbers alpha, n and r, given before a
    // subcommand, must be refused with status 2 and nothing on standard output.
    for (const char* arguments : {"--exact table --n 5 --r 2", "0.05 10 5 table --n 5 --r 2"}) {
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.exit_status, 2) << arguments;
        EXPECT_EQ(run.output, "") << arguments;
        EXPECT_NE(run.errors.find("belong to the plain form"), std::string::npos) << run.errors;
    }
}

struct plain_case {
    const char* arguments;
    // Whether --exact is expected to add numbers or dashes after the three plain columns.
    bool exact_defined;
};

TEST(critical_tau_conventions, exact_values_follow_the_three_columns_of_the_plain_form)
{
    for (const plain_case& row : {plain_case{"0.05 10 5", true}, plain_case{"0.05 1 2", true},
                                  plain_case{"0 10 5", true}, plain_case{"1.5 1 2", false}}) {
        const tool_run plain = run_tool(row.arguments);
        const tool_run exact = run_tool(std::string("--exact ") + row.arguments);
        // --exact must give the same output whether it comes before or after the plain arguments.
        const tool_run exact_after = run_tool(std::string(row.arguments) + " --exact");
        ASSERT_EQ(plain.exit_status, 0) << row.arguments;
        ASSERT_EQ(exact.exit_status, 0) << row.arguments;
        EXPECT_EQ(exact.output, exact_after.output);
        // The plain output without its final newline; these are its three columns.
        const std::string three = plain.output.substr(0, plain.output.size() - 1);
        // The exact output must begin with those three columns unchanged, followed by a tab.
        ASSERT_EQ(exact.output.rfind(three + '\t', 0), 0U) << exact.output;
        const std::string extra = exact.output.substr(three.size());
        if (row.exact_defined) {
            // Tab, exact t, tab, exact tau, tab, course tau minus exact tau.
            char* end = nullptr;
            // The plain form's tau is its second column, after the first tab.
            const double course_tau = std::strtod(three.c_str() + three.find('\t') + 1, nullptr);
            const double t_exact = std::strtod(extra.c_str() + 1, &end);
            // Each value must end at a tab, so the separators are checked along with the numbers.
            ASSERT_EQ(*end, '\t') << extra;
            const double tau_exact = std::strtod(end + 1, &end);
            ASSERT_EQ(*end, '\t') << extra;
            const double difference = std::strtod(end + 1, &end);
            EXPECT_STREQ(end, "\n");
            EXPECT_GT(t_exact, 1.0);
            EXPECT_NEAR(tau_exact, course_tau, 0.001);
            // Exact equality requires the printed difference to read back as the difference of the
            // two printed taus.
            EXPECT_EQ(difference, course_tau - tau_exact);
        } else {
            // Where no exact value exists, three dashes take the place of the numbers.
            EXPECT_EQ(extra, "\t-\t-\t-\n");
        }
    }
}

TEST(critical_tau_conventions, exact_changes_nothing_where_the_plain_form_computes_nothing)
{
    // Inputs for which the plain form computes nothing; --exact must leave its output, errors and
    // status unchanged.
    for (const char* arguments : {"0.05 10 1", "0.05 0 5", "-0.1 1 4"}) {
        const tool_run plain = run_tool(arguments);
        const tool_run exact = run_tool(std::string("--exact ") + arguments);
        EXPECT_EQ(exact.output, plain.output) << arguments;
        EXPECT_EQ(exact.errors, plain.errors) << arguments;
        EXPECT_EQ(exact.exit_status, plain.exit_status) << arguments;
    }
}

}  // namespace
