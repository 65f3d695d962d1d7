// The correctly rounded pow against MPFR: the levels per observation, the
// squares of the quantile, the search's fractional powers, random arguments
// over the whole range, the special values of C99, exact midpoints, the
// exception flags, and the multiple-precision path on its own.

#include "correctly_rounded/correctly_rounded.hpp"
#include "mpfr_oracle.hpp"
#include "random_arguments.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using critical::detail::cr_pow;
using critical_test::double_of;
using critical_test::log_uniform;
using critical_test::mpfr_oracle;
using critical_test::report;
using critical_test::same_double;
using critical_test::sample_count;
using critical_test::tally;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

bool is_signalling(double x)
{
    constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 51;
    return std::isnan(x) && (critical_test::bits_of(x) & quiet_bit) == 0;
}

// The result's bits and the trapped flags, against MPFR's.
void check(tally& t, mpfr_oracle& oracle, double x, double y)
{
    const critical_test::oracle_result expected = oracle.pow(x, y);
    std::feclearexcept(FE_ALL_EXCEPT);
    const double got = cr_pow(x, y);
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // A quiet NaN argument raises nothing, a signalling one invalid (which
    // MPFR cannot tell apart).
    const bool nan_argument = std::isnan(x) || std::isnan(y);
    const bool invalid = nan_argument ? is_signalling(x) || is_signalling(y) : expected.invalid;
    const int wanted =
        (invalid ? FE_INVALID : 0) | (expected.pole ? FE_DIVBYZERO : 0) | (expected.overflow ? FE_OVERFLOW : 0);
    ++t.checked;
    double ignored = 0;
    const double a = std::fabs(x);
    if (std::isfinite(a) && a != 0.0 && a != 1.0 && std::fabs(y) > 0.0 && std::fabs(y) < 0x1p64 &&
        !critical::detail::fast_pow(a, y, ignored)) {
        ++t.slow;
    }
    if (!same_double(got, expected.value) || flags != wanted) {
        if (++t.wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << "pow(" << x << ", " << y << "): got " << got << ", MPFR "
                          << expected.value << ", flags " << flags << " wanted " << wanted;
        }
    }
}

// pow(1 - alpha, 1/n) with alpha log-uniform in [1e-15, 1) and n log-uniform
// up to 2^31 - 1; pow(t, 2) for the quantiles; pow(L, k/5) of the search's
// probes, L up to 2^40.
TEST(CorrectlyRoundedPow, ArgumentsOfTheComputation)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(31);
    tally t;
    for (std::int64_t i = 0; i < sample_count(); ++i) {
        const double alpha = log_uniform(rng, 1e-15, 1.0);
        const auto n = static_cast<std::int32_t>(log_uniform(rng, 1.0, 2147483647.0));
        check(t, oracle, 1.0 - alpha, 1.0 / static_cast<double>(n));
        if (i % 4 == 0) {
            check(t, oracle, log_uniform(rng, 1e-3, 1e8), 2.0);
            const double length = std::floor(log_uniform(rng, 2.0, 0x1p40));
            check(t, oracle, length, static_cast<double>(1 + i % 16 / 4) / 5.0);
        }
    }
    report("pow(1-alpha, 1/n), pow(t, 2), pow(L, k/5)", t);
}

// Positive bases of every size with exponents that keep the result in range
// (and a little beyond, into overflow and the subnormal numbers), random
// bit patterns, and negative bases with integer exponents.
TEST(CorrectlyRoundedPow, RandomArguments)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(37);
    std::uniform_real_distribution<double> target(-1100.0, 1100.0);
    std::uniform_int_distribution<int> small_integer(-60, 60);
    tally t;
    for (std::int64_t i = 0; i < sample_count(4); ++i) {
        const double x = std::fabs(double_of(rng()));
        if (!std::isfinite(x) || x == 0.0 || x == 1.0) {
            continue;
        }
        check(t, oracle, x, target(rng) / std::log2(x));
        check(t, oracle, double_of(rng()), double_of(rng()));
        if (i % 8 == 0) {
            const double integer_base = -log_uniform(rng, 0x1p-20, 0x1p20);
            check(t, oracle, integer_base, small_integer(rng));
        }
    }
    report("pow of random arguments", t);
}

