// The correctly rounded tangent: a double-double evaluation with a proven
// error bound, and the multiple-precision one when that bound cannot decide.

#include "correctly_rounded/correctly_rounded.hpp"
#include "correctly_rounded/double_double.hpp"

#include <cmath>

namespace critical::detail {

namespace {

// tan(j/64) for j = 0..52, each rounded to a double-double (relative error
// below 2^-106), from ../tables.py.
constexpr double_double tan_table[53] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.0005557778549p-6, -0x1.4792827ea2e3ep-60},
    {0x1.00155777aec08p-5, 0x1.5f48b25fa0262p-59},
    {0x1.80481036e4452p-5, 0x1.3d85e10c65fcep-60},
    {0x1.005577854df01p-4, -0x1.f35b10671bea1p-58},
    {0x1.40a71317603a9p-4, 0x1.e341cf23dfe5cp-58},
    {0x1.8121042019d39p-4, 0x1.e53de54163d36p-58},
    {0x1.c1cb884ae7ce3p-4, -0x1.91f3cfab70c67p-60},
    {0x1.01577af1511a5p-3, -0x1.fba60a478d2b0p-59},
    {0x1.21e9e01751d9cp-3, -0x1.8f2e9b85cdb48p-60},
    {0x1.42a13df7bb968p-3, -0x1.981948de81ac0p-57},
    {0x1.6381f20021d08p-3, -0x1.9360ee39e7d86p-58},
    {0x1.84906f1132568p-3, 0x1.20efcd2f809c3p-60},
    {0x1.a5d13ffc776f5p-3, 0x1.b89182a3a38d7p-57},
    {0x1.c7490a1d1e12dp-3, 0x1.d2fc0e48d3694p-58},
    {0x1.e8fc900f0376bp-3, -0x1.b971a98dc7fb0p-57},
    {0x1.05785a43c4c56p-2, -0x1.9c6bfe7769a3dp-58},
    {0x1.16953ea9fb257p-2, 0x1.06b03f377d8f0p-59},
    {0x1.27d78b40b7704p-2, 0x1.f391de0df335dp-56},
    {0x1.3941ead97b329p-2, -0x1.736dee67c7385p-57},
    {0x1.4ad71ed51ce39p-2, -0x1.b8c42b22fff4bp-56},
    {0x1.5c9a01043014bp-2, -0x1.8a3aeeb99c243p-57},
    {0x1.6e8d85a6493e1p-2, -0x1.80e8ea578b238p-56},
    {0x1.80b4bd8b3bdd9p-2, 0x1.5a80279094351p-59},
    {0x1.9312d859bf8b0p-2, -0x1.de9ddeb7d4180p-57},
    {0x1.a5ab26ff403edp-2, -0x1.522f5c7d91fa7p-59},
    {0x1.b8811e4d009c3p-2, -0x1.2f8192327ea6bp-58},
    {0x1.cb9859c724099p-2, -0x1.923f8a8057bf7p-57},
    {0x1.def49eaab37a1p-2, 0x1.1e48c7a265428p-56},
    {0x1.f299df303cebbp-2, -0x1.925b4a577d0aap-58},
    {0x1.03461f08a685dp-1, -0x1.71d22a449a2eap-55},
    {0x1.0d68092bdb64ep-1, -0x1.9115b88532a0ap-55},
    {0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55},
    {0x1.222f4af63cacdp-1, 0x1.5ffe451c2abd6p-56},
    {0x1.2cd98fea0ab88p-1, 0x1.bf004c33955cbp-57},
    {0x1.37b66f4018e8ep-1, -0x1.1899339e50c0ep-56},
    {0x1.42c8ba0e9537ap-1, -0x1.1817d3747956ap-56},
    {0x1.4e136b0504b5fp-1, -0x1.cfa9c233bbb31p-56},
    {0x1.5999a9e0f5129p-1, -0x1.ebf504ca1c5d4p-56},
    {0x1.655ecf3776ef1p-1, -0x1.a80657cbfeeb6p-55},
    {0x1.7166689d41ef0p-1, -0x1.f44ffce65ed2bp-55},
    {0x1.7db43d38b62cap-1, 0x1.489d3c731da14p-55},
    {0x1.8a4c52ca75a77p-1, 0x1.4d66e6bea4d61p-55},
    {0x1.9732f33b14612p-1, 0x1.c2d4507fd437ap-57},
    {0x1.a46cb2be6a0b2p-1, -0x1.29a64ecb1df2ep-56},
    {0x1.b1fe769f7154ep-1, 0x1.32aa55fd9947dp-56},
    {0x1.bfed7cca66b49p-1, 0x1.8d237cd4d9245p-55},
    {0x1.ce3f642e15af6p-1, -0x1.98cfacf28c6b2p-55},
    {0x1.dcfa36110eeecp-1, -0x1.f3cf665127fd2p-57},
    {0x1.ec24707bf6687p-1, 0x1.8cb6d1fadd1dap-55},
    {0x1.fbc511df5917fp-1, 0x1.4e6ef3dde2f07p-55},
    {0x1.05f1d310d7282p+0, -0x1.a71bbb015eecdp-54},
    {0x1.0e442aa4c1ea0p+0, -0x1.1f90dd92d21f9p-55},
};

