// The cost of one critical tau computation: the closed forms, searches of a
// few thousand to a billion points, long series and the long search of a
// very small level, and degrees of freedom up to 10^8.

#include "critical/critical_value.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

struct bench_input {
    double alpha;
    std::int32_t n_observations;
    std::int32_t degrees_of_freedom;
};

constexpr std::array<bench_input, 13> inputs{{
    {0.05, 1, 2},         // tangent
    {0.05, 1, 3},         // square root
    {0.05, 10, 2},        // tangent
    {0.05, 10, 4},        // search, odd m without series terms
    {0.05, 10, 5},        // search, even m
    {0.05, 20, 10},       // search
    {0.01, 50, 30},       // the longest search of the usual inputs
    {0.05, 100, 100},     // search with long series
    {0.999, 1, 4},        // start below the quantile, climbing
    {1e-6, 1, 5},         // very small level: a start near 1414, a long search
    {0.05, 12345, 1000},  // half a million points, 500 series terms each
    {1e-12, 1, 4},        // start above 2^20, a long walk through rounding noise
    {0.05, 10, 100000},   // 50000 series terms at every point
}};

void critical_tau_of_input(benchmark::State& state)
{
    const bench_input& input = inputs.at(static_cast<std::size_t>(state.range(0)));
    std::array<char, 64> label{};
    std::snprintf(label.data(), label.size(), "alpha %g n %d r %d", input.alpha, static_cast<int>(input.n_observations),
                  static_cast<int>(input.degrees_of_freedom));
    state.SetLabel(label.data());
    for (auto _ : state) {
        const critical::critical_result value =
            critical::compute_critical_value(input.alpha, input.n_observations, input.degrees_of_freedom);
        benchmark::DoNotOptimize(value->tau);
    }
}

BENCHMARK(critical_tau_of_input)->DenseRange(0, static_cast<int>(inputs.size()) - 1)->Unit(benchmark::kMicrosecond);

// Degrees of freedom in the millions: one pass over the series of four points
// decides, so the cost grows with r alone.  r = 1e9 and 2^31 - 1 are timed by
// critical_long_bench, run by hand.
void critical_tau_of_large_r(benchmark::State& state)
{
    const auto degrees_of_freedom = static_cast<std::int32_t>(state.range(0));
    std::int64_t points = 0;
    for (auto _ : state) {
        const critical::critical_result value = critical::compute_critical_value(0.05, 100, degrees_of_freedom);
        benchmark::DoNotOptimize(value->tau);
        points = value->points_evaluated;
    }
    state.counters["points"] = static_cast<double>(points);
}

BENCHMARK(critical_tau_of_large_r)->Arg(10'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
