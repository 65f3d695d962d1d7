// The correctly rounded atan and tan against MPFR: the arguments the search
// and the closed form give them, random doubles over the whole range, the
// special values, the exception flags, and the multiple-precision path on
// its own.

#include "correctly_rounded/correctly_rounded.hpp"
#include "mpfr_oracle.hpp"
#include "random_arguments.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using critical::detail::cr_atan;
using critical::detail::cr_tan;
using critical_test::double_of;
using critical_test::log_uniform;
using critical_test::mpfr_oracle;
using critical_test::report;
using critical_test::same_double;
using critical_test::sample_count;
using critical_test::tally;

constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Counts the arguments whose correctly rounded value or trapped flags differ
// from MPFR's, and those the double-double path could not round.
template <typename Function, typename Fast>
void check(tally& t, double x, Function function, Fast fast, critical_test::oracle_result expected)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const double got = function(x);
    const int flags = std::fetestexcept(trapped);
    const int wanted = (expected.invalid ? FE_INVALID : 0) | (expected.overflow ? FE_OVERFLOW : 0);
    ++t.checked;
    double ignored = 0;
    if (!fast(x, ignored)) {
        ++t.slow;
    }
    if (!same_double(got, expected.value) || flags != wanted) {
        if (++t.wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << "x = " << x << ": got " << got << ", MPFR " << expected.value
                          << ", flags " << flags << " wanted " << wanted;
        }
    }
}

void check_atan(tally& t, mpfr_oracle& oracle, double x)
{
    check(t, x, cr_atan, critical::detail::fast_atan, oracle.atan(x));
}

void check_tan(tally& t, mpfr_oracle& oracle, double x)
{
    check(t, x, cr_tan, critical::detail::fast_tan, oracle.tan(x));
}

// Every finite double is equally likely by its bits.
double random_finite(std::mt19937_64& rng)
{
    for (;;) {
        const double x = double_of(rng());
        if (std::isfinite(x)) {
            return x;
        }
    }
}

// atan(x / sqrt(m)) as the odd-m probability computes it: x from 0 to 2^27,
// m up to 2^31, both log-uniform, and the search's grid near the quantiles.
TEST(CorrectlyRoundedAtan, ArgumentsOfTheSearch)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(20261213);
    std::uniform_int_distribution<std::int64_t> grid(0, 200000);
    tally t;
    for (std::int64_t i = 0; i < sample_count(); ++i) {
        const double r1 = std::sqrt(std::floor(log_uniform(rng, 1.0, 0x1p31)));
        const double x = i % 2 == 0 ? log_uniform(rng, 0x1p-30, 0x1p27)
                                    : static_cast<double>(grid(rng)) * static_cast<double>(0.001f);
        check_atan(t, oracle, x / r1);
    }
    report("atan(x/sqrt(m))", t);
}

TEST(CorrectlyRoundedAtan, RandomDoublesAndSpecialValues)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(7);
    tally t;
    for (std::int64_t i = 0; i < sample_count(2); ++i) {
        check_atan(t, oracle, random_finite(rng));
    }
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0x1p-1074,
                               -0x1p-1074,
                               0x1p-1022,
                               0x1p-27,
                               0x1.fffffffffffffp-28,
                               0x1p54,
                               0x1.fffffffffffffp53,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               0.5,
                               2.0,
                               1.0 / 64,
                               1.0 + 0x1p-52,
                               1.0 - 0x1p-53,
                               64.0,
                               128.0,
                               1e300};
    for (const double x : specials) {
        check_atan(t, oracle, x);
    }
    report("atan of random doubles", t);
    EXPECT_TRUE(std::isnan(cr_atan(std::numeric_limits<double>::quiet_NaN())));
}

// tan(p / c) as the closed form for one degree of freedom computes it, with
// c = 2 / (4 atan(1)): p uniform in (0, 1) and p = 1 - alpha0 with alpha0
// log-uniform down to 1e-17, where the argument nears pi/2.
TEST(CorrectlyRoundedTan, ArgumentsOfTheClosedForm)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double c = 2.0 / (4.0 * cr_atan(1.0));
    tally t;
    for (std::int64_t i = 0; i < sample_count(); ++i) {
        const double p = i % 2 == 0 ? uniform(rng) : 1.0 - log_uniform(rng, 1e-17, 1.0);
        check_tan(t, oracle, p / c);
        check_tan(t, oracle, -p / c);
    }
    report("tan(p/c)", t);
}

// Random doubles; uniform arguments up to a little beyond 2^20, where the
// double-double path ends; the doubles nearest to multiples of pi/2.
TEST(CorrectlyRoundedTan, RandomDoublesAndSpecialValues)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> moderate(-0x1.1p20, 0x1.1p20);
    tally t;
    for (std::int64_t i = 0; i < sample_count(4); ++i) {
        if (i % 8 == 0) {
            check_tan(t, oracle, random_finite(rng));
        }
        check_tan(t, oracle, moderate(rng));
    }
    const double half_pi = 1.5707963267948966;
    for (int k = 1; k < 2000; ++k) {
        const double near = k * half_pi;
        check_tan(t, oracle, near);
        check_tan(t, oracle, std::nextafter(near, 0.0));
        check_tan(t, oracle, std::nextafter(near, 1e300));
    }
    // Among the doubles closest to multiples of pi/2 (Muller, Elementary
    // Functions, table 11.1): 6381956970095103 2^797 and 5261692873635770 2^499.
    const double specials[] = {0.0,
                               -0.0,
                               0x1p-1074,
                               0x1p-27,
                               0x1.fffffffffffffp-28,
                               0x1p20,
                               0x1.0000000000001p20,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::ldexp(6381956970095103.0, 797),
                               std::ldexp(5261692873635770.0, 499),
                               1e22,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const double x : specials) {
        check_tan(t, oracle, x);
    }
    report("tan of random doubles", t);
}

// The multiple-precision path alone, on random arguments of every size.
TEST(CorrectlyRoundedSlowPath, AtanAndTanAgainstMpfr)
{
    mpfr_oracle oracle;
    std::mt19937_64 rng(5);
    std::int64_t wrong = 0;
    const std::int64_t count = std::max<std::int64_t>(20, sample_count(1000));
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = i % 2 == 0 ? random_finite(rng) : log_uniform(rng, 0x1p-30, 0x1p30);
        if (x == 0.0) {
            continue;
        }
        const double a = critical::detail::slow_atan(x);
        const double t = critical::detail::slow_tan(x);
        if (!same_double(a, oracle.atan(x).value) || !same_double(t, oracle.tan(x).value)) {
            if (++wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << "x = " << x << ": atan " << a << ", tan " << t;
            }
        }
    }
    std::printf("slow atan and tan: %lld arguments, %lld wrong\n", static_cast<long long>(count),
                static_cast<long long>(wrong));
    EXPECT_EQ(wrong, 0);
}

}  // namespace
