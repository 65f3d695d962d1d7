#!/usr/bin/env python3
"""Prints the constant tables of critical/src/cr_*.cpp (the correctly rounded
atan, tan and pow): values computed by mpmath at 300 bits and split into a
double-double, each part rounded to nearest even by exact integer arithmetic.

Run: python3 scripts/correctly_rounded_tables.py > /tmp/tables.txt and copy
the printed arrays into the sources.
"""

import mpmath

mpmath.mp.prec = 300


def round_to_double(value):
    """value (mpf) rounded to the nearest double, ties to even (normal range)."""
    value = mpmath.mpf(value)
    if value == 0:
        return 0.0
    sign = -1.0 if value < 0 else 1.0
    man, exp = mpmath.frexp(abs(value))
    scaled = man * 2**53
    whole = int(mpmath.floor(scaled))
    rest = scaled - whole
    if rest > 0.5 or (rest == 0.5 and whole % 2 == 1):
        whole += 1
    return sign * float(whole) * 2.0 ** (exp - 53)


def split(value):
    hi = round_to_double(value)
    lo = round_to_double(value - mpmath.mpf(hi))
    return hi, lo


def short(value, bits):
    """value rounded to a double with at most `bits` significant bits."""
    man, exp = mpmath.frexp(value)
    return float(mpmath.nint(man * 2**bits)) * 2.0 ** (exp - bits)


def pair(value):
    hi, lo = split(value)
    return f"{{{hi.hex()}, {lo.hex()}}}"


def main():
    print("// atan(i/64), i = 0..64")
    print(",\n".join(pair(mpmath.atan(mpmath.mpf(i) / 64)) for i in range(65)))
    print("// pi/2")
    print(pair(mpmath.pi / 2))
    print("// pi/4 rounded")
    print(round_to_double(mpmath.pi / 4).hex())
    print("// tan(j/64), j = 0..52")
    print(",\n".join(pair(mpmath.tan(mpmath.mpf(j) / 64)) for j in range(53)))
    # pi/2 = P1 + P2 + P3 + P4: three 33-bit parts and a full double.
    rest = mpmath.pi / 2
    parts = []
    for _ in range(3):
        part = short(rest, 33)
        parts.append(part)
        rest -= mpmath.mpf(part)
    parts.append(round_to_double(rest))
    rest -= mpmath.mpf(parts[-1])
    print("// pi/2 in parts; remainder", mpmath.nstr(rest, 5), "log2", mpmath.nstr(mpmath.log(abs(rest), 2), 6))
    print(", ".join(p.hex() for p in parts))
    print("// 2/pi", round_to_double(2 / mpmath.pi).hex())
    # log table: for i = 90..182, r = 128/i rounded to 24 bits, -ln(r) as a double-double
    print("// log: i = 90..182: r_i, -ln r_i (hi, lo)")
    rows = []
    for i in range(90, 183):
        r = short(mpmath.mpf(128) / i, 24)
        hi, lo = split(-mpmath.log(mpmath.mpf(r)))
        rows.append(f"{{{r.hex()}, {hi.hex()}, {lo.hex()}}}")
    print(",\n".join(rows))
    print("// ln 2")
    print(pair(mpmath.log(2)))
    print("// 2^(j/64), j = 0..63")
    print(",\n".join(pair(mpmath.mpf(2) ** (mpmath.mpf(j) / 64)) for j in range(64)))
    rest = mpmath.log(2) / 64
    parts = []
    for _ in range(2):
        part = short(rest, 35)
        parts.append(part)
        rest -= mpmath.mpf(part)
    parts.append(round_to_double(rest))
    rest -= mpmath.mpf(parts[-1])
    print("// ln2/64 in parts; remainder log2", mpmath.nstr(mpmath.log(abs(rest), 2), 6))
    print(", ".join(p.hex() for p in parts))
    print("// 64/ln2", round_to_double(64 / mpmath.log(2)).hex())
    print("// 1/3, 1/6 as pairs", pair(mpmath.mpf(1) / 3), pair(mpmath.mpf(1) / 6), pair(mpmath.mpf(2) / 15))


if __name__ == "__main__":
    main()
