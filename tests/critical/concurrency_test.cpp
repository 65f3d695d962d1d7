// The computation called from several threads at once gives the bits it
// gives on one thread: it keeps no state between calls and sets its own
// floating-point environment.

#include "critical/critical_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

struct input {
    double alpha;
    std::int32_t n;
    std::int32_t r;
};

// Closed forms, short and long searches, a climb, failures and no value.
const std::vector<input>& inputs()
{
    static const std::vector<input> table = [] {
        std::vector<input> rows{{0.05, 1, 2},     {0.05, 1, 3},  {0.05, 10, 4},   {0.05, 10, 5},       {0.01, 50, 30},
                                {0.05, 100, 100}, {0.999, 1, 4}, {1e-6, 1, 5},    {0.0, 7, 12},        {0.05, 0, 5},
                                {-0.1, 1, 4},     {0.05, 10, 1}, {0.2, 500, 300}, {0.05, 12345, 1000}, {1e-12, 1, 4}};
        for (std::int32_t r = 2; r <= 60; r += 3) {
            for (const double alpha : {0.001, 0.05, 0.3}) {
                rows.push_back({alpha, r * 3 + 1, r});
            }
        }
        return rows;
    }();
    return table;
}

struct outcome {
    std::uint64_t t_bits = 0;
    std::uint64_t tau_bits = 0;
    std::int64_t steps = 0;
    int error_number = 0;
    bool computed = false;

    friend bool operator==(const outcome&, const outcome&) = default;
};

outcome compute(const input& in)
{
    const critical::critical_result result = critical::compute_critical_value(in.alpha, in.n, in.r);
    outcome out;
    if (result.has_value()) {
        out.computed = true;
        out.t_bits = std::bit_cast<std::uint64_t>(result->t);
        out.tau_bits = std::bit_cast<std::uint64_t>(result->tau);
        out.steps = result->search_steps;
    } else if (const critical::math_error* failure = result.failure()) {
        out.error_number = failure->number();
    }
    return out;
}

TEST(concurrency, four_threads_give_the_bits_of_one)
{
    const std::vector<input>& table = inputs();
    std::vector<outcome> alone;
    for (const input& in : table) {
        alone.push_back(compute(in));
    }

    constexpr std::size_t thread_count = 4;
    std::vector<std::vector<outcome>> together(thread_count, std::vector<outcome>(table.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < thread_count; ++t) {
            threads.emplace_back([&table, &together, t] {
                // Each thread walks the table from another place, and one of
                // them rounds upward outside the computation.
                if (t == 3) {
                    std::fesetround(FE_UPWARD);
                }
                for (std::size_t k = 0; k < table.size(); ++k) {
                    const std::size_t i = (k + t * table.size() / thread_count) % table.size();
                    together[t][i] = compute(table[i]);
                }
            });
        }
    }
    for (std::size_t t = 0; t < thread_count; ++t) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(together[t][i], alone[i])
                << "thread " << t << ", alpha " << table[i].alpha << ", n " << table[i].n << ", r " << table[i].r;
        }
    }
}

}  // namespace
