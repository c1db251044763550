#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Small files that once cost minutes or gigabytes, and what a build of each
costs now.

    bench/hostile-inputs.py FOLDER [vesterkit-build ...]

makes in FOLDER, one project each:
  jpeg-scans   a progressive JPEG of 4096 x 4096 gray in 40,000 scans (1.6 MB)
  png-ztxt     a PNG of 160 x 124 with 3,000 compressed text chunks (20 MB)
               of a megabyte of text each
  png-text     a PNG of 160 x 124 with one text chunk of 60 MB
  png-text-x8  eight such PNGs in one theme, decoded at once on many cores
  project      a project of 16 MB of "=" lines

and, for each vesterkit-build given, builds each project with /usr/bin/time
on one core (taskset -c 0) and on all, each run within 6 GB of address
space, and prints the wall time, the peak memory (largest resident set), the
exit status and the last line of standard error as a table.
"""

import os
import resource
import struct
import subprocess
import sys
import zlib


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, height, extra_chunks):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    rows = b"".join(b"\0" + bytes((x * 7 + y * 3) % 256 for x in range(width * 3))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            b"".join(extra_chunks) + png_chunk(b"IDAT", zlib.compress(rows)) +
            png_chunk(b"IEND", b""))


def jpeg_many_scans(side, scans):
    """A progressive gray JPEG whose coefficients are all zero: one DC scan,
    then the same AC scan again and again, each one run of end-of-blocks."""
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, side, side, 1) + b"\x01\x11\x00"
    # DC table 0: one code "0" for category 0; AC table 0: one code "0" for
    # EOB14 (a run of 16,384 + 14 bits of blocks).
    counts = bytes([1] + [0] * 15)
    out += b"\xff\xc4" + struct.pack(">H", 2 + 17 + 1) + b"\x00" + counts + b"\x00"
    out += b"\xff\xc4" + struct.pack(">H", 2 + 17 + 1) + b"\x10" + counts + b"\xe0"
    blocks = (side // 8) ** 2

    def scan(ss, se, data):
        return (b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" +
                bytes([ss, se, 0]) + data)

    # DC: one 0 bit a block, padded with 1 bits.
    dc_bits = blocks
    dc = bytearray(b"\x00" * (dc_bits // 8))
    out += scan(0, 0, bytes(dc))
    # AC: blocks / 16384 codes of 15 bits, "0" then fourteen 0 bits.
    runs = blocks // 16384
    bits = "0" * 15 * runs
    bits += "1" * (-len(bits) % 8)
    ac = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    ac = ac.replace(b"\xff", b"\xff\x00")
    for _ in range(scans - 1):
        out += scan(1, 63, ac)
    out += b"\xff\xd9"
    return bytes(out)


def project(pictures):
    lines = ["[theme]", "name=Row", "backcolor=2", "numbers=0", "symbols=0", "[back]"]
    lines += ["%d=%s|2|4|0|24" % (i, p) for i, p in enumerate(pictures)]
    return ("\n".join(lines) + "\n").encode()


def make(folder):
    os.makedirs(folder, exist_ok=True)

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    write("scans.jpg", jpeg_many_scans(4096, 40000))
    write("jpeg-scans.ovt", project(["scans.jpg"]))

    # Texts of a megabyte each, a run of one letter and then 12 kB of
    # letters that pack to about half: every one is unpacked and kept.
    seed = 1
    letters = bytearray(b"a" * (1 << 20))
    for _ in range(12000):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        letters.append(ord("a") + (seed >> 16) % 16)
    text = zlib.compress(bytes(letters), 9)
    ztxt = [png_chunk(b"zTXt", b"Comment%d\0\0" % i + text) for i in range(3000)]
    write("ztxt.png", png(160, 124, ztxt))
    write("png-ztxt.ovt", project(["ztxt.png"]))

    big = png(160, 124, [png_chunk(b"tEXt", b"Comment\0" + b"t" * (60 << 20))])
    write("text.png", big)
    write("png-text.ovt", project(["text.png"]))
    for i in range(8):
        write("text%d.png" % i, big)
    write("png-text-x8.ovt", project(["text%d.png" % i for i in range(8)]))

    head = b"[theme]\nname=Row\n[back]\n"
    write("project.ovt", head + b"=\n" * ((16 * 1024 * 1024 - len(head)) // 2))


ROWS = ["jpeg-scans", "png-ztxt", "png-text", "png-text-x8", "project"]


def measure(folder, build, row, one_core):
    command = ["/usr/bin/time", "-f", "%e %M"]
    if one_core:
        command += ["taskset", "-c", "0"]
    command += [build, "-q", "-o", os.path.join(folder, "out.pdb"),
                os.path.join(folder, row + ".ovt")]
    # A bound for what a run may take, so that a build that would take all
    # of the machine's memory fails alone ("Out of memory").
    def bounded():
        resource.setrlimit(resource.RLIMIT_AS, (6 << 30, 6 << 30))

    run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, timeout=3600, preexec_fn=bounded)
    seconds, kilobytes = run.stderr.strip().splitlines()[-1].split()
    message = [line for line in run.stderr.splitlines()[:-1]
               if line.strip() and not line.startswith("Command ")]
    return float(seconds), int(kilobytes) / 1024, run.returncode, (message or [""])[-1]


def main():
    folder = sys.argv[1]
    make(folder)
    for build in sys.argv[2:]:
        print("%s (load %s)" % (build, open("/proc/loadavg").read().split()[0]))
        print("| input | cores | seconds | peak MB | exit | message |")
        print("|---|---|---|---|---|---|")
        for row in ROWS:
            for one_core in (True, False):
                seconds, mb, status, message = measure(folder, build, row, one_core)
                print("| %s | %s | %.2f | %.0f | %d | %s |" %
                      (row, "1" if one_core else "all", seconds, mb, status, message[:90]))
                sys.stdout.flush()


if __name__ == "__main__":
    main()
