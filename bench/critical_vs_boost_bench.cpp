// Our critical value beside Boost.Math's continuous Student t quantile
// followed by the same tau formula, on the same inputs and in the same run.
// Boost does not land on the search's grid, so this compares cost only.
// Counters: points (probabilities our search evaluated), boost_ns (one
// Boost quantile and tau, timed right after our loop) and ratio (our time
// per call over Boost's).

#include "critical/critical_value.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/students_t.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

struct bench_input {
    double alpha;
    std::int32_t n_observations;
    std::int32_t degrees_of_freedom;
};

constexpr std::array<bench_input, 6> inputs{{
    {0.05, 10, 5},
    {0.01, 50, 30},
    {0.05, 12345, 1000},
    {0.05, 100, 1'000'000},
    {0.05, 100, 10'000'000},
    {1e-12, 1, 4},  // a long walk through rounding noise
}};

// The continuous quantile for the same per-observation level, the same
// offset and the same tau formula.
double boost_tau(const bench_input& input)
{
    const double alpha0 = 1.0 - std::pow(1.0 - input.alpha, 1.0 / input.n_observations);
    const boost::math::students_t_distribution<double> distribution(input.degrees_of_freedom - 1);
    const double t =
        boost::math::quantile(boost::math::complement(distribution, alpha0 / 2.0)) + static_cast<double>(0.0005f);
    const double r = input.degrees_of_freedom;
    return t * std::sqrt(r) / std::sqrt(r - 1.0 + t * t);
}

double ours_tau(const bench_input& input, std::int64_t& points)
{
    const critical::critical_result value =
        critical::compute_critical_value(input.alpha, input.n_observations, input.degrees_of_freedom);
    points = value->points_evaluated;
    return value->tau;
}

void critical_value_beside_boost(benchmark::State& state)
{
    const bench_input& input = inputs.at(static_cast<std::size_t>(state.range(0)));
    std::array<char, 64> label{};
    std::snprintf(label.data(), label.size(), "%g/%d/%d", input.alpha, static_cast<int>(input.n_observations),
                  static_cast<int>(input.degrees_of_freedom));
    state.SetLabel(label.data());

    using clock = std::chrono::steady_clock;
    std::int64_t points = 0;
    std::int64_t calls = 0;
    const clock::time_point ours_start = clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours_tau(input, points));
        ++calls;
    }
    const double ours_ns =
        std::chrono::duration<double, std::nano>(clock::now() - ours_start).count() / static_cast<double>(calls);

    // Boost, for at least as many calls and at least 20 ms.
    std::int64_t boost_calls = 0;
    const clock::time_point boost_start = clock::now();
    clock::time_point boost_end = boost_start;
    while (boost_calls < calls || boost_end - boost_start < std::chrono::milliseconds(20)) {
        benchmark::DoNotOptimize(boost_tau(input));
        ++boost_calls;
        boost_end = clock::now();
    }
    const double boost_ns =
        std::chrono::duration<double, std::nano>(boost_end - boost_start).count() / static_cast<double>(boost_calls);

    state.counters["points"] = static_cast<double>(points);
    state.counters["boost_ns"] = boost_ns;
    state.counters["ratio"] = ours_ns / boost_ns;
}

BENCHMARK(critical_value_beside_boost)
    ->DenseRange(0, static_cast<int>(inputs.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
