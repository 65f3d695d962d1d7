// The multiple-precision evaluations of atan, tan and pow, with Boost's
// binary floating-point numbers, for the arguments whose double-double
// evaluation cannot decide the rounding: they round the same way on every
// machine because Boost computes them in integer arithmetic.

#include "correctly_rounded/correctly_rounded.hpp"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace critical::detail {

namespace {

namespace mp = boost::multiprecision;

// 320 bits first, 1400 when they do not decide (and for the reduction of
// tan's argument, which needs the 1024 + 62 bits that the largest doubles and
// the closest approach of a double to a multiple of pi/2, below 2^-61 (Muller,
// Elementary Functions, 3rd ed., section 11.3), cancel).
using wide = mp::number<mp::cpp_bin_float<1400, mp::digit_base_2>, mp::et_off>;
#ifdef __EMSCRIPTEN__
// The browser's module is downloaded: one width fewer of every function,
// for a slower first attempt on the rare arguments that come here.
using narrow = wide;
#else
using narrow = mp::number<mp::cpp_bin_float<320, mp::digit_base_2>, mp::et_off>;
#endif
// Wide enough for the exact powers of the midpoint test below.
using exact_width = mp::number<mp::cpp_bin_float<2400, mp::digit_base_2>, mp::et_off>;

// Boost's elementary functions for these types are accurate to a few units
// of their last bit; the rounding tests allow 2^-(bits - 40) relative.
template <typename Big>
constexpr int trusted_bits = std::numeric_limits<Big>::digits - 40;

// The rounding of a positive value v to a double, or nothing when v lies
// within `tolerance_bits` of a midpoint between two doubles (|v - exact| <=
// 2^-tolerance_bits v; tolerance_bits = 0 means v is exact, and a tie then
// goes to even).  Values from 2^1024 - 2^970 on round to infinity, tiny ones
// to subnormal numbers or zero, with the same rule.
struct rounded {
    double value;
    bool overflow;
};

template <typename Big>
std::optional<rounded> round_to_nearest(const Big& v, int tolerance_bits, bool ties_to_even_if_undecided = false)
{
    if (v == 0) {
        return rounded{0.0, false};
    }
    int e = 0;
    static_cast<void>(mp::frexp(v, &e));  // v in [2^(e-1), 2^e)
    if (e > 1024) {
        return rounded{0.0, true};
    }
    const int q = std::max(e - 53, -1074);  // exponent of the ulp
    const Big scaled = mp::ldexp(v, -q);
    Big n = mp::floor(scaled);
    const Big fraction = scaled - n;
    const Big half = 0.5;
    if (tolerance_bits > 0 && !ties_to_even_if_undecided) {
        const Big tolerance = mp::ldexp(scaled, -tolerance_bits);
        if (mp::abs(fraction - half) <= tolerance) {
            return std::nullopt;
        }
    }
    const bool odd = mp::fmod(n, Big(2)) != 0;
    if (fraction > half || (fraction == half && odd)) {
        n += 1;
    }
    const double mantissa = n.template convert_to<double>();  // at most 2^53: exact
    if (q == 971 && mantissa == 0x1p53) {
        return rounded{0.0, true};
    }
    return rounded{std::ldexp(mantissa, q), false};
}

// Runs an evaluation with the floating-point flags of the caller kept as
// they were: whatever Boost's arithmetic or its conversions raise stays
// inside.  An overflowing result is then made by an overflowing product, so
// that the flag is raised where the caller tests it.
template <typename Evaluation>
double evaluate_quietly(const Evaluation& evaluation)
{
    std::fexcept_t saved{};
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    const rounded r = evaluation();
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (r.overflow) {
        volatile double huge = 0x1p1023;
        return huge * huge;
    }
    return r.value;
}

// The final rule when 1400 bits still leave the value within 2^-1360 of a
// midpoint: the side the computed value lies on.  No such argument is known
// for atan or tan (a midpoint is rational and atan, tan of a nonzero
// rational are transcendental), nor for pow beyond the exact midpoints that
// slow_pow finds first.
template <typename Compute>
rounded round_in_two_steps(const Compute& compute)
{
    if (const auto r = round_to_nearest(compute(narrow{}), trusted_bits<narrow>)) {
        return *r;
    }
    const wide v = compute(wide{});
    if (const auto r = round_to_nearest(v, trusted_bits<wide>)) {
        return *r;
    }
    return *round_to_nearest(v, trusted_bits<wide>, true);
}

// pi/2 in 1400 bits, computed on first use (Boost's own constants would be
// computed when the program starts).
const wide& half_pi()
{
    static const wide value = 2 * mp::atan(wide(1));
    return value;
}

// tan(|x|) with the reduction by pi/2 in 1400 bits.
template <typename Big>
Big tan_of_magnitude(double x)
{
    const wide& quarter_turn = half_pi();
    const wide a = mp::abs(wide(x));
    const wide k = mp::round(a / quarter_turn);
    const Big r = static_cast<Big>(a - k * quarter_turn);
    if (mp::fmod(k, wide(2)) != 0) {
        return -1 / mp::tan(r);
    }
    return mp::tan(r);
}

// a^y exactly equal to the midpoint m?  With y = N / 2^K (N odd, or an
// integer), a^N = m^(2^K); a midpoint has an odd significand of 54 bits, so
// for a not a power of two (those are handled by the caller) only |N| <= 34
// and K <= 5 can give one: a^(1/2^K) would otherwise need an odd part of
// 3^(2^6) > 2^53 bits, m = c^N one of 3^35 > 2^54.
bool is_exact_power(double a, double y, const exact_width& m)
{
    int k = 0;
    double n = y;
    while (std::trunc(n) != n && k < 5) {
        n *= 2.0;
        ++k;
    }
    if (std::trunc(n) != n || n <= 0.0 || n > 34.0) {
        return false;
    }
    exact_width lhs = 1;
    for (int i = 0; i < static_cast<int>(n); ++i) {
        lhs *= a;
    }
    exact_width rhs = m;
    for (int i = 0; i < k; ++i) {
        rhs *= rhs;
    }
    return lhs == rhs;
}

}  // namespace

