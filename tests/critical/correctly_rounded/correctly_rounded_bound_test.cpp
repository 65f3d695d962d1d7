// The proven error bounds of the double-double approximations, measured:
// each approximation against MPFR in 300 bits over the arguments of the
// computation and random ones, the largest error over its bound below one.

#include "correctly_rounded/correctly_rounded.hpp"
#include "mpfr_oracle.hpp"
#include "random_arguments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

using critical::detail::bounded_approximation;
using critical_test::double_of;
using critical_test::log_uniform;
using critical_test::sample_count;

// The largest ratio of measured relative error to the bound.
class bound_meter {
public:
    // MPFR's exponent range is widened to its limits, so exact results for extreme arguments
    // neither overflow nor underflow. All four working variables get 300 bits.
    bound_meter()
    {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        // The null pointer ends the variadic list that mpfr_inits2 and mpfr_clears read.
        mpfr_inits2(300, x_, y_, exact_, approximation_, static_cast<mpfr_ptr>(nullptr));
    }
    ~bound_meter() { mpfr_clears(x_, y_, exact_, approximation_, static_cast<mpfr_ptr>(nullptr)); }
    bound_meter(const bound_meter&) = delete;
    bound_meter& operator=(const bound_meter&) = delete;

    // Each of atan, tan and pow rounds the exact function value to 300 bits in exact_, then hands
    // the approximation to measure.
    void atan(double a, const bounded_approximation& approximation)
    {
        mpfr_set_d(x_, a, MPFR_RNDN);
        mpfr_atan(exact_, x_, MPFR_RNDN);
        measure(approximation);
    }
    void tan(double x, const bounded_approximation& approximation)
    {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_tan(exact_, x_, MPFR_RNDN);
        measure(approximation);
    }
    void pow(double a, double y, const bounded_approximation& approximation)
    {
        mpfr_set_d(x_, a, MPFR_RNDN);
        mpfr_set_d(y_, y, MPFR_RNDN);
        mpfr_pow(exact_, x_, y_, MPFR_RNDN);
        measure(approximation);
    }

    double worst() const { return worst_; }
    std::int64_t count() const { return count_; }

private:
    // The approximation hi + lo is summed in 300 bits, exact_ is subtracted, and the difference is
    // divided by exact_ to give the relative error. The absolute error divided by relative_bound
    // is the ratio kept as the worst so far; for example, an error of 1e-32 against a bound of
    // 4e-32 gives 0.25.
    void measure(const bounded_approximation& approximation)
    {
        mpfr_set_d(approximation_, approximation.value.hi, MPFR_RNDN);
        mpfr_add_d(approximation_, approximation_, approximation.value.lo, MPFR_RNDN);
        mpfr_sub(approximation_, approximation_, exact_, MPFR_RNDN);
        mpfr_div(approximation_, approximation_, exact_, MPFR_RNDN);
        const double ratio = std::fabs(mpfr_get_d(approximation_, MPFR_RNDN)) / approximation.relative_bound;
        worst_ = std::max(worst_, ratio);
        ++count_;
    }

    mpfr_t x_;
    mpfr_t y_;
    mpfr_t exact_;
    mpfr_t approximation_;
    double worst_ = 0;
    std::int64_t count_ = 0;
};

// The worst ratio must stay below 1. At least one argument must have been measured, so a run that
// filters out every sample does not pass silently.
void report(const char* what, const bound_meter& meter)
{
    std::printf("%s: %lld arguments, largest error %.3g of the bound\n", what, static_cast<long long>(meter.count()),
                meter.worst());
    EXPECT_LT(meter.worst(), 1.0) << what;
    EXPECT_GT(meter.count(), 0) << what;
}

// Even draws take a log-uniformly from 2^-27 to 2^54. Odd draws divide a log-uniform value by the
// square root of a floored integer up to 2^31. Arguments equal to 1 are skipped.
TEST(CorrectlyRoundedBounds, Atan)
{
    bound_meter quick;
    bound_meter meter;
    std::mt19937_64 rng(3);
    for (std::int64_t i = 0; i < sample_count(8); ++i) {
        const double a = i % 2 == 0 ? log_uniform(rng, 0x1p-27, 0x1p54)
                                    : log_uniform(rng, 1e-3, 1e5) / std::sqrt(std::floor(log_uniform(rng, 1, 0x1p31)));
        if (a != 1.0) {
            quick.atan(a, critical::detail::quick_atan_approximation(a));
            meter.atan(a, critical::detail::atan_approximation(a));
        }
    }
    report("quick atan approximation", quick);
    report("accurate atan approximation", meter);
}

// Half the arguments are uniform over ±2^20 and half are uniform below a fixed limit. An argument
// is measured only when its magnitude is at least 2^-27 and the approximation function returns
// true, and one approximation object is reused for both calls.
TEST(CorrectlyRoundedBounds, Tan)
{
    bound_meter quick;
    bound_meter meter;
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> moderate(-0x1p20, 0x1p20);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (std::int64_t i = 0; i < sample_count(8); ++i) {
        const double x = i % 2 == 0 ? moderate(rng) : uniform(rng) * 1.5707963267948966;
        bounded_approximation approximation{};
        if (std::fabs(x) >= 0x1p-27 && critical::detail::quick_tan_approximation(x, approximation)) {
            quick.tan(x, approximation);
        }
        if (std::fabs(x) >= 0x1p-27 && critical::detail::tan_approximation(x, approximation)) {
            meter.tan(x, approximation);
        }
    }
    report("quick tan approximation", quick);
    report("accurate tan approximation", meter);
}

// Both evaluations of a^y, over bases of every size with exponents that keep
// the result in their range, and over the levels per observation.
TEST(CorrectlyRoundedBounds, Pow)
{
    // Even draws use a random finite base other than 0 or 1, with y = target / log2(a), so that
    // a^y is about 2^target. For example, a = 8 with a target of 30 gives y = 10 and 8^10 = 2^30.
    // Odd draws pair 1 minus a log-uniform value in [1e-15, 1) with y = 1/n.
    bound_meter quick;
    bound_meter accurate;
    std::mt19937_64 rng(6);
    std::uniform_real_distribution<double> target(-900.0, 1030.0);
    for (std::int64_t i = 0; i < sample_count(8); ++i) {
        double a = 0;
        double y = 0;
        if (i % 2 == 0) {
            a = std::fabs(double_of(rng()));
            if (!std::isfinite(a) || a == 0.0 || a == 1.0) {
                continue;
            }
            y = target(rng) / std::log2(a);
        } else {
            a = 1.0 - log_uniform(rng, 1e-15, 1.0);
            y = 1.0 / std::floor(log_uniform(rng, 1.0, 2147483647.0));
        }
        bounded_approximation approximation{};
        if (critical::detail::quick_pow_approximation(a, y, approximation)) {
            quick.pow(a, y, approximation);
        }
        if (critical::detail::accurate_pow_approximation(a, y, approximation)) {
            accurate.pow(a, y, approximation);
        }
    }
    report("quick pow approximation", quick);
    report("accurate pow approximation", accurate);
}

}  // namespace
