#!/usr/bin/env python3
"""The constant tables of the correctly rounded atan, tan and pow (src/cr_*.cpp
and src/pow_reduction.hpp): values computed by mpmath at 300 bits and split
into double-doubles, each part rounded to nearest even by exact integer
arithmetic.

tables() gives every constant by the file and the name it has there, its
doubles in the order the source writes them; the test
tests/critical/correctly_rounded/tables_test.py checks the sources against it.
Run: python3 critical/correctly_rounded/tables.py prints them as C++.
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
    return list(split(value))


def in_parts(value, parts, bits):
    """value as parts - 1 doubles of `bits` bits and a last full double, their
    sum within the remainder of value (so that products by small integers of
    the short parts are exact)."""
    rest = mpmath.mpf(value)
    result = []
    for _ in range(parts - 1):
        part = short(rest, bits)
        result.append(part)
        rest -= mpmath.mpf(part)
    result.append(round_to_double(rest))
    return result


def tables():
    """{file: {name: [doubles]}}: every constant the generator gives, by its
    name in that file, double-double entries flattened (hi, lo)."""
    pi_2 = in_parts(mpmath.pi / 2, 4, 33)
    ln2_64 = in_parts(mpmath.log(2) / 64, 3, 35)
    ln2_split = in_parts(mpmath.log(2), 2, 42)
    third = pair(mpmath.mpf(1) / 3)
    log_rows = []
    for i in range(90, 183):
        # r_i = 128/i rounded to 24 bits, then -ln(r_i) as a double-double.
        r = short(mpmath.mpf(128) / i, 24)
        log_rows += [r] + pair(-mpmath.log(mpmath.mpf(r)))
    return {
        "cr_atan.cpp": {
            "atan_table": [x for i in range(65) for x in pair(mpmath.atan(mpmath.mpf(i) / 64))],
            "half_pi": pair(mpmath.pi / 2),
            "minus_third": [-x for x in third],
            "half_pi_rounded": [round_to_double(mpmath.pi / 2)],
            "quarter_pi_rounded": [round_to_double(mpmath.pi / 4)],
        },
        "cr_tan.cpp": {
            "tan_table": [x for j in range(53) for x in pair(mpmath.tan(mpmath.mpf(j) / 64))],
            "pi_part1": [pi_2[0]],
            "pi_part2": [pi_2[1]],
            "pi_part3": [pi_2[2]],
            "pi_part4": [pi_2[3]],
            "two_over_pi": [round_to_double(2 / mpmath.pi)],
            "third": third,
        },
        "cr_pow.cpp": {
            "third": third,
            "sixth": pair(mpmath.mpf(1) / 6),
            "twenty_fourth": pair(mpmath.mpf(1) / 24),
        },
        "pow_reduction.hpp": {
            "log_table": log_rows,
            "exp_table": [x for j in range(64) for x in pair(mpmath.mpf(2) ** (mpmath.mpf(j) / 64))],
            "ln2": pair(mpmath.log(2)),
            "ln2_64_part1": [ln2_64[0]],
            "ln2_64_part2": [ln2_64[1]],
            "ln2_64_part3": [ln2_64[2]],
            "sixty_four_over_ln2": [round_to_double(64 / mpmath.log(2))],
            "ln2_hi": [ln2_split[0]],
            "ln2_lo": [ln2_split[1]],
        },
    }


def main():
    for file, constants in tables().items():
        print(f"// {file}")
        for name, values in constants.items():
            print(f"{name} = {{{', '.join(value.hex() for value in values)}}};")


if __name__ == "__main__":
    main()
