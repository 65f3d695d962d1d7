// The cost of a teacher's table: 100 numbers of observations x 100 degrees
// of freedom at the course level, with and without the exact values, and
// the table written out; and 200 x 200 cells on one and on two threads.

#include "workbench/critical_table.hpp"
#include "workbench/table_output.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

workbench::table_request hundred_by_hundred(bool exact)
{
    workbench::table_request request;
    request.alphas = {0.05};
    request.n_values.resize(100);
    std::iota(request.n_values.begin(), request.n_values.end(), 1);  // n = 1..100
    request.r_values.resize(100);
    std::iota(request.r_values.begin(), request.r_values.end(), 2);  // r = 2..101
    request.exact = exact;
    return request;
}

void table_of_100_by_100(benchmark::State& state)
{
    const workbench::table_request request = hundred_by_hundred(state.range(0) != 0);
    state.SetLabel(request.exact ? "with exact values" : "course values");
    for (auto _ : state) {
        const workbench::critical_table table = workbench::compute_table(request);
        benchmark::DoNotOptimize(table.cell(0, 99, 99).course->tau);
    }
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}

BENCHMARK(table_of_100_by_100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 200 x 200 cells on one thread and on two: the speed-up of the thread pool.
void table_of_200_by_200_on_threads(benchmark::State& state)
{
    workbench::table_request request;
    request.alphas = {0.05};
    request.n_values.resize(200);
    std::iota(request.n_values.begin(), request.n_values.end(), 1);  // n = 1..200
    request.r_values.resize(200);
    std::iota(request.r_values.begin(), request.r_values.end(), 2);  // r = 2..201
    const auto threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const workbench::critical_table table = workbench::compute_table(request, {}, threads);
        benchmark::DoNotOptimize(table.cell(0, 199, 199).course->tau);
    }
    state.SetItemsProcessed(state.iterations() * 200 * 200);
}

BENCHMARK(table_of_200_by_200_on_threads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void table_of_100_by_100_as_text(benchmark::State& state)
{
    const workbench::critical_table table = workbench::compute_table(hundred_by_hundred(false));
    for (auto _ : state) {
        benchmark::DoNotOptimize(workbench::render_table(table, textio::output_format::text, 2));
    }
}

BENCHMARK(table_of_100_by_100_as_text)->Unit(benchmark::kMillisecond);

}  // namespace
