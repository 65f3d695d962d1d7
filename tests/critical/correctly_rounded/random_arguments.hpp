#pragma once
// What the tests of the correctly rounded functions share around the oracle:
// log-uniform random arguments and the tally of a range's checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace critical_test {

// A value between low and high whose binary exponent is uniformly distributed.
inline double log_uniform(std::mt19937_64& rng, double low, double high)
{
    std::uniform_real_distribution<double> exponent(std::log2(low), std::log2(high));
    return std::exp2(exponent(rng));
}

// The arguments of one range checked against the oracle.
struct tally {
    std::int64_t checked = 0;
    std::int64_t wrong = 0;
    std::int64_t slow = 0;  // through the multiple-precision path
};

// Prints the range's counts and fails when any result was wrong.
inline void report(const char* what, const tally& t)
{
    std::printf("%s: %lld arguments, %lld through the multiple-precision path, %lld wrong\n", what,
                static_cast<long long>(t.checked), static_cast<long long>(t.slow), static_cast<long long>(t.wrong));
    EXPECT_EQ(t.wrong, 0) << what;
}

}  // namespace critical_test
