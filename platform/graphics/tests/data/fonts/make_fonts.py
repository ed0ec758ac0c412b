#!/usr/bin/python3
"""Writes the tiny test fonts beside this file: tiny.ttf (TrueType, glyphs .notdef, A, B with post
names and a Unicode cmap) and tiny.cff (a bare name-keyed CFF program with the same glyphs). Our own
glyphs, made with python3-fonttools; run by hand, the outputs are committed."""
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
ORDER = [".notdef", "A", "B"]


def square(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def ttf():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(ORDER)
    fb.setupCharacterMap({0x41: "A", 0x42: "B"})
    glyphs = {}
    for i, name in enumerate(ORDER):
        pen = TTGlyphPen(None)
        square(pen, 100, 0, 200 + 100 * i, 700)
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (600, 100) for n in ORDER})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Tiny", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.save(os.path.join(HERE, "tiny.ttf"))


def cff():
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(ORDER)
    fb.setupCharacterMap({0x41: "A", 0x42: "B"})
    charStrings = {}
    for i, name in enumerate(ORDER):
        pen = T2CharStringPen(600, None)
        square(pen, 100, 0, 200 + 100 * i, 700)
        charStrings[name] = pen.getCharString()
    fb.setupCFF("TinyCFF", {"FullName": "Tiny CFF"}, charStrings, {})
    fb.setupHorizontalMetrics({n: (600, 100) for n in ORDER})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "TinyCFF", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    data = fb.font.getTableData("CFF ")
    with open(os.path.join(HERE, "tiny.cff"), "wb") as f:
        f.write(data)


ttf()
cff()
