#!/usr/bin/env python3
"""Draws the page's app icons (icon-192.png, icon-512.png) into the directory given: the map's
cyan player arrow chasing a red target along a grey road on the game's dark ground, as
web/icon.svg draws it. Python's standard library only (zlib for the PNG)."""

import os
import struct
import sys
import zlib

BACK = (26, 27, 34)
GROUND = (30, 64, 36)
ROAD = (120, 122, 130)
CYAN = (40, 230, 240)
RED = (230, 60, 50)


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def colour(u, v):
    """The icon's colour at (u, v), both 0..1 from the top left (the SVG's 100 x 100 units)."""
    x, y = u * 100, v * 100
    # The rounded square (the maskable icon's safe zone keeps everything inside 80 %).
    r = 18
    cx, cy = min(max(x, r), 100 - r), min(max(y, r), 100 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    if abs(x - 50) < 14:
        if abs(x - 50) < 1.2 and int(y / 8) % 2 == 0:
            return (235, 235, 240)
        return ROAD
    if (x - 76) ** 2 + (y - 26) ** 2 < 64 or (x - 24) ** 2 + (y - 74) ** 2 < 64:
        return (60, 110, 64)
    return GROUND


def pixel(u, v):
    x, y = u * 100, v * 100
    if inside_triangle(x, y, (50, 44), (40, 74), (60, 74)):
        return CYAN
    if (x - 50) ** 2 + (y - 28) ** 2 < 36:
        return RED
    return colour(u, v)


def png(size):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            # Four samples a pixel, for smooth edges.
            acc = [0, 0, 0, 0]
            for du, dv in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                c = pixel((i + du) / size, (j + dv) / size)
                if c:
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 255
            n = max(1, acc[3] // 255)
            row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, acc[3] // 4])
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main(out_dir):
    for size in (192, 512):
        with open(os.path.join(out_dir, "icon-%d.png" % size), "wb") as f:
            f.write(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