// C99 F.9.4.4 and the single-operation exponents, against MPFR, which
// follows the same rules; also their flags.
TEST(CorrectlyRoundedPow, SpecialValues)
{
    mpfr_oracle oracle;
    const std::vector<double> values{0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     -0.5,
                                     2.0,
                                     -2.0,
                                     3.0,
                                     -3.0,
                                     0.25,
                                     1.5,
                                     -1.5,
                                     inf,
                                     -inf,
                                     nan,
                                     0x1p-1074,
                                     -0x1p-1074,
                                     0x1p-1022,
                                     1e308,
                                     -1e308,
                                     1024.0,
                                     -1075.0,
                                     1.0 + 0x1p-52,
                                     1.0 - 0x1p-53,
                                     0x1p64,
                                     -0x1p64,
                                     0x1p53,
                                     0x1p53 + 2,
                                     0x1.8p53,
                                     std::numeric_limits<double>::max()};
    tally t;
    for (const double x : values) {
        for (const double y : values) {
            check(t, oracle, x, y);
        }
    }
    report("pow of special values", t);
}

// Exact results and exact midpoints, where every rounding test fails and
// the tie must go to even: odd a of 18 bits has a^3 on 52 to 54 bits, and
// pow(a^2, 1.5) = a^3; powers of two down to 2^-1075, a tie with zero.
TEST(CorrectlyRoundedPow, ExactCasesAndMidpoints)
{
    mpfr_oracle oracle;
    tally t;
    int midpoints = 0;
    for (std::uint64_t odd = 131073; odd < 262144; odd += 2 * 997) {
        const std::uint64_t cube = odd * odd * odd;  // odd, and on 54 bits from 2^53 on
        midpoints += cube > (std::uint64_t{1} << 53) ? 1 : 0;
        const auto a = static_cast<double>(odd);
        check(t, oracle, a, 3.0);
        check(t, oracle, a * a, 1.5);
        check(t, oracle, -a, 3.0);
        check(t, oracle, 1.0 / (a * a), -1.5);
    }
    for (const double e : {-1075.0, -1074.0, -1076.0, -537.5, 1023.0, 1024.0, -1022.5}) {
        check(t, oracle, 2.0, e);
        check(t, oracle, 0.5, -e);
        check(t, oracle, 4.0, e / 2.0);
        check(t, oracle, 0x1p-3, e / 3.0);
    }
    check(t, oracle, 9.0, 0.5);
    check(t, oracle, 27.0, 1.0 / 3.0);
    check(t, oracle, 1e10, 0.1);
    report("pow of exact cases", t);
    EXPECT_GT(midpoints, 10);
}

// The multiple-precision path alone, on positive bases and finite exponents.
TEST(CorrectlyRoundedSlowPath, PowAgainstMpfr)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(41);
    std::uniform_real_distribution<double> target(-1100.0, 1100.0);
    std::int64_t wrong = 0;
    const std::int64_t count = std::max<std::int64_t>(20, sample_count(1000));
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = log_uniform(rng, 0x1p-1000, 0x1p1000);
        const double y = i % 2 == 0 ? target(rng) / std::log2(x) : 1.0 / static_cast<double>(1 + i);
        const double got = critical::detail::slow_pow(x, y);
        if (!same_double(got, oracle.pow(x, y).value)) {
            if (++wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << "pow(" << x << ", " << y << "): " << got;
            }
        }
    }
    std::printf("slow pow: %lld arguments, %lld wrong\n", static_cast<long long>(count), static_cast<long long>(wrong));
    EXPECT_EQ(wrong, 0);
}

}  // namespace
