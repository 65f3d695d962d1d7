// The cost of a teacher's table: 100 numbers of observations x 100 degrees
// of freedom at the course level, with and without the exact values, and
// the table written out.

#include "workbench/critical_table.hpp"
#include "workbench/table_output.hpp"

#include <benchmark/benchmark.h>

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
        benchmark::DoNotOptimize(table.cell(0, 99, 99).course.tau);
    }
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}

BENCHMARK(table_of_100_by_100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void table_of_100_by_100_as_text(benchmark::State& state)
{
    const workbench::critical_table table = workbench::compute_table(hundred_by_hundred(false));
    for (auto _ : state) {
        benchmark::DoNotOptimize(workbench::render_table(table, workbench::output_format::text, 2));
    }
}

BENCHMARK(table_of_100_by_100_as_text)->Unit(benchmark::kMillisecond);

}  // namespace
