#!/usr/bin/env python3
"""Writes the preview handlers' sample pictures into resources/UIPluginResources/.

Each is a 68 x 48 8-bit RGB PNG in three bands of 16 rows:
  rows  0-15  a grey ramp of 17 patches, 4 pixels each, levels 0, 16, ... 240, 255;
  rows 16-31  grey 128 (columns 0-33), white (34-50), black (51-67);
  rows 32-47  red, green, blue, cyan, magenta, yellow, 11 pixels each (the last 13).
The greyscale sample has the same first two bands and the primaries' grey levels in the third.

It also writes the paper illustration's arrows and pages and the print-setting panes' small pictures:
16 x 16 8-bit RGBA PNGs of one flat colour each. The pictures a person reads (the document samples,
the printer, the tone circle, the quality pictures and the large-format panes' pictures) are drawn by
make-pane-pictures.py.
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


def encode(width, height, colour_type, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def png(grey_only):
    rows = b"".join(
        b"\0" + bytes(c for x in range(WIDTH) for c in pixel(x, y, grey_only)) for y in range(HEIGHT))
    return encode(WIDTH, HEIGHT, 2, rows)


def flat_png(rgba):
    """16 x 16 of one colour."""
    side = 16
    rows = b"".join(b"\0" + bytes(rgba) * side for y in range(side))
    return encode(side, side, 6, rows)


# The paper illustration's arrows and pages, and the panes' small pictures.
FLAT_PICTURES = {
    "Expand_W.png": (230, 0, 230, 255), "Expand_H.png": (0, 200, 230, 255),
    "PrinterUtility.png": (90, 90, 200, 255),
    "CMCyan.png": (0, 255, 255, 255), "CMMagenta.png": (255, 0, 255, 255), "CMYellow.png": (255, 255, 0, 255),
}
for page in range(2, 17):
    level = 40 + page * 12
    FLAT_PICTURES["Nup_%d.png" % page] = (level, 200 - level // 2, 255 - level, 255)


folder = os.path.join(os.path.dirname(__file__), "..", "resources", "UIPluginResources")
for name, grey_only in (("ZELOPreviewImage.png", False), ("Glint07-AutoPortrait.png", False),
                        ("Glint07-StdMono-J.png", True)):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(png(grey_only))
for name, rgba in FLAT_PICTURES.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(flat_png(rgba))
