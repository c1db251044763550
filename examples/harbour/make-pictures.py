#!/usr/bin/env python3
"""Draws the pictures of the Harbour example themes as Windows bitmap files.

The pictures are committed beside this script; run it again (python3
make-pictures.py, from any folder) after changing a drawing. Everything is
drawn from plain arithmetic, so the files come out byte for byte the same on
every machine.

  day.bmp, night.bmp              backgrounds, 160 x 124 (standard screen)
  day-hires.bmp, night-hires.bmp  the same scenes at 240 x 186 (Handera)
  symbols.bmp                     a symbols strip, 128 x 40: am, pm, / : . -
  digits-hires.bmp                a digit strip, 360 x 60, seven segments
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# --- Writing bitmaps ---------------------------------------------------------


def rle8_rows(rows):
    """Run-length encodes 8-bit rows (bottom row first, as bitmaps store them)."""
    out = bytearray()
    for row in reversed(rows):
        i = 0
        while i < len(row):
            run = 1
            while i + run < len(row) and run < 255 and row[i + run] == row[i]:
                run += 1
            out += bytes((run, row[i]))
            i += run
        out += b"\x00\x00"  # end of line
    out += b"\x00\x01"  # end of bitmap
    return bytes(out)


def packed_rows(rows, bits):
    """Uncompressed rows at 4 or 8 bits, each padded to four bytes."""
    out = bytearray()
    for row in reversed(rows):
        if bits == 8:
            line = bytearray(row)
        else:
            line = bytearray()
            for x in range(0, len(row), 2):
                high = row[x]
                low = row[x + 1] if x + 1 < len(row) else 0
                line.append((high << 4) | low)
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def write_bitmap(name, pixels, bits=8, rle=True):
    """Writes rows of (r, g, b) tuples as an indexed Windows bitmap."""
    colors = sorted({c for row in pixels for c in row})
    if len(colors) > (1 << bits):
        raise ValueError(f"{name}: {len(colors)} colours do not fit {bits} bits")
    index = {c: i for i, c in enumerate(colors)}
    rows = [[index[c] for c in row] for row in pixels]
    height, width = len(rows), len(rows[0])
    data = rle8_rows(rows) if rle else packed_rows(rows, bits)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in colors)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack(
        "<IiiHHIIiiII",
        40, width, height, 1, bits, 1 if rle else 0, len(data), 2835, 2835, len(colors), 0,
    )
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + palette + data)


def render(width, height, scale, scene):
    """Samples a scene drawn in 160 x 124 units at every pixel's centre."""
    return [
        [scene((x + 0.5) / scale, (y + 0.5) / scale) for x in range(width)]
        for y in range(height)
    ]


# --- The harbour -------------------------------------------------------------

HORIZON = 78


def inside_boat(u, v):
    hull = 88 <= v < 95 and 96 + (v - 88) * 0.8 <= u < 138 - (v - 88) * 0.8
    mast = 116 <= u < 117.5 and 60 <= v < 88
    sail = 60 <= v < 86 and 118 <= u < 118 + (v - 60) * 0.65
    return hull, mast, sail


