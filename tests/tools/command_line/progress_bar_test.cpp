// The progress bar stays away from quick tables and does not flood the
// terminal on long ones.

#include "command_line/progress_bar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tool::progress_bar;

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

TEST(progress_bar, draws_a_line_of_text_over_the_last_one)
{
    std::vector<std::string> written;
    std::vector<progress_bar::clock::duration> asked;
    const progress_bar::clock::time_point start{};
    {
        progress_bar bar([&](const std::string& text) { written.push_back(text); }, start, 1s);
        const auto text = [&](const std::string& line) {
            return [&asked, line](progress_bar::clock::duration elapsed) {
                asked.push_back(elapsed);
                return line;
            };
        };
        bar.update_line(text("early"), start + 500ms);
        bar.update_line(text("a longer line"), start + 1200ms);
        bar.update_line(text("too soon"), start + 1250ms);
        bar.update_line(text("short"), start + 1300ms);
        // The text is made only for a line that is drawn.
        ASSERT_EQ(asked.size(), 2U);
        EXPECT_EQ(asked[0], 1200ms);
        ASSERT_EQ(written.size(), 2U);
        EXPECT_EQ(written[0], "\ra longer line");
        EXPECT_EQ(written[1], "\rshort" + std::string(8, ' '));
    }
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[2], "\r" + std::string(80, ' ') + "\r");
}

TEST(search_progress_text, tells_the_points_done_and_the_pass_in_progress)
{
    EXPECT_EQ(tool::search_progress_text({4, 4, 0.634}, 12900ms),
              "searching: 4 points done, 4 in progress (63 %), 12 s");
    EXPECT_EQ(tool::search_progress_text({4687, 0, 0.0}, 3s), "searching: 4687 points done, 3 s");
}

}  // namespace
