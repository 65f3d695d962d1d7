// The correctly rounded power function: the special cases of C99 (F.9.4.4),
// a double-double evaluation of exp(y log x) with a proven error bound, and
// the multiple-precision one when that bound cannot decide.

#include "correctly_rounded/correctly_rounded.hpp"
#include "correctly_rounded/double_double.hpp"
#include "pow_reduction.hpp"

#include <cmath>

namespace critical::detail {

namespace {

constexpr double_double third = {0x1.5555555555555p-2, 0x1.5555555555555p-56};
constexpr double_double sixth = {0x1.5555555555555p-3, 0x1.5555555555555p-57};
constexpr double_double twenty_fourth = {0x1.5555555555555p-5, 0x1.5555555555555p-59};

// ln(a) for a finite positive double other than 1, as a double-double whose
// relative error is at most 2^-82.2 (eta = 2^-102 per double-double
// operation, u = 2^-53, see double_double.hpp):
//   a = 2^E m, m in [sqrt(1/2), sqrt(2)) (exact, from the bits), i = round(128 m) in
//   91..181, z = m r_i - 1: m r_i is an exact Dekker product in [0.99, 1.01]
//   and its high part minus 1 is exact (Sterbenz), so z is exact and
//   |z| <= (1/256)(128/90.5) + 2^-24 (1.006) <= 2^-7.49.
//   ln a = E ln 2 + (-ln r_i) + log1p(z), log1p(z) = z + z^2 Q with
//   Q = -1/2 + z (1/3 + z (-1/4 + z U)), U = sum of (-1)^(n+1) z^(n-5)/n for
//   n = 5..14, the rest of the alternating series below |z|^15/15 <= 2^-116.
//   U in double from z's high part errs by at most 12u/5 <= 2^-53; each
//   double-double step below multiplies the error by |z| and adds eta times
//   its constant: -1/4 + z U by 2^-60.5, 1/3 + ... by 2^-68, Q by 2^-75.5,
//   z^2 Q by |z|^2 2^-75.5 + 3 eta |z^2 Q| <= 2^-83 |z|, log1p(z) by at most
//   2^-82.9 |z|.  If E = 0 and i = 128 (r_i = 1), ln a = log1p(z) >= |z|
//   (1 - 2^-8) : relative error 2^-82.8.  If E = 0 and i != 128,
//   |m - 1| >= 1/256 makes |ln a| >= 2^-8.01 while the errors add up to at
//   most 2^-82.9 2^-7.49 + 0.35 (2^-106 + 2 eta): relative 2^-82.3.  If E !=
//   0, |ln a| >= ln(2)/2 and the relative error is below 2^-88.
double_double log_approximation(double a)
{
    const log_reduction reduced = reduce_for_log(a);
    const double_double z = reduced.z;
    const log_entry& entry = *reduced.entry;
    const double h = z.hi;
    const double tail =
        0x1.999999999999ap-3 +
        h * (-0x1.5555555555555p-3 +
             h * (0x1.2492492492492p-3 +
                  h * (-0x1.0000000000000p-3 +
                       h * (0x1.c71c71c71c71cp-4 +
                            h * (-0x1.999999999999ap-4 +
                                 h * (0x1.745d1745d1746p-4 +
                                      h * (-0x1.5555555555555p-4 +
                                           h * (0x1.3b13b13b13b14p-4 + h * -0x1.2492492492492p-4))))))));
    double_double q = add({-0.25, 0.0}, multiply(z, tail));
    q = add(third, multiply(z, q));
    q = add({-0.5, 0.0}, multiply(z, q));
    const double_double log1p_z = add(z, multiply(multiply(z, z), q));
    const double_double scaled = multiply(ln2, static_cast<double>(reduced.e));
    return add(add(scaled, {entry.minus_log_hi, entry.minus_log_lo}), log1p_z);
}

// exp(y) for a double-double y with -620 <= y.hi <= 709.7, and the bound of
// its relative error beyond the one that y's own error causes (which is that
// error, absolute):
//   k = round(64 y / ln 2) < 2^17, s = y - k ln(2)/64 with |s| <= 2^-7.47:
//   y.hi - k L1 is exact (Sterbenz), k L2 an exact product and the rest two
//   double-double sums whose intermediate values exceed |s| by at most
//   2^-40: error 2 eta |s| + 2^-120 + k 2^-135.9 <= 2^-118.
//   exp(s) = 1 + s + s^2 Q, Q = 1/2 + s (1/6 + s (1/24 + s V)), V = 1/120 +
//   s/720 + ... + s^5/10! in double; the rest of the series is below
//   |s|^11/11! <= 2^-107.
//   V errs by at most 8u/120 <= 2^-56, and each double-double step
//   multiplies the error by |s| and adds eta times its constant: 1/24 + s V
//   by |s| 2^-56 + eta/24, Q by |s|^3 2^-56 + eta, s^2 Q by |s|^5 2^-56 +
//   2 eta |s|^2, the two sums by 2 eta more: |s|^5 2^-56 + 3 eta, relative
//   to exp(s) >= 0.994 at most |s|^5 2^-55.9 + 2^-100.4; with the product by
//   2^(j/64) (table 2^-106, eta) and s's error, below |s|^5 2^-55.9 +
//   2^-99.  (At most 2^-93.3 for the largest s.)  The scaling by 2^((k -
//   j)/64) is exact: the result lies between 2^-895 and the largest double.
double_double exp_approximation(const double_double& y, double& error_bound)
{
    const double k = nearest_integer(y.hi * sixty_four_over_ln2);
    double_double s = two_sum(y.hi - k * ln2_64_part1, -(k * ln2_64_part2));
    s = add(s, {y.lo, 0.0});
    s = add(s, negate(two_product(k, ln2_64_part3)));
    const double h = s.hi;
    const double h2 = h * h;
    error_bound = h2 * h2 * std::fabs(h) * 0x1p-55 + 0x1p-99;
    const double tail =
        0x1.1111111111111p-7 +
        h * (0x1.6c16c16c16c17p-10 +
             h * (0x1.a01a01a01a01ap-13 +
                  h * (0x1.a01a01a01a01ap-16 + h * (0x1.71de3a556c734p-19 + h * 0x1.27e4fb7789f5cp-22))));
    double_double q = add(twenty_fourth, multiply(s, tail));
    q = add(sixth, multiply(s, q));
    q = add({0.5, 0.0}, multiply(s, q));
    const double_double exp_s = add({1.0, 0.0}, add(s, multiply(multiply(s, s), q)));
    const auto ki = static_cast<long long>(k);
    const long long j = ((ki % 64) + 64) % 64;
    const double_double value = multiply(exp_table[j], exp_s);
    const double scale = power_of_two(static_cast<int>((ki - j) / 64));
    return {value.hi * scale, value.lo * scale};
}

// a^y for finite a > 0, a != 1, finite y != 0 (positive_pow below).
//   |y| >= 2^64: |ln a| >= 2^-53 (1 - 2^-53) for every double a != 1, so
//   |y ln a| > 2000: the result overflows or underflows, as the rounding of
//   a huge or a tiny product makes it, with the flags.
//   Otherwise Y = y ln a errs by at most |Y| (2^-82.2 + eta) <= |Y| 2^-82.1,
//   which moves exp(Y) by that much relative, and exp adds its own bound:
//   |Y| 2^-82 plus that is given to the rounding test.  Near a = 1 with y =
//   1/n the result often lies within 2^-100 of a midpoint; those go to the
//   multiple-precision path.
//   Results beyond the range of exp_approximation go to the multiple-
//   precision path, which also rounds overflow and underflow.
double positive_pow(double a, double y)
{
    if (std::fabs(y) >= 0x1p64) {
        volatile double extreme = (a > 1.0) == (y > 0.0) ? 0x1p1023 : 0x1p-1000;
        return extreme * extreme;
    }
    double result = 0.0;
    if (fast_pow(a, y, result)) {
        return result;
    }
    return slow_pow(a, y);
}

bool is_odd_integer(double y)
{
    return std::fabs(y) < 0x1p53 && std::trunc(y) == y && std::fmod(y, 2.0) != 0.0;
}

}  // namespace

bool accurate_pow_approximation(double a, double y, bounded_approximation& approximation)
{
    const double_double big_y = multiply(log_approximation(a), y);
    if (big_y.hi > 709.7 || big_y.hi < -620.0) {
        return false;
    }
    double exp_error = 0.0;
    const double_double value = exp_approximation(big_y, exp_error);
    approximation = {value, std::fabs(big_y.hi) * 0x1p-82 + exp_error};
    return true;
}

// The quick evaluation first, then the accurate one.
bool fast_pow(double a, double y, double& result)
{
    if (quick_pow(a, y, result)) {
        return true;
    }
    bounded_approximation approximation{};
    return accurate_pow_approximation(a, y, approximation) &&
           round_if_certain(approximation.value, approximation.relative_bound, result);
}

// The special cases in the order of C99 F.9.4.4 (a NaN argument gives NaN
// except for pow(x, 0) and pow(1, y)); y = 1, 2, -1 and 1/2 are the single
// operations x, x x, 1/x and sqrt(x), correctly rounded with their flags
// (sqrt only where its sign-of-zero and infinity rules agree with pow's).
double cr_pow(double x, double y)
{
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (y == 1.0) {
        return x;
    }
    if (y == 2.0) {
        return x * x;
    }
    if (y == -1.0) {
        return 1.0 / x;
    }
    const double a = std::fabs(x);
    if (std::isinf(y)) {
        if (a == 1.0) {
            return 1.0;
        }
        return (a < 1.0) == (y > 0.0) ? 0.0 : HUGE_VAL;
    }
    if (x > 0.0 && x < HUGE_VAL && y != 0.5) {
        return positive_pow(x, y);
    }
    const bool odd = is_odd_integer(y);
    if (x == 0.0 || std::isinf(x)) {
        // A pole: 1/0 raises division by zero.
        const double magnitude = (x == 0.0) == (y < 0.0) ? (y < 0.0 ? 1.0 / a : HUGE_VAL) : 0.0;
        return odd ? std::copysign(magnitude, x) : magnitude;
    }
    if (y == 0.5) {
        return std::sqrt(x);
    }
    if (x < 0.0 && std::trunc(y) != y) {
        // Invalid: the quotient raises the flag.
        volatile double zero = 0.0;
        return zero / zero;
    }
    if (a == 1.0) {
        return odd ? -1.0 : 1.0;
    }
    const double magnitude = positive_pow(a, y);
    return x < 0.0 && odd ? -magnitude : magnitude;
}

}  // namespace critical::detail
