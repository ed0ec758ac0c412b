#!/usr/bin/env python3
"""Writes the view kit's system icons into resources/icons/ as <type>-<pixels>.png, 16 and 32 pixels.

Simple shapes in flat colours, drawn on a transparent ground:
  caut  yellow triangle with a dark bar      stop  red disc with a white bar
  note  blue disc with a white dot           tbin  grey bin with lid
  docu  white page with a folded corner      PDF   the page with a red band
  TEXT  the page with grey lines
"""
import os
import struct
import zlib

CLEAR = (0, 0, 0, 0)


def shape(kind, n, x, y):
    u, v = (x + 0.5) / n, (y + 0.5) / n  # 0..1 from the top left
    if kind == "caut":
        inside = v > 0.1 and v < 0.9 and abs(u - 0.5) < (v - 0.1) * 0.55
        bar = abs(u - 0.5) < 0.07 and 0.35 < v < 0.8 and not (0.65 < v < 0.72)
        return (40, 40, 40, 255) if inside and bar else (250, 200, 30, 255) if inside else CLEAR
    if kind in ("stop", "note"):
        r = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
        if r > 0.45:
            return CLEAR
        mark = (abs(v - 0.5) < 0.08 and abs(u - 0.5) < 0.28) if kind == "stop" else ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5 < 0.12
        return (255, 255, 255, 255) if mark else (210, 30, 30, 255) if kind == "stop" else (40, 90, 210, 255)
    if kind == "tbin":
        lid = 0.15 < v < 0.25 and 0.15 < u < 0.85
        body = 0.28 < v < 0.9 and abs(u - 0.5) < 0.3 - (v - 0.28) * 0.08
        return (90, 90, 90, 255) if lid else (150, 150, 150, 255) if body else CLEAR
    page = 0.18 < u < 0.82 and 0.08 < v < 0.92
    if not page:
        return CLEAR
    if u > 0.62 and v < 0.28 and (u - 0.62) > (v - 0.08):
        return CLEAR  # the folded corner
    if kind == "PDF" and 0.55 < v < 0.72:
        return (200, 30, 30, 255)
    if kind == "TEXT" and 0.3 < v < 0.85 and int(v * n) % 3 == 0 and 0.26 < u < 0.74:
        return (120, 120, 120, 255)
    edge = min(u - 0.18, 0.82 - u, v - 0.08, 0.92 - v) < 1.0 / n
    return (100, 100, 100, 255) if edge else (255, 255, 255, 255)


def png(kind, n):
    rows = b"".join(b"\0" + bytes(c for x in range(n) for c in shape(kind, n, x, y)) for y in range(n))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


folder = os.path.join(os.path.dirname(__file__), "..", "resources", "icons")
for kind in ("caut", "stop", "note", "tbin", "docu", "PDF", "TEXT"):
    for n in (16, 32):
        with open(os.path.join(folder, "%s-%d.png" % (kind, n)), "wb") as out:
            out.write(png(kind, n))
