#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/.

    fuzz/make-seeds.py BUILD_DIR

Pictures and projects are made here; the databases are compiled from small
projects with BUILD_DIR/cli/vesterkit-build, and the Palm bitmap seeds are
records cut out of those databases. The files are committed; run this only
to make them again.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
EXAMPLES = os.path.join(HERE, "..", "examples", "harbour")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def bmp(width, height, bits, pixels, palette=b"", compression=0, header=40, masks=b""):
    """A Windows bitmap; `pixels` is the pixel array as stored."""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, abs(height), 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                           len(pixels), 2835, 2835, len(palette) // 4, 0)
        info += masks
        info += b"\0" * (header - len(info))
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    out = bytearray()
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            v = value(x, y)
            if bits >= 8:
                row[x * bits // 8:(x + 1) * bits // 8] = v.to_bytes(bits // 8, "little")
            else:
                per = 8 // bits
                row[x // per] |= v << ((per - 1 - x % per) * bits)
        out += row
    return bytes(out)


def gray_palette(n):
    return b"".join(bytes((i * 255 // (n - 1),) * 3 + (0,)) for i in range(n))


def pictures():
    pat = lambda x, y: (x * 3 + y) & 0xFF
    write("picture", "mono-9x5.bmp", bmp(9, 5, 1, rows(9, 5, 1, lambda x, y: (x + y) & 1),
                                          gray_palette(2)))
    write("picture", "gray4-7x3.bmp", bmp(7, 3, 4, rows(7, 3, 4, lambda x, y: x & 15),
                                           gray_palette(16)))
    write("picture", "indexed8-5x4.bmp", bmp(5, 4, 8, rows(5, 4, 8, pat), gray_palette(256)))
    write("picture", "rgb24-4x3.bmp", bmp(4, 3, 24, rows(4, 3, 24, lambda x, y: x * 0x10203 + y)))
    write("picture", "rgb32-topdown-3x3.bmp",
          bmp(3, -3, 32, rows(3, 3, 32, lambda x, y: 0xFF000000 | x << 16 | y << 8)))
    write("picture", "rgb565-4x2.bmp",
          bmp(4, 2, 16, rows(4, 2, 16, lambda x, y: x << 11 | y << 5 | 31), compression=3,
              masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F), header=40))
    write("picture", "v5-rgb32-2x2.bmp",
          bmp(2, 2, 32, rows(2, 2, 32, lambda x, y: 0x00FF8040 + x), header=124))
    write("picture", "core-8bit-3x2.bmp",
          bmp(3, 2, 8, rows(3, 2, 8, pat), b"".join(bytes((i, i, i)) for i in range(256)),
              header=12))
    # RLE8: runs, an absolute run, end of line, a move and end of bitmap.
    rle8 = bytes([4, 7, 0, 3, 1, 2, 3, 0, 0, 0, 2, 1, 0, 3, 9, 0, 0, 0, 1])
    write("picture", "rle8-8x3.bmp", bmp(8, 3, 8, rle8, gray_palette(256), compression=1))
    rle4 = bytes([6, 0x12, 0, 4, 0x34, 0x56, 0, 0, 5, 0x77, 0, 1])
    write("picture", "rle4-8x2.bmp", bmp(8, 2, 4, rle4, gray_palette(16), compression=2))
    for name in ("day.bmp", "symbols.bmp"):
        with open(os.path.join(EXAMPLES, name), "rb") as f:
            data = f.read()
        write("picture", name, data)
    write("picture", "truncated-day.bmp", data[: len(data) // 2])


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, height, color_type, rows, extra=()):
    """A PNG of 8 bits a sample; `rows` are the filtered rows as stored."""
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + b"".join(extra) +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def jpeg(width, height, progressive_scans=0):
    """A gray JPEG whose coefficients are all zero: baseline, or progressive
    with one DC scan and then the same AC scan until `progressive_scans`."""
    out = b"\xff\xd8\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    frame = b"\xc2" if progressive_scans else b"\xc0"
    out += b"\xff" + frame + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    counts = bytes([1] + [0] * 15)
    out += b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + counts + b"\x00"
    # AC: one code "0", the end of a block (baseline) or EOB1, a run of two
    # blocks and one more bit (progressive).
    out += b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + counts + (b"\x10" if progressive_scans else b"\x00")
    blocks = ((width + 7) // 8) * ((height + 7) // 8)

    def packed(bits):
        bits += "1" * (-len(bits) % 8)
        return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")

    def scan(ss, se, data):
        return b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + bytes([ss, se, 0]) + data

    if not progressive_scans:
        out += scan(0, 63, packed("00" * blocks))
    else:
        out += scan(0, 0, packed("0" * blocks))
        for _ in range(progressive_scans - 1):
            out += scan(1, 63, packed("00" * ((blocks + 1) // 2)))
    return out + b"\xff\xd9"


def gif(width, height):
    """A GIF of four colours, pixel x + y modulo 4, in 3-bit codes: a clear
    code before every second literal keeps the table too small to need
    longer codes; then the end code."""
    table = bytes([255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 90, 200])
    codes = []
    for i, pixel in enumerate((x + y) % 4 for y in range(height) for x in range(width)):
        if i % 2 == 0:
            codes.append(4)
        codes.append(pixel)
    codes.append(5)
    value, count, data = 0, 0, bytearray()
    for code in codes:
        value |= code << count
        count += 3
        while count >= 8:
            data.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        data.append(value & 0xFF)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255])
                      for i in range(0, len(data), 255)) + b"\x00"
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + table +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + blocks + b"\x3b")


def other_pictures():
    """PNG, JPEG and GIF seeds: every kind the picture reader takes."""
    rgb = b"".join(b"\0" + bytes((x * 40 + y * 9) % 256 for x in range(5 * 3)) for y in range(4))
    write("picture", "rgb-5x4.png", png(5, 4, 2, rgb))
    rgba = b"".join(b"\0" + bytes((x * 30 + y) % 256 for x in range(3 * 4)) for y in range(2))
    write("picture", "rgba-3x2.png", png(3, 2, 6, rgba))
    indexed = b"".join(b"\0" + bytes((x + y) % 2 for x in range(4)) for y in range(3))
    write("picture", "indexed-transparent-4x3.png",
          png(4, 3, 3, indexed, [png_chunk(b"PLTE", bytes([0, 0, 0, 200, 30, 40])),
                                 png_chunk(b"tRNS", b"\x00")]))
    texts = [png_chunk(b"tEXt", b"Title\0harbour"),
             png_chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"a" * 500))]
    write("picture", "texts-5x4.png", png(5, 4, 2, rgb, texts))
    write("picture", "baseline-16x8.jpg", jpeg(16, 8))
    write("picture", "progressive-16x16.jpg", jpeg(16, 16, 6))
    write("picture", "four-colours-4x2.gif", gif(4, 2))


PROJECT_HEAD = """[theme]
name={name}
description={description}
handera={handera}
colorb=16777215
colorf=0
colorbi=0
colorfi=16777215
backcolor={backcolor}
numbers={numbers}
symbols={symbols}
"""


def project(name, handera=0, backcolor=2, back=(), numbers=None, symbols=None,
            description="A seed"):
    text = PROJECT_HEAD.format(name=name, description=description, handera=handera,
                               backcolor=backcolor, numbers=int(numbers is not None),
                               symbols=int(symbols is not None))
    if back:
        text += "[back]\n" + "".join(f"{i}={e}\n" for i, e in enumerate(back))
    if numbers is not None:
        text += "[numbers]\n" + "".join(f"{k}={v}\n" for k, v in numbers.items())
    if symbols is not None:
        text += "[symbols]\n" + "".join(f"{k}={v}\n" for k, v in symbols.items())
    return text.encode("cp1252")


def projects():
    for name in ("harbour.ovt", "harbour-hires.ovt"):
        shutil.copy(os.path.join(EXAMPLES, name), os.path.join(CORPUS, "project", name))
    write("project", "files.ovt", project(
        "Files", back=["day.bmp|2|4|0|24", "DAY.BMP|0|1|6|18", "sub/day.bmp|1|3|18|24"],
        numbers={"color": -1, "imagefile": "digits.bmp", "transparent": 1,
                 "transcolor": 16777215},
        symbols={"color": 3, "symbolfile": "symbols.bmp", "transparent": 0}))
    write("project", "odd-values.ovt", project(
        " \"Odd\" ", handera="$1", backcolor="0x3", back=["", "small.bmp|300|-1|$FF|0x18"],
        numbers={"color": 7, "font": "no such font", "size": 1000, "xmove": -50,
                 "ymove": "x", "imagefile": ""},
        symbols={"color": -1, "symbolfile": "small.bmp", "transcolor": -5}))
    write("project", "small-strips.ovt", project(
        "Small", handera=1, backcolor=1,
        numbers={"color": 0, "imagefile": "small.bmp"}, symbols={"color": 2, "symbolfile": ""}))


def databases(build_dir):
    tool = os.path.join(build_dir, "cli", "vesterkit-build")
    work = tempfile.mkdtemp()
    try:
        src = os.path.join(CORPUS, "picture")
        shutil.copy(os.path.join(src, "day.bmp"), os.path.join(work, "day.bmp"))
        shutil.copy(os.path.join(src, "symbols.bmp"), os.path.join(work, "symbols.bmp"))
        digits = rows(240, 40, 1, lambda x, y: ((x // 3) ^ (y // 4)) & 1)
        with open(os.path.join(work, "digits.bmp"), "wb") as f:
            f.write(bmp(240, 40, 1, digits, gray_palette(2)))
        themes = {
            "empty": project("Empty", backcolor=0, description=""),
            "one-background": project("Gray", backcolor=0, back=["day.bmp|2|4|0|24"]),
            "strips-1bit": project(
                "Strips", backcolor=0,
                numbers={"color": -1, "imagefile": "digits.bmp", "transparent": 0},
                symbols={"color": -1, "symbolfile": "", "transparent": 0}),
            "strips-transparent": project(
                "Clear", backcolor=1, back=["day.bmp|0|1|2|3"],
                numbers={"color": 1, "imagefile": "digits.bmp", "transparent": 1,
                         "transcolor": 0},
                symbols={"color": 3, "symbolfile": "symbols.bmp", "transparent": 1,
                         "transcolor": 13499135}),
            "strips-8bit": project(
                "Colours", backcolor=0,
                numbers={"color": 2, "imagefile": "digits.bmp", "transparent": 1,
                         "transcolor": 16777215},
                symbols={"color": 2, "symbolfile": "symbols.bmp", "transparent": 0}),
        }
        for name, text in themes.items():
            path = os.path.join(work, name + ".ovt")
            with open(path, "wb") as f:
                f.write(text)
            subprocess.run([tool, path], check=True, capture_output=True)
            with open(os.path.join(work, name + ".pdb"), "rb") as f:
                data = f.read()
            write("database", name + ".pdb", data)
            if name.startswith("strips") or name == "one-background":
                records(name, data)
    finally:
        shutil.rmtree(work)


def records(name, data):
    """The distinct picture records of a database, as bitmap seeds."""
    count = struct.unpack(">H", data[76:78])[0]
    offsets = [struct.unpack(">I", data[78 + 8 * i:82 + 8 * i])[0] for i in range(count)]
    offsets.append(len(data))
    seen = set()
    for i in range(3, count):
        record = data[offsets[i]:offsets[i + 1]]
        kind = (record[8], record[6] & 0x20, len(record))
        if kind in seen:
            continue
        seen.add(kind)
        write("palmbitmap", f"{name}-record{i}.bin", record)


def database_files():
    """The database seeds as files read record by record: whole, and cut to
    half after the record list was read (the first two bytes)."""
    folder = os.path.join(CORPUS, "database")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        stem = os.path.splitext(name)[0]
        write("databasefile", stem + "-whole.bin", b"\xff\xff" + data)
        write("databasefile", stem + "-half.bin", b"\x80\x00" + data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pictures()
    other_pictures()
    projects()
    databases(sys.argv[1])
    database_files()


if __name__ == "__main__":
    main()
