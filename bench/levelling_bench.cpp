// The adjustment of a large levelling network: 1e5 points and 2e5 lines,
// every height with its standard deviation and every observation with its
// qvv, redundancy number, tau and minimal detectable bias.  Aimed at less
// than 5 s and 2 GB.

#include "levelling/adjustment.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Points on a 400 x 250 grid with jittered heights, levelled along every row
// and column (199 350 lines) and 650 random diagonals of grid squares, with
// lines of 0.2 to 2 km at 1 mm per square root of km; five fixed heights.
levelling::network large_network()
{
    constexpr int columns = 400;
    constexpr int rows = 250;
    constexpr int diagonals = 650;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> length(0.2, 2.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> height(columns * rows);
    for (int k = 0; k < columns * rows; ++k) {
        height[k] = 200.0 + 30.0 * std::sin(k % columns * 0.02) + 0.01 * noise(random);
    }
    const auto name = [](int k) { return "P" + std::to_string(k); };
    levelling::network net;
    net.observations.reserve(200000);
    const auto add = [&](int a, int b) {
        const double sigma = 1e-3 * std::sqrt(length(random));
        net.observations.push_back({"L" + std::to_string(net.observations.size() + 1), name(a), name(b),
                                    height[b] - height[a] + sigma * noise(random), sigma, 0});
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int k = row * columns + column;
            if (column + 1 < columns) {
                add(k, k + 1);
            }
            if (row + 1 < rows) {
                add(k, k + columns);
            }
        }
    }
    std::uniform_int_distribution<int> corner(0, (rows - 1) * columns - 2);
    for (int d = 0; d < diagonals; ++d) {
        const int k = corner(random);
        add(k, k % columns + 1 < columns ? k + columns + 1 : k + columns - 1);
    }
    for (const int k : {0, columns - 1, (rows - 1) * columns, rows * columns - 1, rows / 2 * columns + columns / 2}) {
        net.fixed.push_back({name(k), height[k], "bench"});
    }
    return net;
}

void adjust_1e5_points_2e5_lines(benchmark::State& state)
{
    const levelling::network net = large_network();
    for (auto _ : state) {
        const levelling::adjustment adjusted = levelling::adjust(net, {});
        // A pointer, not a double: this version of DoNotOptimize may hand a
        // double to the asm in a general register and read back garbage.
        benchmark::DoNotOptimize(adjusted.observations.data());
        state.counters["r"] = static_cast<double>(adjusted.r);
        state.counters["redundancy_sum_miss"] = std::abs(adjusted.redundancy.sum - static_cast<double>(adjusted.r));
        state.counters["tolerance"] = adjusted.redundancy.tolerance;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["lines"] = static_cast<double>(net.observations.size());
}

BENCHMARK(adjust_1e5_points_2e5_lines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
