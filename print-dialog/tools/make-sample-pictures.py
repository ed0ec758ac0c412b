#!/usr/bin/env python3
"""Writes the preview handlers' sample pictures into resources/UIPluginResources/.

Each is a 68 x 48 8-bit RGB PNG in three bands of 16 rows:
  rows  0-15  a grey ramp of 17 patches, 4 pixels each, levels 0, 16, ... 240, 255;
  rows 16-31  grey 128 (columns 0-33), white (34-50), black (51-67);
  rows 32-47  red, green, blue, cyan, magenta, yellow, 11 pixels each (the last 13).
The greyscale sample has the same first two bands and the primaries' grey levels in the third.
"""
import os
import struct
import zlib

WIDTH, HEIGHT = 68, 48
PRIMARIES = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 255, 255), (255, 0, 255), (255, 255, 0)]


def pixel(x, y, grey_only):
    if y < 16:
        level = min((x // 4) * 16, 255)
        return (level, level, level)
    if y < 32:
        level = 128 if x < 34 else 255 if x < 51 else 0
        return (level, level, level)
    r, g, b = PRIMARIES[min(x // 11, 5)]
    if grey_only:
        level = round(0.299 * r + 0.587 * g + 0.114 * b)
        return (level, level, level)
    return (r, g, b)


def png(grey_only):
    rows = b"".join(
        b"\0" + bytes(c for x in range(WIDTH) for c in pixel(x, y, grey_only)) for y in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


folder = os.path.join(os.path.dirname(__file__), "..", "resources", "UIPluginResources")
for name, grey_only in (("ZELOPreviewImage.png", False), ("Glint07-AutoPortrait.png", False),
                        ("Glint07-StdMono-J.png", True)):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(png(grey_only))
