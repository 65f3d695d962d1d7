// The adjustment of a large plane network: 1e5 points, about 2e5 distances
// and 2e5 directions in 5e4 sets, iterated from approximate coordinates a
// few centimetres off, every coordinate with its standard deviation and
// absolute error ellipse and every observation with its qvv, redundancy
// number, tau and minimal detectable bias.  Aimed at less than 10 s and
// 4 GB, which the output shows beside the figures.

#include "adjustment_figures.hpp"
#include "plane/adjustment.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>

namespace {

// Points on a 400 x 250 grid of 300 m, jittered by up to 60 m; a distance
// along every row and column (199 350), and at every other point
// (checkerboard) a set of directions to its neighbours (about 2e5); the four
// corners and the centre fixed.  Distances to 2 mm + 2 ppm, directions to
// 3 cc.
plane::network large_network()
{
    constexpr int columns = 400;
    constexpr int rows = 250;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> jitter(-60.0, 60.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(columns * rows);
    std::vector<double> y(columns * rows);
    const auto name = [](int k) { return "P" + std::to_string(k); };
    plane::network net;
    for (int k = 0; k < columns * rows; ++k) {
        x[k] = 300.0 * (k % columns) + jitter(random);
        y[k] = 300.0 * (k / columns) + jitter(random);
        const bool fixed = k == 0 || k == columns - 1 || k == (rows - 1) * columns || k == rows * columns - 1 ||
                           k == rows / 2 * columns + columns / 2;
        net.points.push_back({name(k), x[k] + (fixed ? 0.0 : 0.03 * noise(random)),
                              y[k] + (fixed ? 0.0 : 0.03 * noise(random)), fixed, 0});
    }
    net.observations.reserve(400000);
    const double direction_sigma = 3e-4 * M_PI / 200.0;
    const auto add = [&](plane::observation_kind kind, int a, int b) {
        plane::observation o;
        o.name = std::to_string(net.observations.size() + 1);
        o.kind = kind;
        o.from = name(a);
        o.to = name(b);
        const double s = std::hypot(x[b] - x[a], y[b] - y[a]);
        if (kind == plane::observation_kind::distance) {
            o.sigma = 2e-3 + 2e-6 * s;
            o.value = s + o.sigma * noise(random);
        } else {
            o.sigma = direction_sigma;
            o.value = std::atan2(x[b] - x[a], y[b] - y[a]) - 0.001 * a + o.sigma * noise(random);
        }
        net.observations.push_back(std::move(o));
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int k = row * columns + column;
            if (column + 1 < columns) {
                add(plane::observation_kind::distance, k, k + 1);
            }
            if (row + 1 < rows) {
                add(plane::observation_kind::distance, k, k + columns);
            }
            if ((row + column) % 2 == 0) {
                for (const auto& [dr, dc] : {std::pair(0, 1), std::pair(1, 0), std::pair(0, -1), std::pair(-1, 0)}) {
                    if (row + dr >= 0 && row + dr < rows && column + dc >= 0 && column + dc < columns) {
                        add(plane::observation_kind::direction, k, (row + dr) * columns + column + dc);
                    }
                }
            }
        }
    }
    return net;
}

void adjust_1e5_points_4e5_observations(benchmark::State& state)
{
    const plane::network net = large_network();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const plane::adjustment adjusted = plane::adjust(net, {});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(adjusted.points.data());
        state.counters["steps"] = static_cast<double>(adjusted.corrections.size());
        state.counters["r"] = static_cast<double>(adjusted.r);
        state.counters["redundancy_sum_miss"] = std::abs(adjusted.redundancy.sum - static_cast<double>(adjusted.r));
    }
    record_peak_size(state);
    state.counters["observations"] = static_cast<double>(net.observations.size());
    record_target(state, seconds, 10, 4096);
}

BENCHMARK(adjust_1e5_points_4e5_observations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
