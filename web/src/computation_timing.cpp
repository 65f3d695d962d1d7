// The speed of one critical tau computation inside the WebAssembly module,
// for the budget the web test compares with the native benchmark.

#include "critical/critical_value.hpp"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>

// Runs the computation of (alpha, n, r) count times and returns the mean
// time of one in microseconds, or -1 when it fails.
extern "C" EMSCRIPTEN_KEEPALIVE double testetau_time_computation(double alpha, int n, int r, int count)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (!critical::compute_critical_value(alpha, static_cast<std::int32_t>(n), static_cast<std::int32_t>(r))) {
            return -1.0;
        }
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}
