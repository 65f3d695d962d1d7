// A value that is the bisection's, not the proven stop of the step-by-step
// search, is said so on standard error by every form of the tool, one line
// per input, and marked in its results.  The walk budget is shrunk for the
// tool through its environment, as only its tests do.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

using tool_support::example_residuals;
using tool_support::run_tool;
using tool_support::tool_run;

constexpr const char* note = "the bisection's value, not the proven stop of the step-by-step search\n";

// The tool's walk budget for as long as the object lives.
class walk_budget {
public:
    explicit walk_budget(const char* value) { setenv("CRITICAL_TAU_WALK_BUDGET", value, 1); }
    walk_budget(const walk_budget&) = delete;
    walk_budget& operator=(const walk_budget&) = delete;
    ~walk_budget() { unsetenv("CRITICAL_TAU_WALK_BUDGET"); }
};

TEST(unproven_value, plain_form_says_so_on_one_line_of_standard_error)
{
    const walk_budget none("0");
    const tool_run run = run_tool("1e-14 1 5");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, std::string("critical-tau: alpha 1e-14, n 1, r 5: ") + note);
    // The line on standard output keeps its form: t, tau and the steps.
    int tabs = 0;
    for (const char c : run.output) {
        tabs += c == '\t' ? 1 : 0;
    }
    EXPECT_EQ(tabs, 2) << run.output;
    EXPECT_EQ(run.output.back(), '\n');
}

TEST(unproven_value, is_not_reported_for_a_proven_stop)
{
    // The step-by-step search's own values (tests/critical/step_by_step_search.cpp):
    // the walk through the noise is proven within the budget.
    for (const char* budget : {"", "lots", "16777216"}) {
        SCOPED_TRACE(budget);
        const walk_budget setting(budget);
        const tool_run run = run_tool("1e-14 1 5");
        EXPECT_EQ(run.output, "4981.6360239873757\t2.2360677972930798\t9999015627\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.exit_status, 0);
    }
}

TEST(unproven_value, table_marks_the_cell_and_names_its_input)
{
    const walk_budget none("0");
    const tool_run run = run_tool("table --alpha 1e-14,0.05 --n 1 --r 3,5");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, std::string("critical-tau table: alpha 1e-14, n 1, r 5: ") + note);
    EXPECT_NE(run.output.find("1.73  2.24?\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1.65  1.81\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("\n? ") + note), std::string::npos) << run.output;
}

TEST(unproven_value, test_marks_the_critical_value_and_names_its_input)
{
    const walk_budget none("0");
    const tool_run run = run_tool("test " + example_residuals + " --alpha 1e-14 --n 12 --r 5");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, std::string("critical-tau test: alpha 1e-14, n 12, r 5: ") + note);
    EXPECT_NE(run.output.find("\ncritical tau 2.24? (alpha 1e-14, n 12, r 5)\n"), std::string::npos) << run.output;
}

TEST(unproven_value, adjust_marks_the_critical_value_in_every_form_and_names_its_input)
{
    const walk_budget none("0");
    const std::string network = std::string("adjust '") + LEVELLING_EXAMPLES + "/observations.csv' --fixed '" +
                                LEVELLING_EXAMPLES + "/fixed_heights.csv' --alpha 1e-12";
    const std::string stderr_line = std::string("critical-tau adjust: alpha 1e-12, n 14, r 8: ") + note;

    const tool_run text = run_tool(network);
    EXPECT_EQ(text.exit_status, 0);
    EXPECT_EQ(text.errors, stderr_line);
    EXPECT_NE(text.output.find("\ncritical tau 2.83? (alpha 1e-12, n 14, r 8)\n"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(std::string("\n? ") + note), std::string::npos) << text.output;

    const tool_run json = run_tool(network + " --format json");
    EXPECT_EQ(json.errors, stderr_line);
    EXPECT_NE(json.output.find("\"stop_proven\": false"), std::string::npos) << json.output;

    // With the search's own budget the same network is proven and unmarked.
    unsetenv("CRITICAL_TAU_WALK_BUDGET");
    const tool_run proven = run_tool(network + " --format json");
    EXPECT_EQ(proven.errors, "");
    EXPECT_EQ(proven.output.find("stop_proven"), std::string::npos) << proven.output;
}

}  // namespace
