// The quick evaluation of the power function: about 64 correct bits from
// few exact products, enough to round nearly every argument; the rest go to
// the more accurate double-double evaluation of cr_pow.cpp.

#include "correctly_rounded/correctly_rounded.hpp"
#include "pow_reduction.hpp"

#include <cmath>

namespace critical::detail {

namespace {

// ln(a) as an unevaluated sum hi + lo (|lo| below 2^-16 |hi|) with relative
// error at most 2^-64.6 (u = 2^-53):
//   a = 2^E m, m in [sqrt(1/2), sqrt(2)), i = round(128 m), z = m r_i - 1 as
//   in cr_pow.cpp: exact, normalised by TwoSum into h + l, |l| <= u |h|,
//   |z| <= 2^-7.49.
//   log1p(z) = z - z^2/2 + z^3 R(z), R(z) = 1/3 - z/4 + ... - z^7/10, the
//   rest of the series below |z|^11/11 <= 2^-78 |z|.  h^2 is an exact Dekker
//   product q; -z^2/2 = -q/2 - h l - l^2/2 (l^2 dropped: 2^-106 |h|).
//   T = h^2 (h R(h)) in double: at most 12 roundings relative to it, |T| <=
//   2^-16.5 |h|: 2^-66 |h|; h instead of z in the cubic term: 2^-68 |h|.
//   h - q/2 is an exact Fast2Sum (q/2 <= 2^-8.5 |h|), and the four roundings
//   of the low part (at most 2^-16.4 |h|) add 2^-67.4 |h|: log1p(z) errs by
//   at most 2^-65.2 |h|.
//   E ln 2 = E LN2_HI (exact) + E LN2_LO (rounding 2^-85, split 2^-91.9),
//   -ln r_i to 2^-106 relative, the high parts summed exactly by TwoSum:
//   if E = 0 and r_i = 1, ln a = log1p(z) >= |h| (1 - 2^-8): relative
//   2^-65.1; if E = 0 and r_i != 1, |ln a| >= 2^-8.01 >= |h| 2^-0.52:
//   2^-64.7 with the rest; if E != 0, |ln a| >= 0.34: below 2^-71.
double_double quick_log(double a)
{
    const log_reduction reduced = reduce_for_log(a);
    const double_double z = reduced.z;
    const log_entry& entry = *reduced.entry;
    const double h = z.hi;
    const double l = z.lo;
    const double r =
        0x1.5555555555555p-2 +
        h * (-0x1.0000000000000p-2 +
             h * (0x1.999999999999ap-3 +
                  h * (-0x1.5555555555555p-3 +
                       h * (0x1.2492492492492p-3 +
                            h * (-0x1.0000000000000p-3 + h * (0x1.c71c71c71c71cp-4 + h * -0x1.999999999999ap-4))))));
    const double cubic = (h * h) * (h * r);
    const double_double square = two_product(h, h);
    const double_double s = fast_two_sum(h, -0.5 * square.hi);
    const double low = s.lo + (l + (cubic - (0.5 * square.lo + h * l)));
    const auto fe = static_cast<double>(reduced.e);
    const double_double high = two_sum(fe * ln2_hi, entry.minus_log_hi);
    const double_double sum = two_sum(high.hi, s.hi);
    return {sum.hi, (high.lo + sum.lo) + ((fe * ln2_lo + entry.minus_log_lo) + low)};
}

}  // namespace

// a^y = exp(Y), Y = y ln a: the product adds at most 2^-100 |Y| to ln a's
// error, |Y| 2^-64.6, and is normalised by Fast2Sum.
//   exp(Y) for -620 <= Y <= 709.7: k = round(64 Y / ln 2) < 2^17, s = Y - k
//   ln(2)/64 as in cr_pow.cpp (Y.hi - k L1 exact, k L2 subtracted by an exact
//   TwoSum, the low part's two roundings below 2^-96, the whole normalised
//   by TwoSum), |s| <= 2^-7.47, s = sh + sl with |sl| <= u |sh|.
//   exp(s) = 1 + sh + (sl + sh sl + Q), Q = sh^2 (1/2 + sh/6 + ... +
//   sh^5/5040), the rest of the series below |s|^8/8! <= 2^-75; Q <= 2^-15.9
//   in double errs by at most 3.2u Q <= 2^-67.2, the dropped sl^2/2 and sl
//   (s^2 - sh^2)/2 by less than 2^-120; 1 + sh is an exact Fast2Sum and the
//   three roundings of the low part add 2^-67.3: 2^-66.2 absolute, and
//   relative to exp(s) >= 0.994 as well.
//   The product by 2^(j/64) (Dekker's product of the high parts, the cross
//   terms rounded, the table to 2^-106) and the normalisation add below
//   2^-100; the scaling by 2^((k - j)/64) is exact.
// In all |Y| 2^-64.5 + 2^-66.1 relative; the rounding test gets |Y| 1.5
// 2^-65 (above 2^-64.5) + 2^-66.
bool quick_pow_approximation(double a, double y, bounded_approximation& approximation)
{
    const double_double log_a = quick_log(a);
    const double_double product = two_product(log_a.hi, y);
    const double_double big_y = fast_two_sum(product.hi, product.lo + log_a.lo * y);
    if (big_y.hi > 709.7 || big_y.hi < -620.0) {
        return false;
    }
    const double k = nearest_integer(big_y.hi * sixty_four_over_ln2);
    const double_double reduced = two_sum(big_y.hi - k * ln2_64_part1, -(k * ln2_64_part2));
    const double_double s = two_sum(reduced.hi, reduced.lo + (big_y.lo - k * ln2_64_part3));
    const double sh = s.hi;
    const double sl = s.lo;
    const double q =
        (sh * sh) *
        (0.5 + sh * (0x1.5555555555555p-3 +
                     sh * (0x1.5555555555555p-5 +
                           sh * (0x1.1111111111111p-7 + sh * (0x1.6c16c16c16c17p-10 + sh * 0x1.a01a01a01a01ap-13)))));
    const double_double one_plus = fast_two_sum(1.0, sh);
    const double exp_low = one_plus.lo + (sl + (sh * sl + q));
    const auto ki = static_cast<long long>(k);
    const long long j = ((ki % 64) + 64) % 64;
    const double_double& table = exp_table[j];
    const double_double scaled = two_product(table.hi, one_plus.hi);
    const double_double value = fast_two_sum(scaled.hi, scaled.lo + (table.hi * exp_low + table.lo * one_plus.hi));
    const double scale = power_of_two(static_cast<int>((ki - j) / 64));
    const double bound = std::fabs(big_y.hi) * 0x1.8p-65 + 0x1p-66;
    approximation = {{value.hi * scale, value.lo * scale}, bound};
    return true;
}

bool quick_pow(double a, double y, double& result)
{
    bounded_approximation approximation{};
    return quick_pow_approximation(a, y, approximation) &&
           round_if_certain(approximation.value, approximation.relative_bound, result);
}

}  // namespace critical::detail
