#!/usr/bin/env python3
"""Checks that the constant tables written in the correctly rounded functions'
sources are the generator's output (critical/correctly_rounded/tables.py),
double for double, so that neither can change without the other.

Run: tables_test.py GENERATOR SOURCE...; exit 0 when every constant matches.
"""

import pathlib
import re
import runpy
import sys
import types

HEX_DOUBLE = re.compile(r"-?0x[0-9a-fA-F]+(?:\.[0-9a-fA-F]*)?p[+-]?\d+")


def load_generator(path):
    # The generator's functions and constants, read without running its main.
    return types.SimpleNamespace(**runpy.run_path(str(path), run_name="tables"))


def written_values(source, name):
    """The doubles of `name`'s initialiser in source: a braced list (entries
    flattened in order) or a single value; None when it is not defined."""
    match = re.search(rf"\b{re.escape(name)}(?:\[\d*\])?\s*=\s*(\{{.*?\}};|[^;{{]*;)", source, re.S)
    if match is None:
        return None
    return [float.fromhex(text) for text in HEX_DOUBLE.findall(match.group(1))]


def main():
    generator = load_generator(sys.argv[1])
    sources = {pathlib.Path(path).name: pathlib.Path(path).read_text() for path in sys.argv[2:]}
    failures = []
    checked = 0
    for file, constants in generator.tables().items():
        if file not in sources:
            failures.append(f"{file}: not given to the test")
            continue
        for name, expected in constants.items():
            written = written_values(sources[file], name)
            if written is None:
                failures.append(f"{file}: {name} is not defined")
            elif written != expected:
                wrong = [k for k, (a, b) in enumerate(zip(written, expected)) if a != b]
                failures.append(
                    f"{file}: {name} has {len(written)} values, the generator {len(expected)}; "
                    f"first differing at {wrong[:3]}"
                )
            checked += len(expected)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{checked} doubles checked, {len(failures)} constants differ")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
