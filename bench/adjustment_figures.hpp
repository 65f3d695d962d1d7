#pragma once
// The figures the adjustment's benchmarks print beside their timings: the
// peak resident size, and a target with whether the run met it.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// peak_rss_MiB: the process's peak resident size so far.
inline void record_peak_size(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// target_s, and target_met: 1 when both the run's seconds and the peak size
// (record_peak_size first) are within the target.
inline void record_target(benchmark::State& state, double seconds, double target_seconds, double target_mib)
{
    state.counters["target_s"] = target_seconds;
    state.counters["target_met"] = seconds < target_seconds && state.counters["peak_rss_MiB"] < target_mib ? 1.0 : 0.0;
}
