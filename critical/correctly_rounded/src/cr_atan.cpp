// The correctly rounded arc tangent: a double-double evaluation with a proven
// error bound, and the multiple-precision one when that bound cannot decide.

#include "correctly_rounded/correctly_rounded.hpp"
#include "correctly_rounded/double_double.hpp"

#include <cmath>

namespace critical::detail {

namespace {

// atan(i/64) for i = 0..64, each rounded to a double-double (relative error
// below 2^-106), from ../tables.py.
constexpr double_double atan_table[65] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61},
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

constexpr double_double half_pi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double_double minus_third = {-0x1.5555555555555p-2, -0x1.5555555555555p-56};
// pi/2 and pi/4 rounded to nearest.
constexpr double half_pi_rounded = 0x1.921fb54442d18p+0;
constexpr double quarter_pi_rounded = 0x1.921fb54442d18p-1;

// Error bound of the evaluation below, relative to the result.  eta = 2^-102
// is the bound of one double-double operation (double_double.hpp), u = 2^-53.
//   Reduction: a = |x| <= 1 is written a = c + (a - c) with c = i/64 the
//   nearest table point, a > 1 as 1/a = c + (1/a - c); then
//   atan(a) = atan(c) + atan(t), t = (a - c) / (1 + c a), or
//   atan(a) = pi/2 - atan(c) - atan(t), t = (1 - c a) / (a + c),
//   and |t| <= |z - c| <= 2^-7 (1 + 2^-45) with z = a or 1/a.  a - c is
//   exact (Sterbenz: a lies in [c/2, 2c] for i >= 1), c a and a + c are
//   exact double-doubles, 1 + c a and 1 - c a one operation each, so the
//   computed t errs by at most 3 eta |t| (first order; the products of two
//   errors are below 2^-200).
//   Series: atan(t) = t + t v P(v), v = t^2 <= 2^-14 (1 + 2^-44), P(v) =
//   -1/3 + v/5 - v^2/7 + v^3/9 - v^4/11 + v^5/13, the rest of the
//   alternating series at most |t| v^7/15 <= 2^-101.9 |t|.  T = v (1/5 - ...)
//   is evaluated in double from v's high part: ten roundings and the dropped
//   low part of v give at most 11u |T| <= 11u 2^-16.3 <= 2^-65 absolute.
//   q = -1/3 + T (1/3 to 2^-110) errs by 2^-65 + eta/3, W = v q by at most
//   v 2^-65 + 8 eta |W| <= 2^-78.99 (7 eta from v, eta from the product),
//   t W by |t| 2^-78.98, and atan(t) = t + t W, with t's own error 3 eta |t|,
//   the truncation and the sum, by at most |t| 2^-78.9, which is at most
//   2^-78.9 (1 + 2^-14) of atan(t) and, because atan(z) >= |t| / 1.0001 for
//   every table point (|t| <= |z - c| and z >= 2^-7 when i >= 1), of atan(z).
//   atan(c) + atan(t): the table errs by 2^-106 relative and the sum by eta,
//   at most 2^-78.85 of atan(z) in all.
//   a > 1: atan(z) <= pi/4 and pi/2 - atan(z) >= pi/4, so the subtraction
//   keeps the relative bound (plus eta): 2^-78.8.
// The bound given to the rounding test, 2^-78, leaves a margin.
constexpr double atan_error_bound = 0x1p-78;

// The quicker approximation, with about 64 correct bits (u = 2^-53):
//   the same reduction, c a exact; 1 + c a (or 1 - c a) one exact TwoSum or
//   Fast2Sum and one rounding of the low parts, below 2^-106 (absolute, and
//   relative to the result: t's error divided by the denominator is at most
//   2^-106 of z, and atan(z) >= z pi/4).  t = th + tl: th = num.hi times
//   the rounded 1/den.hi, within 2u of the quotient, so that num.hi - th
//   den.hi is exact (Sterbenz); tl = the remainder (from an exact Dekker
//   product) times 1/den.hi, whose 2u error on tl and the remainder's
//   roundings stay below 2^-104 |t| + 2^-105 of the result.
//   atan(t) = th + (tl + th v P(v)), v = th^2, P as above in double: P errs
//   by at most 3u, and with v's rounding and two products 6u of |th v P| <=
//   2^-15.58 |t|: 2^-66 |t|; the dropped tl th^2 / (1 + th^2) is below u
//   2^-14 |t| = 2^-67 |t|.
//   The sums: atan(c) + th an exact TwoSum, the three roundings of the low
//   parts below 2^-67 |t| + 2^-105 atan(c); pi/2 - ... the same.
//   In all at most 2^-65 |t| + 2^-102 atan(c), and since atan(z) >= |t| /
//   1.0001 and atan(z) >= atan(c)/3, at most 2^-64.9 of atan(z) (of the
//   result when a > 1).  The rounding test gets 2^-64.
constexpr double quick_atan_error_bound = 0x1p-64;

}  // namespace

