#!/usr/bin/env python3
"""Exact two-sided Student t quantiles for the test of the quick quantile.

Writes quantile_values.txt next to this script: one line per case,
    m p_bits x density
with p = P(|T| <= x) for m degrees of freedom given by the 64-bit pattern
of the double p in hexadecimal, x the exact quantile and density the
derivative of P(|T| <= x) there, both to 20 significant digits.  mpmath
computes P(|T| <= x) = 1 - I(m / (m + x^2); m/2, 1/2) with its regularized
incomplete beta function in 200 bits and solves for x by bisection and
Newton's steps.

Run once after changing the grid:
    python3 tests/critical/quantile_values.py
"""

import os
import struct

import mpmath

mpmath.mp.prec = 200


def two_sided(m, x):
    return 1 - mpmath.betainc(mpmath.mpf(m) / 2, mpmath.mpf(1) / 2, 0, m / (m + x * x), regularized=True)


def density(m, x):
    """The derivative of P(|T| <= x): twice Student's density."""
    m = mpmath.mpf(m)
    return 2 * mpmath.gamma((m + 1) / 2) / (mpmath.sqrt(m * mpmath.pi) * mpmath.gamma(m / 2)) * (
        1 + x * x / m) ** (-(m + 1) / 2)


def quantile(m, p):
    """Bisection to about 2^-40 of the bracket, then Newton's steps."""
    low, high = mpmath.mpf(0), mpmath.mpf(1)
    while two_sided(m, high) < p:
        low, high = high, high * 2
    for _ in range(40):
        middle = (low + high) / 2
        if two_sided(m, middle) < p:
            low = middle
        else:
            high = middle
    x = (low + high) / 2
    for _ in range(4):
        x -= (two_sided(m, x) - p) / density(m, x)
    return x


def main():
    degrees = [3, 4, 5, 6, 7, 9, 12, 17, 29, 30, 47, 63, 64]
    # Two-sided tails 1 - p from about 0.49 down to 1e-8.
    tails = [0.49, 0.3, 0.1, 0.05, 0.0127, 5e-3, 1e-3, 2.5e-4, 1e-5, 3e-7, 1e-8]
    lines = ["# m p_bits x density (from quantile_values.py)"]
    for m in degrees:
        for tail in tails:
            p = 1.0 - tail
            x = quantile(m, mpmath.mpf(p))
            bits = struct.unpack("<Q", struct.pack("<d", p))[0]
            lines.append("%d %016x %s %s" % (m, bits, mpmath.nstr(x, 20), mpmath.nstr(density(m, x), 20)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "quantile_values.txt")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