// pi/2 = P1 + P2 + P3 + P4 + e with P1, P2, P3 on 33 bits, so that their
// products by an integer below 2^20 are exact, and |e| < 2^-159.8.
constexpr double pi_part1 = 0x1.921fb54400000p+0;
constexpr double pi_part2 = 0x1.0b4611a600000p-34;
constexpr double pi_part3 = 0x1.3198a2e000000p-69;
constexpr double pi_part4 = 0x1.b839a252049c1p-104;
constexpr double two_over_pi = 0x1.45f306dc9c883p-1;
constexpr double_double third = {0x1.5555555555555p-2, 0x1.5555555555555p-56};

// Error bound of the evaluation below, relative to the result (eta = 2^-102
// per double-double operation, u = 2^-53; see double_double.hpp).
//   Reduction: a = |x| <= 2^20, k = round(a 2/pi) < 2^19.4, r = a - k pi/2
//   with |r| <= pi/4 + 2^-30.  a - k P1 is exact (k P1 is exact and lies in
//   [a/2, 2a] when k >= 1: Sterbenz), the product by P2 is exact and its
//   subtraction an exact TwoSum, P3 and P4 (an exact Dekker product) are
//   subtracted with one double-double sum each, whose intermediate values
//   exceed |r| by at most 2^-48.9: |r_computed - r| <= 2 eta |r| + 2^-150 +
//   k 2^-159.8 <= 2 eta |r| + 2^-140.  The evaluation goes on only when
//   |r| >= 2^-55 (or k = 0, r = a exact), so r errs by at most 2^-85
//   relative, and tan(r) and -cot(r) by that times |r| / |sin r cos r| <=
//   1.5709, at most 2^-84.3.
//   Table: r = c + s with c = j/64 the nearest point, s exact, |s| <= 2^-7.
//   tan(s) = s + s v (1/3 + T), v = s^2 <= 2^-14 (1 + 2^-40), T = v (2/15 +
//   17 v/315 + 62 v^2/2835 + 1382 v^3/155925 + 21844 v^4/6081075); the rest
//   of the series, whose coefficients fall by (2/pi)^2 per term, is below
//   2^-107 |s|.  T, in double from v's high part, errs by at most 11u |T| <=
//   2^-65.6 absolute; then, as for atan, v (1/3 + T) errs by 2^-79.6 and
//   tan(s) = s + s v (1/3 + T) by at most 2^-79.4 relative.
//   num = tan(c) + tan(s): tan(c) >= 2^-6 >= 2 |s| for j >= 1, so the sum
//   carries the relative error of tan(s) times |tan(s)| / |num| <= 1.0001,
//   plus 2^-106 (table) and eta: 2^-79.35.  den = 1 - tan(c) tan(s) >= 0.99
//   with |tan(c) tan(s)| <= 0.0083: 2^-86.2.  The quotient (eta): 2^-79.3.
//   In all 2^-79.3 + 2^-84.3 <= 2^-79.2; the rounding test is given 2^-78.
constexpr double tan_error_bound = 0x1p-78;

}  // namespace

// Below 2^-27 tan(x) = x + x^3/3 + ... lies within |x|^3/3 < 2^-54 |x| above
// |x|, less than half the spacing above it: the rounding is x.  Arguments
// above 2^20, and those within 2^-55 of a nonzero multiple of pi/2 (which
// need more digits of pi than P1..P4), go to the multiple-precision path.
bool fast_tan(double x, double& result)
{
    if (!std::isfinite(x) || std::fabs(x) < 0x1p-27) {
        result = std::isfinite(x) ? x : x - x;
        return true;
    }
    bounded_approximation approximation{};
    if (quick_tan_approximation(x, approximation) &&
        round_if_certain(approximation.value, approximation.relative_bound, result)) {
        return true;
    }
    return tan_approximation(x, approximation) &&
           round_if_certain(approximation.value, approximation.relative_bound, result);
}

