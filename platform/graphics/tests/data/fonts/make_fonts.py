#!/usr/bin/python3
"""Writes the small test fonts beside this file. Our own glyphs (squares of distinct widths, so a test
sees which glyph was drawn), made with python3-fonttools; run by hand, the outputs are committed.

- tiny.ttf: TrueType, glyphs .notdef, A (a square 100..300 x 0..700 of the em), B (100..400), with post
  names and a Unicode cmap.
- tiny.cff: a bare name-keyed CFF program with the same glyphs.
- cid.cff: a CID-keyed CFF program (Adobe-Identity-0) with the same glyphs at CIDs 0, 100 and 200; no
  glyph for any other CID.
- macroman.ttf: TrueType whose only cmap is the (1, 0) Macintosh Roman table: 0x41 A, 0x42 B and 0xDE the
  ligature fi (100..500).
- ligature-and-accent.cff: a bare name-keyed CFF program with A, acute (a bar 150..250 x 800..900), fi
  (100..500) and Aacute, drawn as the accented composite of A and acute (the endchar form of seac)."""
import os

from fontTools.cffLib import FDArrayIndex, FDSelect, FontDict
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T2CharString
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import cmap_format_6

HERE = os.path.dirname(os.path.abspath(__file__))
ORDER = [".notdef", "A", "B"]


def square(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def charstring(x0, y0, x1, y1):
    pen = T2CharStringPen(600, None)
    square(pen, x0, y0, x1, y1)
    return pen.getCharString()


def finish(fb, family):
    """The tables every program here carries besides its glyphs."""
    fb.setupHorizontalMetrics({n: (600, 100) for n in fb.font.getGlyphOrder()})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()


def truetype(order, family, path, cmap):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    glyphs = {}
    for i, name in enumerate(order):
        pen = TTGlyphPen(None)
        square(pen, 100, 0, 200 + 100 * i, 700)
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    finish(fb, family)
    return fb


def compact(order, name, fullName, charStrings):
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({})
    fb.setupCFF(name, {"FullName": fullName}, charStrings, {})
    return fb


def write_cff(fb, family, name):
    finish(fb, family)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(fb.font.getTableData("CFF "))


def ttf():
    fb = truetype(ORDER, "Tiny", "tiny.ttf", {0x41: "A", 0x42: "B"})
    fb.save(os.path.join(HERE, "tiny.ttf"))


def cff():
    fb = compact(ORDER, "TinyCFF", "Tiny CFF", {n: charstring(100, 0, 200 + 100 * i, 700) for i, n in enumerate(ORDER)})
    fb.setupCharacterMap({0x41: "A", 0x42: "B"})
    write_cff(fb, "TinyCFF", "tiny.cff")


def cid():
    order = [".notdef", "cid00100", "cid00200"]
    fb = compact(order, "TinyCID", "Tiny CID", {n: charstring(100, 0, 200 + 100 * i, 700) for i, n in enumerate(order)})
    top = fb.font["CFF "].cff.topDictIndex[0]
    # CID-keyed: registry, ordering and supplement, and one Font DICT for every glyph.
    top.ROS = ("Adobe", "Identity", 0)
    top.CIDCount = 65535
    fd = FontDict()
    fd.setCFF2(False)
    fd.Private = top.Private
    fd.Private.fontDict = fd
    fd.FontName = "TinyCID-Identity"
    fd.FontMatrix = [0.001, 0, 0, 0.001, 0, 0]
    top.FDArray = FDArrayIndex()
    top.FDArray.append(fd)
    top.FDSelect = FDSelect()
    top.FDSelect.format = 3
    top.FDSelect.gidArray = [0] * len(order)
    del top.Private
    top.CharStrings.fdSelect = top.FDSelect
    top.CharStrings.fdArray = top.FDArray
    for name in order:
        top.CharStrings[name].private = fd.Private
    write_cff(fb, "TinyCID", "cid.cff")


def macroman():
    fb = truetype([".notdef", "A", "B", "fi"], "MacTiny", "macroman.ttf", {0x41: "A", 0x42: "B"})
    # Only the Macintosh Roman subtable, as some subsetters write it.
    mac = cmap_format_6(6)
    mac.platformID, mac.platEncID, mac.language = 1, 0, 0
    mac.cmap = {0x41: "A", 0x42: "B", 0xDE: "fi"}
    fb.font["cmap"].tables = [mac]
    fb.save(os.path.join(HERE, "macroman.ttf"))


def ligature_and_accent():
    strings = {".notdef": charstring(100, 0, 200, 700), "A": charstring(100, 0, 300, 700),
               "acute": charstring(150, 800, 250, 900), "fi": charstring(100, 0, 500, 700),
               # width, accent offset, base and accent by their standard-encoding codes (A 65, acute 194)
               "Aacute": T2CharString(program=[600, 0, 0, 65, 194, "endchar"])}
    fb = compact([".notdef", "A", "acute", "fi", "Aacute"], "TinyAccents", "Tiny Accents", strings)
    write_cff(fb, "TinyAccents", "ligature-and-accent.cff")


ttf()
cff()
cid()
macroman()
ligature_and_accent()