def lighthouse(u, v):
    """The tower's colour at (u, v), or None outside it."""
    if 36 <= v < HORIZON + 4 and 20 + (v - 36) * 0.05 <= u < 30 - (v - 36) * 0.05:
        return "stripe" if int((v - 36) // 8) % 2 == 0 else "wall"
    if 30 <= v < 36 and 19 <= u < 31:
        return "lamp"
    if 27 <= v < 30 and 21 <= u < 29:
        return "roof"
    return None


def star(u, v):
    # A fixed scatter: cell (i, j) of 10 x 8 units holds one star at most.
    i, j = int(u // 10), int(v // 8)
    h = (i * 7919 + j * 104729) % 97
    if h % 3:
        return False
    sx, sy = i * 10 + h % 10, j * 8 + (h // 10) % 8
    return abs(u - sx) < 0.6 and abs(v - sy) < 0.6


def harbour(u, v, night):
    tower = lighthouse(u, v)
    hull, mast, sail = inside_boat(u, v)
    if tower == "lamp":
        return (255, 230, 90) if night else (250, 250, 210)
    if tower == "roof":
        return (60, 20, 20)
    if tower == "stripe":
        return (120, 30, 30) if night else (200, 40, 40)
    if tower == "wall":
        return (150, 150, 160) if night else (245, 245, 245)
    if hull:
        return (60, 35, 20) if night else (120, 70, 30)
    if mast:
        return (40, 30, 20)
    if sail:
        return (170, 170, 190) if night else (250, 250, 250)
    if HORIZON <= v < HORIZON + 6 and u < 52:  # the pier
        return (50, 40, 30) if night else (110, 85, 60)
    if v < HORIZON:
        hill = HORIZON - 8 - 5 * math.sin(u / 18.0)
        if u > 50 and v >= hill:
            return (20, 40, 25) if night else (70, 140, 60)
        if night:
            if math.hypot(u - 128, v - 22) < 9:
                return (235, 235, 210)  # the moon
            if star(u, v):
                return (255, 255, 255)
            # A beam from the lamp, to the right.
            if u > 31 and abs(v - 33) < (u - 31) * 0.12 and u < 110:
                return (70, 70, 60)
            band = int(v // 13)
            return (10 + 6 * band, 12 + 8 * band, 40 + 10 * band)
        if math.hypot(u - 126, v - 24) < 10:
            return (255, 220, 60)  # the sun
        band = int(v // 13)
        return (90 + 14 * band, 160 + 10 * band, 235)
    # The sea: bands with a short wave crest every few pixels.
    band = int((v - HORIZON) // 10)
    crest = int(u + 3 * band) % 23 < 4 and int(v) % 5 == 0
    if night:
        return (60, 70, 110) if crest else (8 + 4 * band, 20 + 6 * band, 60 + 8 * band)
    return (200, 230, 250) if crest else (20 + 10 * band, 90 + 12 * band, 170 + 8 * band)


# --- Strips ------------------------------------------------------------------

# Five-by-seven letters for the symbols strip.
LETTERS = {
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "p": [".....", ".....", "####.", "#...#", "####.", "#....", "#...."],
}


def symbols_strip():
    """128 x 40: two wide cells (am, pm) of 48 and four narrow cells of 8."""
    paper, ink = (255, 250, 205), (20, 40, 120)
    rows = [[paper] * 128 for _ in range(40)]

    def dot(x, y):
        if 0 <= x < 128 and 0 <= y < 40:
            rows[y][x] = ink

    for cell, word in enumerate(("am", "pm")):
        for k, letter in enumerate(word):
            for ly, line in enumerate(LETTERS[letter]):
                for lx, mark in enumerate(line):
                    if mark == "#":
                        for dy in range(4):
                            for dx in range(4):
                                dot(cell * 48 + 2 + k * 24 + lx * 4 + dx, 6 + ly * 4 + dy)
    for y in range(8, 34):  # slash
        x = 96 + 6 - (y - 8) * 5 // 26
        dot(x, y)
        dot(x + 1, y)
    for y in list(range(14, 18)) + list(range(24, 28)):  # colon
        for x in range(106, 110):
            dot(x, y)
    for y in range(30, 34):  # full stop at the bottom
        for x in range(114, 118):
            dot(x, y)
    for y in range(19, 22):  # dash at mid height
        for x in range(121, 127):
            dot(x, y)
    return rows


# Which of the seven segments (a..g: top, upper right, lower right, bottom,
# lower left, upper left, middle) each digit lights.
SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digit_strip_hires():
    """360 x 60: ten cells of 36 x 60, black segments on white."""
    white, black = (255, 255, 255), (0, 0, 0)
    rows = [[white] * 360 for _ in range(60)]
    t = 5  # segment thickness
    for d, lit in enumerate(SEGMENTS):
        x0, y0, w, h = d * 36 + 6, 8, 24, 44
        boxes = {
            "a": (x0 + t, y0, w - 2 * t, t),
            "b": (x0 + w - t, y0 + t, t, h // 2 - t),
            "c": (x0 + w - t, y0 + h // 2 + 1, t, h // 2 - t),
            "d": (x0 + t, y0 + h - t + 1, w - 2 * t, t),
            "e": (x0, y0 + h // 2 + 1, t, h // 2 - t),
            "f": (x0, y0 + t, t, h // 2 - t),
            "g": (x0 + t, y0 + h // 2 - t // 2, w - 2 * t, t),
        }
        for s in lit:
            bx, by, bw, bh = boxes[s]
            for y in range(by, by + bh):
                for x in range(bx, bx + bw):
                    rows[y][x] = black
    return rows


def main():
    for night, name in ((False, "day"), (True, "night")):
        scene = lambda u, v, n=night: harbour(u, v, n)
        write_bitmap(f"{name}.bmp", render(160, 124, 1.0, scene))
        write_bitmap(f"{name}-hires.bmp", render(240, 186, 1.5, scene))
    write_bitmap("symbols.bmp", symbols_strip(), bits=4, rle=False)
    write_bitmap("digits-hires.bmp", digit_strip_hires())


if __name__ == "__main__":
    main()