namespace {

// |x| = k pi/2 + c + s with c = j/64 (s exact from r = |x| - k pi/2, |s| <=
// 2^-7); false where the double-double evaluations do not go (|x| > 2^20,
// r within 2^-55 of zero for k != 0).  tan(x) is then tan(c + s) (k even) or
// -1/tan(c + s) (k odd), negated when `negative`.
struct reduced_argument {
    double_double s;
    int j;
    bool odd;
    bool negative;
};

bool reduce(double x, reduced_argument& reduced)
{
    const double a = std::fabs(x);
    if (a > 0x1p20) {
        return false;
    }
    const double k = std::round(a * two_over_pi);
    double_double r{a, 0.0};
    if (k != 0.0) {
        r = two_sum(a - k * pi_part1, -(k * pi_part2));
        r = add(r, {-(k * pi_part3), 0.0});
        r = add(r, negate(two_product(k, pi_part4)));
        if (std::fabs(r.hi) < 0x1p-55) {
            return false;
        }
    }
    // tan and -cot are odd: the sign of r (and of x) is applied at the end.
    reduced.negative = (r.hi < 0.0) != (x < 0.0);
    if (r.hi < 0.0) {
        r = negate(r);
    }
    reduced.j = static_cast<int>(r.hi * 64.0 + 0.5);
    reduced.s = two_sum(r.hi - static_cast<double>(reduced.j) / 64.0, r.lo);
    reduced.odd = static_cast<long long>(k) % 2 != 0;
    return true;
}

// The quicker evaluation, with about 64 correct bits (u = 2^-53): the same
// reduction (2^-84.3 in the result), s = sh + sl exact.
//   tan(s) = sh + (sl + sh v P(v)), v = sh^2, P(v) = 1/3 + 2v/15 + ... as
//   above, in double: P errs by at most 3u, with v's rounding and two
//   products 6u of |sh v P| <= 2^-15.5 |s|: 2^-66 |s|; the dropped sl sh^2
//   (1 + sh^2) by at most u 2^-13.9 |s|; the rounding of the low part
//   2^-68.5 |s|: in all 2^-65.4 |s|, 2^-65.3 of tan(s).
//   num = tan(c) + tan(s): the high parts by an exact TwoSum, the low parts
//   with two roundings below 2^-68 |s|; times |tan(s)| / |num| <= 1.0001:
//   2^-65.2.  den = 1 - tan(c) tan(s): an exact Dekker product of the high
//   parts, 1 minus it an exact Fast2Sum (it is at most 0.0083), the cross
//   terms and the low parts rounded: relative 2^-72.  Both normalised by an
//   exact Fast2Sum; the quotient 2^-104.  In all 2^-65.2 + 2^-72 + 2^-84.3 <= 2^-65.1; the rounding test
//   gets 2^-64.
constexpr double quick_tan_error_bound = 0x1p-64;

// n / d for normalised double-doubles (|lo| <= u |hi|), with relative
// error below 2^-104: the remainder n - qh d from an exact Dekker product,
// divided by d.hi (which errs by u relative on a correction of u).
double_double quick_divide(const double_double& n, const double_double& d)
{
    const double qh = n.hi / d.hi;
    const double_double p = two_product(qh, d.hi);
    const double ql = ((((n.hi - p.hi) - p.lo) + n.lo) - qh * d.lo) / d.hi;
    return fast_two_sum(qh, ql);
}

}  // namespace

bool quick_tan_approximation(double x, bounded_approximation& approximation)
{
    reduced_argument reduced{};
    if (!reduce(x, reduced)) {
        return false;
    }
    const double sh = reduced.s.hi;
    const double v = sh * sh;
    const double poly = 0x1.5555555555555p-2 +
                        v * (0x1.1111111111111p-3 +
                             v * (0x1.ba1ba1ba1ba1cp-5 +
                                  v * (0x1.664f4882c10fap-6 + v * (0x1.226e355e6c23dp-7 + v * 0x1.d6d3d0e157de0p-9))));
    const double tan_s_lo = reduced.s.lo + sh * (v * poly);
    const double_double& tan_c = tan_table[reduced.j];
    const double_double num_high = two_sum(tan_c.hi, sh);
    const double_double num = fast_two_sum(num_high.hi, num_high.lo + (tan_c.lo + tan_s_lo));
    const double_double product = two_product(tan_c.hi, sh);
    const double_double den_high = fast_two_sum(1.0, -product.hi);
    const double_double den =
        fast_two_sum(den_high.hi, den_high.lo - (product.lo + (tan_c.hi * tan_s_lo + tan_c.lo * sh)));
    double_double value = reduced.odd ? negate(quick_divide(den, num)) : quick_divide(num, den);
    if (reduced.negative) {
        value = negate(value);
    }
    approximation = {value, quick_tan_error_bound};
    return true;
}

bool tan_approximation(double x, bounded_approximation& approximation)
{
    reduced_argument reduced{};
    if (!reduce(x, reduced)) {
        return false;
    }
    const double_double& s = reduced.s;
    const double_double v = multiply(s, s);
    const double w = v.hi;
    const double tail = w * (0x1.1111111111111p-3 +
                             w * (0x1.ba1ba1ba1ba1cp-5 +
                                  w * (0x1.664f4882c10fap-6 + w * (0x1.226e355e6c23dp-7 + w * 0x1.d6d3d0e157de0p-9))));
    const double_double tan_s = add(s, multiply(s, multiply(v, add(third, {tail, 0.0}))));
    const double_double& tan_c = tan_table[reduced.j];
    const double_double num = add(tan_c, tan_s);
    const double_double den = add({1.0, 0.0}, negate(multiply(tan_c, tan_s)));
    double_double value = reduced.odd ? negate(divide(den, num)) : divide(num, den);
    if (reduced.negative) {
        value = negate(value);
    }
    approximation = {value, tan_error_bound};
    return true;
}

double cr_tan(double x)
{
    double result = 0.0;
    if (fast_tan(x, result)) {
        return result;
    }
    return slow_tan(x);
}

}  // namespace critical::detail
