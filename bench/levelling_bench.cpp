// The adjustment of large levelling networks, every height with its
// standard deviation and every observation with its qvv, redundancy number,
// tau and minimal detectable bias: 1e5 points and 2e5 lines (aimed at less
// than 5 s and 2 GB), and the scaling from 1e4 to 1e6 points, with the size
// of a national network, 5e5 points and 1e6 lines, aimed at less than 6 s
// and 1 GB.  The sizes run in increasing order, so that the peak resident
// size after each is its own.

#include "adjustment_figures.hpp"
#include "levelling/adjustment.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>

namespace {

// Points on a grid of columns x rows with jittered heights, levelled along
// every row and column and a few random diagonals of grid squares, with
// lines of 0.2 to 2 km at 1 mm per square root of km; five fixed heights.
levelling::network grid_network(int columns, int rows, int diagonals)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> length(0.2, 2.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> height(columns * rows);
    for (int k = 0; k < columns * rows; ++k) {
        height[k] = 200.0 + 30.0 * std::sin(k % columns * 0.02) + 0.01 * noise(random);
    }
    const auto name = [](int k) { return "P" + std::to_string(k); };
    levelling::network net;
    net.observations.reserve(static_cast<std::size_t>(2 * columns * rows));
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

// The network the first benchmark times: 400 x 250 points, 199 350 lines
// along the rows and columns and 650 diagonals.
levelling::network large_network()
{
    return grid_network(400, 250, 650);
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
    record_peak_size(state);
    state.counters["lines"] = static_cast<double>(net.observations.size());
}

BENCHMARK(adjust_1e5_points_2e5_lines)->Unit(benchmark::kMillisecond)->Iterations(2);

// The scaling: state.range(0) points on a grid 1.6 times as wide as it is
// tall, about two lines per point.  The 5e5-point network carries its
// target: target_s is 6, target_met 1 when both the time and the peak size
// (1 GB) are within it.
void adjust_scaling(benchmark::State& state)
{
    const auto points = static_cast<double>(state.range(0));
    const int columns = static_cast<int>(std::lround(std::sqrt(1.6 * points)));
    const int rows = static_cast<int>(std::lround(points / columns));
    const levelling::network net = grid_network(columns, rows, static_cast<int>(0.0065 * points));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const levelling::adjustment adjusted = levelling::adjust(net, {});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(adjusted.observations.data());
    }
    record_peak_size(state);
    state.counters["points"] = static_cast<double>(columns * rows);
    state.counters["lines"] = static_cast<double>(net.observations.size());
    if (state.range(0) == 500000) {
        record_target(state, seconds, 6, 1024);
    }
}

BENCHMARK(adjust_scaling)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
