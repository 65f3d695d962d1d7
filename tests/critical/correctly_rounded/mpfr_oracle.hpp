#pragma once
// MPFR as the independent oracle of the correctly rounded functions: each
// result rounded once to a double (to nearest, ties to even, subnormal
// numbers included), with MPFR's own exception flags, and the number of
// random arguments the tests draw.

#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace critical_test {

// Random arguments per range: CRITICAL_CR_SAMPLES (set lower for the
// sanitizer builds), times CRITICAL_CR_SAMPLE_FACTOR from the environment
// for a longer run by hand.
inline std::int64_t sample_count(std::int64_t share = 1)
{
    std::int64_t factor = 1;
    if (const char* text = std::getenv("CRITICAL_CR_SAMPLE_FACTOR")) {
        factor = std::max<std::int64_t>(1, std::atoll(text));
    }
    return std::max<std::int64_t>(1, CRITICAL_CR_SAMPLES * factor / share);
}

struct oracle_result {
    double value;
    bool overflow;  // a finite argument gave an infinite result
    bool invalid;   // a NaN (MPFR also raises it for a NaN argument, which IEEE 754 does not)
    bool pole;      // an exact infinity from a finite argument
};

// Double's exponent range in MPFR's convention (significand in [1/2, 1)).
class mpfr_oracle {
public:
    mpfr_oracle()
    {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, x_, y_, out_, static_cast<mpfr_ptr>(nullptr));
    }
    ~mpfr_oracle() { mpfr_clears(x_, y_, out_, static_cast<mpfr_ptr>(nullptr)); }
    mpfr_oracle(const mpfr_oracle&) = delete;
    mpfr_oracle& operator=(const mpfr_oracle&) = delete;

    oracle_result atan(double x) { return unary(mpfr_atan, x); }
    oracle_result tan(double x) { return unary(mpfr_tan, x); }
    oracle_result pow(double x, double y)
    {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_set_d(y_, y, MPFR_RNDN);
        mpfr_clear_flags();
        return finish(mpfr_pow(out_, x_, y_, MPFR_RNDN));
    }

private:
    oracle_result unary(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x)
    {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_clear_flags();
        return finish(function(out_, x_, MPFR_RNDN));
    }

    oracle_result finish(int ternary)
    {
        mpfr_subnormalize(out_, ternary, MPFR_RNDN);
        return {mpfr_get_d(out_, MPFR_RNDN), mpfr_overflow_p() != 0, mpfr_nanflag_p() != 0, mpfr_divby0_p() != 0};
    }

    mpfr_t x_;
    mpfr_t y_;
    mpfr_t out_;
};

inline std::uint64_t bits_of(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b)
{
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Same bits, or both NaN.
inline bool same_double(double a, double b)
{
    return bits_of(a) == bits_of(b) || (a != a && b != b);
}

}  // namespace critical_test
