#!/usr/bin/env python3
"""Writes the pictures a person reads on the panes into resources/UIPluginResources/:

  BottomArrow.png          24 x 24  the arrow from the page size down to the output paper
  connect.png              24 x 24  the status icon of a finished exchange: a green disc with a tick
  PrevConnect1..3.png      56 x 44  the computer and the printer, unlinked (grey, dashed), linked (green)
                                    and unreachable (orange, dashed, crossed)
  Purpose103..111.png      96 x 64  a sheet showing what each print target is for
  A_*.png, Nup_1_*.png     64 x 64  the document sample of the paper illustration: a letter A in colour,
                                    black or duotone
  ZELOColorCircle.png     150 x 150 the tone circle: the tint of each point, pale at the centre
  PrinterBody.png,        150 x 120 the large-format printer and, drawn over it, its roll unit
  PrinterRollUnit.png
  ExpansionMin.png,        40 x 40  a page with its picture inside the edge (the least extension) and past it
  ExpansionMax.png                  (the most)
  Quality_Fast.png,        48 x 48  a sheet with a round picture printed in coarse sparse dots (fast), in
  Quality_Standard.png,             finer closer ones (standard) and smooth (high)
  Quality_High.png
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "platform", "ui", "tools"))
from pictures import (any_of, dashed, disc, frame, line, polygon, rect, ring, round_rect, vertical_gradient,  # noqa: E402
                      write)

folder = os.path.join(os.path.dirname(__file__), "..", "resources", "UIPluginResources")


def save(name, width, height, layers):
    write(os.path.join(folder, name), width, height, layers)


GREY = (150, 150, 150, 255)
DARK = (70, 76, 84, 255)
GREEN = (40, 160, 70, 255)
ORANGE = (225, 120, 0, 255)
RED = (200, 40, 30, 255)
WHITE = (255, 255, 255, 255)

save("BottomArrow.png", 24, 24, [
    (rect(10, 3, 14, 14), (90, 90, 90, 255)),
    (polygon((4, 12), (20, 12), (12, 21)), (90, 90, 90, 255)),
])
save("connect.png", 24, 24, [
    (disc(12, 12, 10), GREEN),
    (any_of(line(7, 12.5, 10.5, 16, 2.6), line(10.5, 16, 17, 8.5, 2.6)), WHITE),
])


def connection(link):
    computer = [
        (round_rect(3, 8, 22, 25, 2), DARK),
        (rect(5, 10, 20, 22), (175, 205, 235, 255)),
        (rect(10.5, 25, 14.5, 29), DARK),
        (round_rect(7, 29, 18, 31.5, 1), DARK),
    ]
    printer = [
        (frame(rect(38, 6, 50, 15), rect(39, 7, 49, 15)), (120, 120, 120, 255)),
        (rect(39, 7, 49, 15), WHITE),
        (round_rect(33, 14, 55, 31, 2.5), (125, 128, 135, 255)),
        (rect(36, 18, 44, 20), (90, 220, 120, 255)),
        (round_rect(35, 31, 53, 34, 1), (90, 94, 100, 255)),
    ]
    return computer + printer + link


save("PrevConnect1.png", 56, 44, connection([(dashed(line(23, 20, 33, 20, 2), 23, 33, 2.5), GREY)]))
save("PrevConnect2.png", 56, 44, connection([(line(23, 20, 33, 20, 2.4), GREEN), (disc(28, 20, 3), GREEN)]))
save("PrevConnect3.png", 56, 44, connection([
    (dashed(line(23, 20, 33, 20, 2), 23, 33, 2.5), ORANGE),
    (any_of(line(25, 34, 31, 40, 2), line(31, 34, 25, 40, 2)), RED),
]))


def clipped(shape, within):
    return lambda x, y: within(x, y) and shape(x, y)


def sheet(*content):
    """A white sheet with a grey edge, the content clipped to its inside."""
    inside = rect(6, 5, 90, 59)
    layers = [(rect(4, 3, 92, 61), (160, 160, 160, 255)), (inside, WHITE)]
    for shape, colour in content:
        layers.append((clipped(shape, inside), colour))
    return layers


def landscape(sky_top, sky_bottom, hill, far_hill, sun):
    return sheet(
        (rect(6, 5, 90, 59), vertical_gradient(sky_top, sky_bottom, 5, 40)),
        (disc(70, 18, 7), sun),
        (lambda x, y: y > 30 + ((x - 28) / 22) ** 2 * 8, far_hill),
        (lambda x, y: y > 44 + ((x - 64) / 26) ** 2 * 10, hill),
    )


text_lines = any_of(*[rect(12, 12 + 6 * i, 56 if i % 3 == 2 else 62, 15 + 6 * i) for i in range(7)])
save("Purpose103.png", 96, 64, landscape((70, 140, 220, 255), (190, 220, 250, 255), (60, 150, 60, 255),
                                          (110, 170, 90, 255), (250, 190, 40, 255)))
save("Purpose104.png", 96, 64, landscape((90, 90, 90, 255), (200, 200, 200, 255), (70, 70, 70, 255),
                                          (120, 120, 120, 255), (235, 235, 235, 255)))
save("Purpose105.png", 96, 64, sheet(
    (rect(6, 5, 90, 22), (210, 40, 50, 255)),
    (rect(14, 10, 60, 17), WHITE),
    (disc(66, 40, 13), (250, 200, 30, 255)),
    (rect(14, 30, 42, 36), (40, 90, 200, 255)),
    (rect(14, 41, 36, 47), (40, 90, 200, 255)),
))
save("Purpose106.png", 96, 64, sheet(
    (text_lines, (130, 130, 130, 255)),
    (rect(68, 36, 73, 52), (40, 90, 200, 255)),
    (rect(75, 28, 80, 52), (220, 60, 50, 255)),
    (rect(82, 42, 87, 52), (60, 160, 70, 255)),
))
save("Purpose107.png", 96, 64, sheet(
    (any_of(line(28, 50, 28, 28, 1), line(68, 50, 68, 28, 1), line(24, 30, 48, 12, 1), line(48, 12, 72, 30, 1),
            line(20, 50, 76, 50, 1), line(42, 50, 42, 38, 1), line(54, 50, 54, 38, 1), line(42, 38, 54, 38, 1)),
     (60, 60, 60, 255)),
))
save("Purpose108.png", 96, 64, sheet(
    (lambda x, y: int(x) % 8 == 0 or int(y) % 8 == 0, (225, 225, 225, 255)),
    (any_of(line(16, 48, 80, 48, 1.2), line(16, 48, 16, 16, 1.2), ring(56, 30, 12, 1.2), line(56, 14, 56, 46, 0.8),
            line(40, 30, 72, 30, 0.8)), (20, 20, 20, 255)),
))
patch_colours = [(0, 170, 230), (220, 0, 140), (250, 220, 0), (30, 30, 30), (230, 60, 40), (60, 170, 70)]
save("Purpose109.png", 96, 64, sheet(*[
    (rect(12 + 12 * (i % 6), 12 + 14 * (i // 6), 22 + 12 * (i % 6), 24 + 14 * (i // 6)),
     tuple(round(c + (255 - c) * (i // 6) / 4) for c in patch_colours[i % 6]) + (255,))
    for i in range(18)
]))
save("Purpose110.png", 96, 64, sheet(
    (rect(6, 5, 90, 59), vertical_gradient((245, 225, 190, 255), (215, 185, 140, 255), 5, 59)),
    (lambda x, y: ((x - 34) / 16) ** 2 + ((y - 36) / 9) ** 2 <= 1, (170, 60, 50, 255)),
    (lambda x, y: ((x - 60) / 14) ** 2 + ((y - 26) / 7) ** 2 <= 1, (60, 100, 150, 255)),
    (lambda x, y: ((x - 62) / 18) ** 2 + ((y - 46) / 5) ** 2 <= 1, (90, 130, 70, 255)),
))
save("Purpose111.png", 96, 64, [
    (rect(2, 22, 94, 42), (160, 160, 160, 255)),
    (rect(3, 23, 93, 41), WHITE),
    (rect(8, 27, 52, 37), (210, 40, 50, 255)),
    (rect(56, 27, 72, 37), (40, 90, 200, 255)),
    (rect(76, 27, 88, 37), (250, 200, 30, 255)),
])


def letter_a(colour):
    """The document sample: a bold letter A filling a square page cell, on a clear ground."""
    return [
        (polygon((26, 6), (38, 6), (58, 58), (46, 58), (41.5, 46), (22.5, 46), (18, 58), (6, 58)), colour),
        (polygon((32, 20), (38, 36), (26, 36)), (0, 0, 0, 0)),
    ]


for name, colour in (("A_Color", (210, 40, 50, 255)), ("A_Mono", (40, 40, 40, 255)), ("A_Duotone", (70, 90, 160, 255))):
    save(name + ".png", 64, 64, letter_a(colour))
    save(name.replace("A_", "Nup_1_") + ".png", 64, 64, letter_a(colour))


def tone(x, y):
    """The tone circle: the point's a (to the right, red; to the left, green) and b (up, yellow; down,
    blue) of the tint, pale at the centre."""
    a, b = (x - 75) / 75, (75 - y) / 75
    clamp = lambda v: max(0, min(255, round(v)))  # noqa: E731
    return (clamp(205 + 50 * a + 20 * b), clamp(200 - 45 * a + 25 * b), clamp(200 - 15 * a - 75 * b), 255)


save("ZELOColorCircle.png", 150, 150, [(disc(75, 75, 75), tone), (ring(75, 75, 74.5, 1), (120, 120, 120, 255))])

# The large-format printer in two layers of one size, the body and the roll unit in front of it.
save("PrinterBody.png", 150, 120, [
    (any_of(rect(22, 84, 30, 114), rect(120, 84, 128, 114)), (90, 94, 100, 255)),
    (any_of(rect(12, 110, 40, 116), rect(110, 110, 138, 116)), (90, 94, 100, 255)),
    (round_rect(6, 30, 144, 86, 6), (200, 203, 208, 255)),
    (round_rect(6, 30, 144, 44, 6), (120, 124, 132, 255)),
    (rect(110, 50, 134, 62), (40, 50, 60, 255)),
    (rect(112, 52, 132, 60), (110, 190, 230, 255)),
    (rect(14, 72, 100, 76), (150, 154, 160, 255)),
])
save("PrinterRollUnit.png", 150, 120, [
    (round_rect(30, 88, 120, 104, 8), (60, 90, 200, 255)),
    (rect(30, 94, 120, 96), (90, 120, 225, 255)),
    (polygon((36, 76), (114, 76), (120, 90), (30, 90)), WHITE),
    (line(30, 90, 120, 90, 0.8), (170, 170, 170, 255)),
])


def expansion(bleed):
    """A page (grey edge) with its picture: inside the edge for the least extension, past it for the most."""
    page = rect(8, 6, 32, 34)
    edge = frame(rect(7, 5, 33, 35), rect(8, 6, 32, 34))
    inset = 3 - bleed
    return [
        (page, WHITE),
        (rect(8 + inset, 6 + inset, 32 - inset, 34 - inset), vertical_gradient((90, 150, 220, 255), (60, 150, 80, 255), 6, 34)),
        (edge, (120, 120, 120, 255)),
    ]


save("ExpansionMin.png", 40, 40, expansion(0))
save("ExpansionMax.png", 40, 40, expansion(6))


def quality(pitch):
    """A sheet with a round picture on it, printed in dots of the given pitch, or smooth without one."""
    inside = rect(8, 4, 40, 44)
    picture = disc(24, 24, 12)
    tint = vertical_gradient((230, 70, 60, 255), (60, 110, 210, 255), 12, 36)
    if pitch:
        radius = pitch * 0.4

        def dotted(x, y):
            cx = (int(x // pitch) + 0.5) * pitch
            cy = (int(y // pitch) + 0.5) * pitch
            return picture(cx, cy) and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        printed = dotted
    else:
        printed = picture
    return [
        (rect(7, 3, 41, 45), (150, 150, 150, 255)),
        (inside, WHITE),
        (clipped(printed, inside), tint),
    ]


save("Quality_Fast.png", 48, 48, quality(6))
save("Quality_Standard.png", 48, 48, quality(4))
save("Quality_High.png", 48, 48, quality(0))
