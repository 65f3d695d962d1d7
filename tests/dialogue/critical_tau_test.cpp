// The dialogue's call of the critical value: the answers written back, the
// warning records for too few degrees of freedom, the MATH report of a
// failure and the checkpoint of a paused run.

#include "dialogue/critical_tau.hpp"

#include "critical/critical_value.hpp"
#include "records/console_connection.hpp"
#include "records/console_port.hpp"
#include "records/run_time_error.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace {

constexpr double widened_zero_alpha = 0.05000000074505806;

// The console as the warning records reach it.
class recording_port : public records::console_port {
public:
    int write_console_text(std::string_view text) override
    {
        shown.append(text);
        return static_cast<int>(text.size());
    }
    std::optional<std::string> read_console_line(int) override { return std::nullopt; }

    std::string shown;
};

class dialogue_critical_tau : public ::testing::Test {
protected:
    void SetUp() override { records::console().attach(&port_); }
    void TearDown() override
    {
        records::console().attach(nullptr);
        dialogue::set_search_checkpoint(nullptr);
    }

    recording_port port_;
};

// The same tau as the computation, the level left alone, nothing written.
TEST_F(dialogue_critical_tau, writes_the_computed_tau_back)
{
    for (const auto& [given_alpha, given_n, given_r] :
         {std::tuple{0.05, 1, 2}, std::tuple{0.05, 10, 3}, std::tuple{0.05, 10, 5}, std::tuple{0.05, 100, 100}}) {
        SCOPED_TRACE(given_r);
        double alpha = given_alpha;
        std::int32_t n = given_n;
        std::int32_t r = given_r;
        double tau = 0;
        dialogue::critical_tau(alpha, n, r, tau);
        const critical::critical_result value = critical::compute_critical_value(given_alpha, given_n, given_r);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(tau), std::bit_cast<std::uint64_t>(value->tau));
        EXPECT_EQ(alpha, given_alpha);
    }
    EXPECT_EQ(port_.shown, "");
}

// A zero level is replaced by the widened 0.05 in the caller's variable.
TEST_F(dialogue_critical_tau, rewrites_a_zero_level)
{
    for (const auto& [given_n, given_r] : {std::tuple{1, 2}, std::tuple{10, 3}, std::tuple{10, 5}, std::tuple{7, 12}}) {
        SCOPED_TRACE(given_r);
        double alpha = 0.0;
        std::int32_t n = given_n;
        std::int32_t r = given_r;
        double tau = 0;
        dialogue::critical_tau(alpha, n, r, tau);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(alpha), std::bit_cast<std::uint64_t>(widened_zero_alpha));
        const critical::critical_result with_005 = critical::compute_critical_value(widened_zero_alpha, n, r);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(tau), std::bit_cast<std::uint64_t>(with_005->tau));
    }
}

TEST_F(dialogue_critical_tau, too_few_degrees_write_the_warning_and_leave_tau_and_alpha)
{
    for (const std::int32_t given_r : {1, 0, -3, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(given_r);
        // A fresh console for each, as at the start of a run.
        records::console().attach(nullptr);
        port_.shown.clear();
        records::console().attach(&port_);
        double alpha = 0.0;
        std::int32_t n = 10;
        std::int32_t r = given_r;
        double tau = 0.0;
        dialogue::critical_tau(alpha, n, r, tau);
        // An empty row, then the warning on the next one.
        EXPECT_EQ(port_.shown, "\r\n" + std::string(dialogue::degrees_of_freedom_warning));
        EXPECT_EQ(tau, 0.0);
        EXPECT_EQ(alpha, 0.0);
    }
    EXPECT_EQ(dialogue::degrees_of_freedom_warning.size(), 54U);
}

// A failure ends the run with the MATH report and leaves tau.
TEST_F(dialogue_critical_tau, failures_raise_the_math_report)
{
    struct failure {
        double alpha;
        std::int32_t n;
        std::int32_t r;
        int number;
        const char* report;
    };
    for (const failure& row : {failure{0.05, 0, 5, 6103, "M6103: MATH\r\n- floating-point error: divide by zero"},
                               failure{-0.1, 1, 4, 6201, "M6201: MATH\r\n- sqrt: DOMAIN error"},
                               failure{1.0, -2, 4, 6202, "M6202: MATH\r\n- pow: SING error"}}) {
        SCOPED_TRACE(row.report);
        double alpha = row.alpha;
        std::int32_t n = row.n;
        std::int32_t r = row.r;
        double tau = 7.5;
        try {
            dialogue::critical_tau(alpha, n, r, tau);
            ADD_FAILURE() << "no run-time error";
        } catch (const records::run_time_error& error) {
            EXPECT_EQ(error.number(), row.number);
            EXPECT_EQ(error.report_text(), row.report);
        }
        EXPECT_EQ(tau, 7.5);
    }
}

int checkpoint_calls = 0;

void count_checkpoint()
{
    ++checkpoint_calls;
}

TEST_F(dialogue_critical_tau, passes_the_checkpoint_set_for_the_run)
{
    checkpoint_calls = 0;
    dialogue::set_search_checkpoint(count_checkpoint);
    double alpha = 0.01;
    std::int32_t n = 50;
    std::int32_t r = 30;
    double tau = 0;
    dialogue::critical_tau(alpha, n, r, tau);
    EXPECT_GE(checkpoint_calls, 1);

    checkpoint_calls = 0;
    dialogue::set_search_checkpoint(nullptr);
    dialogue::critical_tau(alpha, n, r, tau);
    EXPECT_EQ(checkpoint_calls, 0);
}

}  // namespace
