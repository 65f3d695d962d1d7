// The progress bar stays away from quick tables and does not flood the
// terminal on long ones.

#include "workbench/progress_bar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using workbench::progress_bar;

TEST(progress_bar, appears_after_the_delay_at_most_ten_times_a_second_and_clears_its_line)
{
    std::vector<std::string> written;
    const progress_bar::clock::time_point start{};
    {
        progress_bar bar([&](const std::string& text) { written.push_back(text); }, start, 1s);
        bar.update(10, 100, start + 999ms);
        EXPECT_TRUE(written.empty());
        bar.update(50, 100, start + 1s);
        ASSERT_EQ(written.size(), 1U);
        EXPECT_EQ(written[0], "\r[###############               ]  50 % (50 of 100 cells)");
        bar.update(51, 100, start + 1050ms);
        EXPECT_EQ(written.size(), 1U);
        bar.update(60, 100, start + 1100ms);
        EXPECT_EQ(written.size(), 2U);
    }
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[2], "\r" + std::string(80, ' ') + "\r");
}

TEST(progress_bar, leaves_no_trace_when_it_never_appeared)
{
    std::vector<std::string> written;
    const progress_bar::clock::time_point start{};
    {
        progress_bar bar([&](const std::string& text) { written.push_back(text); }, start, 1s);
        bar.update(100, 100, start + 10ms);
        bar.finish();
    }
    EXPECT_TRUE(written.empty());
}

}  // namespace
