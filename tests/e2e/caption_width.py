#!/usr/bin/env python3
"""Width in pixels of the caption a window manager drew in a title bar.

Reads a binary PPM (P6) of the title bar.  In every row the commonest colour
is the bar's background; pixels far from it are ink.  Columns with ink form
clusters (letters of one caption stay within a few pixels of each other,
the window's icon and buttons stand further apart); the widest cluster is
the caption.  Prints its width.
"""
import sys
from collections import Counter

GAP = 6          # columns without ink that separate two clusters
INK = 90         # summed channel difference from the row background


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) > 255:
        sys.exit("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + 3 * width * height]
    return width, height, pixels


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    ink_columns = [False] * width
    for y in range(height):
        row = [tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)]
        background = Counter(row).most_common(1)[0][0]
        for x, colour in enumerate(row):
            if sum(abs(a - b) for a, b in zip(colour, background)) > INK:
                ink_columns[x] = True
    clusters = []
    start = last = None
    for x, ink in enumerate(ink_columns):
        if not ink:
            continue
        if start is None or x - last > GAP:
            if start is not None:
                clusters.append(last - start + 1)
            start = x
        last = x
    if start is not None:
        clusters.append(last - start + 1)
    print(max(clusters) if clusters else 0)


if __name__ == "__main__":
    main()
