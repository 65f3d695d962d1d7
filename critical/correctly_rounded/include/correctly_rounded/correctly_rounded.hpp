#pragma once
// The elementary functions of the critical value, correctly rounded (to
// nearest, ties to even) for every double argument, so that their results,
// and with them every result of the library, are the same bits on every
// processor and with every C library.
//
// Each function first evaluates a double-double approximation with a proven
// error bound and returns its rounding when the bound decides it (nearly
// always); otherwise it computes again with Boost.Multiprecision.  They raise
// the exception flags the checked arithmetic tests as the C functions do:
// invalid for a negative base with an exponent that is not an integer,
// division by zero for pow(0, negative), overflow when pow's result
// overflows.  No other flag that the computation traps is raised.

#include "correctly_rounded/double_double.hpp"

namespace critical::detail {

double cr_atan(double x);
double cr_tan(double x);
double cr_pow(double x, double y);

// The double-double evaluations alone: true, with the correct rounding in
// result, when their error bound decides it; false when it does not or the
// argument lies outside their range (tests count how often).  fast_pow takes
// finite x > 0, x != 1, and finite y with 0 < |y| < 2^64.
bool fast_atan(double x, double& result);
bool fast_tan(double x, double& result);
bool fast_pow(double x, double y, double& result);

// The double-double approximations, a quick and an accurate one for each
// function, and their proven relative error bounds (the tests measure the
// errors against MPFR): atan(a) for 2^-27 <= a < 2^54, a != 1; tan(x) for
// 2^-27 <= |x| <= 2^20 (false within 2^-55 of a nonzero multiple of pi/2);
// a^y as for fast_pow (false when the result lies beyond 2^-895 .. 2^1023.9).
struct bounded_approximation {
    double_double value;
    double relative_bound;
};
bounded_approximation quick_atan_approximation(double a);
bounded_approximation atan_approximation(double a);
bool quick_tan_approximation(double x, bounded_approximation& approximation);
bool tan_approximation(double x, bounded_approximation& approximation);
bool quick_pow_approximation(double a, double y, bounded_approximation& approximation);
bool accurate_pow_approximation(double a, double y, bounded_approximation& approximation);

// The multiple-precision evaluations behind the three functions, for finite
// arguments: atan(x); tan(x) for x not zero; and |x|^y for finite x != 0, 1
// and finite y != 0, the result rounded with overflow and underflow as
// IEEE 754 has them.
double slow_atan(double x);
double slow_tan(double x);
double slow_pow(double x, double y);

}  // namespace critical::detail