double slow_atan(double x)
{
    const double magnitude = evaluate_quietly([x] {
        return round_in_two_steps([x](auto precision) {
            using Big = decltype(precision);
            return mp::atan(mp::abs(Big(x)));
        });
    });
    return std::copysign(magnitude, x);
}

double slow_tan(double x)
{
    bool negative = false;
    const double magnitude = evaluate_quietly([x, &negative] {
        const narrow sample = tan_of_magnitude<narrow>(x);
        negative = (sample < 0) != (x < 0);
        return round_in_two_steps([x](auto precision) {
            using Big = decltype(precision);
            return mp::abs(tan_of_magnitude<Big>(x));
        });
    });
    return negative ? -magnitude : magnitude;
}

// a^y for a > 0.  A power of two whose power is an integer power of two is
// exact (and 2^-1075 a tie that goes to zero); beyond 2^1100 and below
// 2^-1100 the rounding is certain (infinity or zero); otherwise exp(y ln a)
// in 320 and then 1400 bits, and an exact midpoint is looked for before the
// final rule applies.
double slow_pow(double x, double y)
{
    const double a = std::fabs(x);
    return evaluate_quietly([a, y] {
        int e = 0;
        const double m = std::frexp(a, &e);
        if (m == 0.5) {
            const wide exponent = wide(y) * (e - 1);
            if (mp::trunc(exponent) == exponent) {
                if (exponent > 1100 || exponent < -1100) {
                    return rounded{0.0, exponent > 0};
                }
                return *round_to_nearest(mp::ldexp(exact_width(1), exponent.convert_to<int>()), 0);
            }
        }
        const narrow log2_of_power = narrow(y) * mp::log2(narrow(a));
        if (log2_of_power > 1100 || log2_of_power < -1100) {
            return rounded{0.0, log2_of_power > 0};
        }
        const auto compute = [a, y](auto precision) {
            using Big = decltype(precision);
            return mp::exp(Big(y) * mp::log(Big(a)));
        };
        if (const auto r = round_to_nearest(compute(narrow{}), trusted_bits<narrow>)) {
            return *r;
        }
        const wide v = compute(wide{});
        if (const auto r = round_to_nearest(v, trusted_bits<wide>)) {
            return *r;
        }
        // Within 2^-1360 of a midpoint: the midpoint itself if it is exact.
        int ev = 0;
        static_cast<void>(mp::frexp(v, &ev));
        const int q = std::max(ev - 53, -1074);
        const exact_width midpoint = mp::ldexp(exact_width(mp::floor(mp::ldexp(v, -q))) + 0.5, q);
        if (is_exact_power(a, y, midpoint)) {
            return *round_to_nearest(midpoint, 0);
        }
        return *round_to_nearest(v, trusted_bits<wide>, true);
    });
}

}  // namespace critical::detail
