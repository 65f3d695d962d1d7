// The cost of critical tau at the largest degrees of freedom, 10^9 and
// 2^31 - 1: series of half a billion and a billion terms, seconds each.  Run
// by hand (build/bin/critical_long_bench), never by the tests; the CPU time
// is the figure to read on a shared machine, and "points" says how many
// points the search evaluated (four to a pass).

#include "critical/critical_value.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace {

void critical_tau_of_largest_r(benchmark::State& state)
{
    const auto degrees_of_freedom = static_cast<std::int32_t>(state.range(0));
    std::int64_t points = 0;
    bool proven = false;
    for (auto _ : state) {
        const critical::critical_result value = critical::compute_critical_value(0.05, 100, degrees_of_freedom);
        benchmark::DoNotOptimize(value->tau);
        points = value->points_evaluated;
        proven = value->stop_proven;
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["proven"] = proven ? 1.0 : 0.0;
}

BENCHMARK(critical_tau_of_largest_r)
    ->Arg(1'000'000'000)
    ->Arg(std::numeric_limits<std::int32_t>::max())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
