// A table computed on several threads holds, cell for cell, what one thread
// computes, in table order, and reports its progress to the end.

#include "workbench/critical_table.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Closed forms, searches of all lengths, no value (r <= 1) and failures
// (n = 0 divides by zero, a level of 3 is a domain error).
workbench::table_request mixed_request()
{
    workbench::table_request request;
    request.alphas = {0.05, 1e-6, 3.0};
    request.n_values = {0, 1, 2, 10, 77, 1000};
    request.r_values = {-1, 1, 2, 3, 4, 5, 9, 30, 101, 5000};
    request.exact = true;
    return request;
}

TEST(critical_table, threads_give_the_cells_of_one_thread_in_order)
{
    const workbench::table_request request = mixed_request();
    const workbench::critical_table alone = workbench::compute_table(request, {}, 1);
    for (const std::size_t threads : {2U, 4U, 7U}) {
        SCOPED_TRACE(threads);
        const workbench::critical_table shared = workbench::compute_table(request, {}, threads);
        EXPECT_EQ(shared.failed_cells(), alone.failed_cells());
        for (std::size_t a = 0; a < request.alphas.size(); ++a) {
            for (std::size_t n = 0; n < request.n_values.size(); ++n) {
                for (std::size_t r = 0; r < request.r_values.size(); ++r) {
                    const workbench::critical_cell& one = alone.cell(a, n, r);
                    const workbench::critical_cell& many = shared.cell(a, n, r);
                    ASSERT_EQ(one.course.has_value(), many.course.has_value()) << a << " " << n << " " << r;
                    ASSERT_EQ(one.course.not_computed(), many.course.not_computed()) << a << " " << n << " " << r;
                    if (one.course) {
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(one.course->tau),
                                  std::bit_cast<std::uint64_t>(many.course->tau));
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(one.course->t),
                                  std::bit_cast<std::uint64_t>(many.course->t));
                        EXPECT_EQ(one.course->search_steps, many.course->search_steps);
                    }
                    if (one.course.failure() != nullptr) {
                        EXPECT_EQ(*one.course.failure(), *many.course.failure());
                    }
                    EXPECT_EQ(one.exact.has_value(), many.exact.has_value());
                }
            }
        }
    }
    // The table holds every kind of cell.
    EXPECT_GT(alone.failed_cells(), 0U);
    EXPECT_TRUE(alone.cell(0, 3, 1).course.not_computed());
    EXPECT_TRUE(alone.cell(0, 3, 5).course.has_value());
}

TEST(critical_table, progress_rises_to_the_whole_table_on_the_calling_thread)
{
    const workbench::table_request request = mixed_request();
    const std::size_t total = request.alphas.size() * request.n_values.size() * request.r_values.size();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> reported;
    bool on_caller = true;
    workbench::compute_table(
        request,
        [&](std::size_t done, std::size_t all) {
            EXPECT_EQ(all, total);
            on_caller = on_caller && std::this_thread::get_id() == caller;
            reported.push_back(done);
        },
        3);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(on_caller);
    EXPECT_EQ(reported.back(), total);
    for (std::size_t i = 1; i < reported.size(); ++i) {
        EXPECT_GT(reported[i], reported[i - 1]);
    }
}

}  // namespace
