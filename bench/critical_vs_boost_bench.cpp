// Our critical value beside Boost.Math's continuous Student t quantile
// followed by the same tau formula, on the same inputs and in the same run.
// Boost does not land on the search's grid, so this compares cost only.
//
// Each side is timed in batches of calls with the process's CPU clock read
// once before and once after the batch, never inside it; the batches of the
// three sides alternate (ours, Boost, Boost in double; then the reverse), so
// that a change of clock speed or a neighbour's load falls on all of them,
// and the figure is the median of the batches' ratios.  Boost is timed with
// its default policy, which promotes double to long double inside, and
// without that promotion.  Target: ours at most twice Boost's default on
// the ordinary inputs (the first three).

#include "critical/critical_value.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/students_t.hpp>

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct bench_input {
    double alpha;
    std::int32_t n_observations;
    std::int32_t degrees_of_freedom;
    bool ordinary;  // an input the target is set for
};

constexpr std::array<bench_input, 6> inputs{{
    {0.05, 10, 5, true},
    {0.01, 50, 30, true},
    {0.05, 12345, 1000, true},
    {0.05, 100, 1'000'000, false},
    {0.05, 100, 10'000'000, false},
    {1e-12, 1, 4, false},  // a long walk through rounding noise
}};

constexpr double target_ratio = 2.0;

using boost_default = boost::math::policies::policy<>;
using boost_in_double = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// The continuous quantile for the same per-observation level, the same
// offset and the same tau formula.
template <typename Policy>
double boost_tau(const bench_input& input)
{
    const double alpha0 = 1.0 - std::pow(1.0 - input.alpha, 1.0 / input.n_observations);
    const boost::math::students_t_distribution<double, Policy> distribution(input.degrees_of_freedom - 1);
    const double t =
        boost::math::quantile(boost::math::complement(distribution, alpha0 / 2.0)) + static_cast<double>(0.0005f);
    const double r = input.degrees_of_freedom;
    return t * std::sqrt(r) / std::sqrt(r - 1.0 + t * t);
}

double ours_tau(const bench_input& input)
{
    return critical::compute_critical_value(input.alpha, input.n_observations, input.degrees_of_freedom)->tau;
}

// The CPU time this process has used, in nanoseconds.
double cpu_ns()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The CPU time of calls calls, the clock read outside the loop.  The input
// is hidden from the compiler at every call, so no call is hoisted out.
template <typename Call>
double batch_ns(const Call& call, bench_input input, std::int64_t calls)
{
    const double start = cpu_ns();
    for (std::int64_t i = 0; i < calls; ++i) {
        benchmark::DoNotOptimize(input);
        const double tau = call(input);
        benchmark::DoNotOptimize(&tau);
    }
    return cpu_ns() - start;
}

// Calls enough for a batch of about 20 ms (one call at least): the clock's
// own cost and its resolution are then far below a thousandth of it.
template <typename Call>
std::int64_t calls_per_batch(const Call& call, const bench_input& input)
{
    std::int64_t calls = 1;
    double ns = batch_ns(call, input, calls);
    while (ns < 2e6) {
        calls *= 2;
        ns = batch_ns(call, input, calls);
    }
    return std::max<std::int64_t>(std::llround(static_cast<double>(calls) * 2e7 / ns), 1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

struct side {
    double (*call)(const bench_input&);
    std::int64_t calls = 0;
    std::vector<double> ns_per_call;
};

void compare(const bench_input& input, int pairs)
{
    std::array<side, 3> sides{
        {{&ours_tau, 0, {}}, {&boost_tau<boost_default>, 0, {}}, {&boost_tau<boost_in_double>, 0, {}}}};
    for (side& s : sides) {
        s.calls = calls_per_batch(s.call, input);
    }
    std::vector<double> ratio;
    std::vector<double> ratio_in_double;
    for (int pair = 0; pair < pairs; ++pair) {
        std::array<double, 3> ns{};
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t which = pair % 2 == 0 ? k : sides.size() - 1 - k;
            side& s = sides[which];
            ns[which] = batch_ns(s.call, input, s.calls) / static_cast<double>(s.calls);
            s.ns_per_call.push_back(ns[which]);
        }
        ratio.push_back(ns[0] / ns[1]);
        ratio_in_double.push_back(ns[0] / ns[2]);
    }
    char label[48];
    std::snprintf(label, sizeof label, "%g/%d/%d", input.alpha, static_cast<int>(input.n_observations),
                  static_cast<int>(input.degrees_of_freedom));
    const double ours = median(sides[0].ns_per_call);
    const double r = median(ratio);
    char target[32] = "-";
    if (input.ordinary) {
        std::snprintf(target, sizeof target, "<= %.1f %s", target_ratio, r <= target_ratio ? "met" : "MISSED");
    }
    std::printf("%-20s %14.1f %12.1f %12.1f %10.2f %10.2f  %s\n", label, ours, median(sides[1].ns_per_call),
                median(sides[2].ns_per_call), r, median(ratio_in_double), target);
    std::fflush(stdout);
}

}  // namespace

// critical_vs_boost_bench [PAIRS]: PAIRS alternating batches per input (15).
int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::printf("CPU time per call in ns, medians of %d alternating batches of about 20 ms each side\n", pairs);
    std::printf("%-20s %14s %12s %12s %10s %10s  %s\n", "alpha/n/r", "ours", "boost", "boost_double", "ratio",
                "ratio_dbl", "target (ratio)");
    for (const bench_input& input : inputs) {
        compare(input, pairs);
    }
    return 0;
}