bounded_approximation quick_atan_approximation(double a)
{
    const bool reciprocal = a > 1.0;
    const double inverse = reciprocal ? 1.0 / a : 0.0;
    const int i = static_cast<int>((reciprocal ? inverse * 64.0 : a * 64.0) + 0.5);
    const double c = static_cast<double>(i) / 64.0;
    // c has at most 7 significant bits: its products by the halves of a
    // are exact, and so is their Fast2Sum.
    const double_double halves = veltkamp_split(a);
    const double_double ca = fast_two_sum(c * halves.hi, c * halves.lo);
    double_double num{a - c, 0.0};
    double_double den{};
    if (reciprocal) {
        const double_double one_minus = two_sum(1.0, -ca.hi);
        num = {one_minus.hi, one_minus.lo - ca.lo};
        den = two_sum(a, c);
    } else {
        const double_double one_plus = fast_two_sum(1.0, ca.hi);
        den = {one_plus.hi, one_plus.lo + ca.lo};
    }
    // From 128 on c = 0 and den = a, whose reciprocal is at hand.
    const double reciprocal_den = reciprocal && i == 0 ? inverse : 1.0 / den.hi;
    const double th = num.hi * reciprocal_den;
    const double_double p = two_product(th, den.hi);
    const double tl = ((((num.hi - p.hi) - p.lo) + num.lo) - th * den.lo) * reciprocal_den;
    const double v = th * th;
    const double poly = -0x1.5555555555555p-2 +
                        v * (0x1.999999999999ap-3 +
                             v * (-0x1.2492492492492p-3 +
                                  v * (0x1.c71c71c71c71cp-4 + v * (-0x1.745d1745d1746p-4 + v * 0x1.3b13b13b13b14p-4))));
    const double atan_t_lo = tl + th * (v * poly);
    const double_double& table = atan_table[i];
    const double_double sum = two_sum(table.hi, th);
    double_double value = fast_two_sum(sum.hi, sum.lo + (table.lo + atan_t_lo));
    if (reciprocal) {
        const double_double difference = two_sum(half_pi.hi, -value.hi);
        value = fast_two_sum(difference.hi, difference.lo + (half_pi.lo - value.lo));
    }
    return {value, quick_atan_error_bound};
}

bounded_approximation atan_approximation(double a)
{
    const bool reciprocal = a > 1.0;
    const int i = static_cast<int>((reciprocal ? 64.0 / a : a * 64.0) + 0.5);
    const double c = static_cast<double>(i) / 64.0;
    const double_double ca = two_product(c, a);
    double_double t{};
    if (reciprocal) {
        t = divide(add({1.0, 0.0}, negate(ca)), two_sum(a, c));
    } else {
        t = divide({a - c, 0.0}, add({1.0, 0.0}, ca));
    }
    const double_double v = multiply(t, t);
    const double w = v.hi;
    const double tail = w * (0x1.999999999999ap-3 +
                             w * (-0x1.2492492492492p-3 +
                                  w * (0x1.c71c71c71c71cp-4 + w * (-0x1.745d1745d1746p-4 + w * 0x1.3b13b13b13b14p-4))));
    const double_double q = add(minus_third, {tail, 0.0});
    const double_double atan_t = add(t, multiply(t, multiply(v, q)));
    const double_double atan_z = add(atan_table[i], atan_t);
    return {reciprocal ? add(half_pi, negate(atan_z)) : atan_z, atan_error_bound};
}

// Below 2^-27 atan(x) = x - x^3/3 + ... lies within |x|^3/3 < 2^-54 |x| of x,
// less than half the spacing below x even at a power of two: the rounding
// is x.  From 2^54 on, pi/2 - atan(x) <= 1/x <= 2^-54, and pi/2 lies
// 2^-53.86 above its rounding, so atan(x) lies strictly between that rounding
// and half an ulp (2^-53) above it.
bool fast_atan(double x, double& result)
{
    const double a = std::fabs(x);
    if (std::isnan(x)) {
        result = x + x;
    } else if (a < 0x1p-27) {
        result = x;
    } else if (a >= 0x1p54) {
        result = std::copysign(half_pi_rounded, x);
    } else if (a == 1.0) {
        result = std::copysign(quarter_pi_rounded, x);
    } else if (const bounded_approximation quick = quick_atan_approximation(a);
               round_if_certain(quick.value, quick.relative_bound, result)) {
        result = std::copysign(result, x);
    } else if (const bounded_approximation approximation = atan_approximation(a);
               round_if_certain(approximation.value, approximation.relative_bound, result)) {
        result = std::copysign(result, x);
    } else {
        return false;
    }
    return true;
}

double cr_atan(double x)
{
    double result = 0.0;
    if (fast_atan(x, result)) {
        return result;
    }
    return slow_atan(x);
}

}  // namespace critical::detail
