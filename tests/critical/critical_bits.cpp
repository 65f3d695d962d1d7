// Prints the bits of t and tau for a few thousand random inputs (the same
// ones on every run), one line each, for the test that runs it twice with
// different processor features of the C library and compares.

#include "critical/critical_value.hpp"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::uint64_t bits_of(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void print(double alpha, std::int32_t n, std::int32_t r)
{
    const critical::critical_result value = critical::compute_critical_value(alpha, n, r);
    if (value) {
        std::printf("%a %d %d %016" PRIx64 " %016" PRIx64 "\n", alpha, n, r, bits_of(value->t), bits_of(value->tau));
    } else {
        std::printf("%a %d %d failed\n", alpha, n, r);
    }
}

}  // namespace

int main()
{
    // Before the functions were correctly rounded, the C library's pow gave
    // a different t^2 here with and without fused multiply-add.
    print(2.0572301547926844e-07, 6525, 40);
    // Inputs spread over orders of magnitude without the C library's
    // exp or log, whose bits would differ between the two runs: alpha a
    // random significand times 2^-1 .. 2^-30, n and r a random power of two
    // plus a random part of it.
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> significand(0.5, 1.0);
    std::uniform_int_distribution<int> alpha_exponent(-30, -1);
    std::uniform_int_distribution<int> n_exponent(0, 13);
    std::uniform_int_distribution<int> r_exponent(1, 11);
    const auto spread = [&rng](int exponent) {
        const std::int32_t base = std::int32_t{1} << exponent;
        return base + std::uniform_int_distribution<std::int32_t>(0, base - 1)(rng);
    };
    for (int i = 0; i < 4000; ++i) {
        const double alpha = std::ldexp(significand(rng), alpha_exponent(rng));
        const std::int32_t n = spread(n_exponent(rng));
        const std::int32_t r = spread(r_exponent(rng));
        print(alpha, n, r);
    }
    return 0;
}
