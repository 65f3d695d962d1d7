#pragma once
// Double-double arithmetic from additions, subtractions, multiplications and
// divisions of doubles alone, and the rounding test that turns a
// double-double with a known error bound into the correctly rounded double.
//
// No fused multiply-add: products are made exact by Veltkamp's splitting and
// Dekker's product (Muller et al., Handbook of Floating-Point Arithmetic,
// 2nd ed., 2018, sections 4.3 and 4.4), so the results are the same on every
// processor.  The library is compiled with -ffp-contract=off, which keeps
// the compiler from fusing them again.
//
// Notation: u = 2^-53, the unit roundoff.  Joldes, Muller and Popescu,
// "Tight and rigorous error bounds for basic building blocks of double-word
// arithmetic" (ACM TOMS 44(2), 2017) prove these relative error bounds for
// the algorithms below: sum 3u^2 + 13u^3 (their algorithm 6), product by a
// double 1.5u^2 + 4u^3 (algorithm 7), product 5u^2 (algorithm 12 without
// fused multiply-add), quotient 15u^2 + 56u^3 (algorithm 17).  The analyses
// of the functions use one bound for all four, eta = 16u^2 = 2^-102.

namespace critical::detail {

// hi + lo with |lo| <= half an ulp of hi (after every operation below).
struct double_double {
    double hi;
    double lo;
};

// s + e = a + b exactly (Knuth's TwoSum, Handbook 4.3.2).
inline double_double two_sum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e = a + b exactly when a is zero or |a| >= |b| (Dekker's Fast2Sum).
inline double_double fast_two_sum(double a, double b)
{
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// a = hi + lo with hi on 26 bits and lo on 27 (Veltkamp's splitting); exact
// for |a| < 2^996, where the product by 2^27 + 1 cannot overflow.
inline double_double veltkamp_split(double a)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double t = splitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// p + e = a b exactly (Dekker's product, Handbook 4.4.2), for |a|, |b| <
// 2^996 and a product whose exponent stays at or above -969, so that its
// error term is not rounded among the subnormal numbers.
inline double_double two_product(double a, double b)
{
    const double p = a * b;
    const double_double sa = veltkamp_split(a);
    const double_double sb = veltkamp_split(b);
    const double e = ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo;
    return {p, e};
}

inline double_double add(const double_double& x, const double_double& y)
{
    const double_double s = two_sum(x.hi, y.hi);
    const double_double t = two_sum(x.lo, y.lo);
    const double_double v = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(v.hi, t.lo + v.lo);
}

inline double_double multiply(const double_double& x, double y)
{
    const double_double c = two_product(x.hi, y);
    const double_double t = fast_two_sum(c.hi, x.lo * y);
    return fast_two_sum(t.hi, t.lo + c.lo);
}

inline double_double multiply(const double_double& x, const double_double& y)
{
    const double_double c = two_product(x.hi, y.hi);
    const double cross = x.hi * y.lo + x.lo * y.hi;
    return fast_two_sum(c.hi, c.lo + cross);
}

inline double_double divide(const double_double& x, const double_double& y)
{
    const double th = x.hi / y.hi;
    const double_double r = multiply(y, th);
    const double dh = x.hi - r.hi;
    const double dl = x.lo - r.lo;
    const double tl = (dh + dl) / y.hi;
    return fast_two_sum(th, tl);
}

inline double_double negate(const double_double& x)
{
    return {-x.hi, -x.lo};
}

// The rounding test of Ziv ("Fast evaluation of elementary mathematical
// functions with correctly rounded last bit", ACM TOMS 17(3), 1991): the
// exact value y lies within relative_bound |v| of v = hi + lo; when both ends
// of that interval round to the same double, so does y, and the test stores
// it in result.  relative_bound must be at least 2^-100 and is raised by
// 2^-4 here, which covers the roundings of the test itself: with b =
// fl(|hi| bound (1 + 2^-4)) >= bound (1 + 2^-5) |hi|, the rounded lo - b
// is at most lo - b + u (|lo| + b) <= lo - bound (1 + 2^-52) |hi| because
// |lo| <= u |hi| and bound 2^-5 >= 2^-106 + bound 2^-52, so fl(hi +
// fl(lo - b)) = RN(hi + L) with hi + L <= y, and RN is monotonic; the same
// for the upper end.  The value must lie in the normal range with room to
// spare (|hi| >= 2^-900), so that b is no subnormal number.
inline bool round_if_certain(const double_double& v, double relative_bound, double& result)
{
    const double b = (v.hi < 0 ? -v.hi : v.hi) * (relative_bound * (1.0 + 0x1p-4));
    const double down = v.hi + (v.lo - b);
    const double up = v.hi + (v.lo + b);
    if (down == up) {
        result = down;
        return true;
    }
    return false;
}

}  // namespace critical::detail
