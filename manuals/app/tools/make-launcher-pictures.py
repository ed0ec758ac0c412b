#!/usr/bin/env python3
"""Writes the manuals launcher's pictures into resources/:

  bg.png, rtl_bg.png        the window's ground: a light blue-grey from top to bottom (and the logo strip
                            of right-to-left languages)
  <type>_off.png, _on.png   300 x 56: a manual button, white with a grey edge (off) or light blue with a
                            blue edge (on, under the pointer), with the manual's book on its left 45 points;
                            the button draws its caption right of the book
  <type>_pic.png            400 x 300: the description pane's picture, a light panel whose lower half shows
                            what the manual is about; the pane draws its text over the upper half
The types: opeg (start here), useg (user's guide), netg (network guide), admg (administrator's guide),
navg (setup navigator), web (the online guide's button) and cpg (the companion programs' picture).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "platform", "ui", "tools"))
from pictures import any_of, disc, frame, line, polygon, rect, ring, round_rect, vertical_gradient, write  # noqa: E402

folder = os.path.join(os.path.dirname(__file__), "..", "resources")

WHITE = (255, 255, 255, 255)
DARK = (70, 76, 84, 255)
# Each manual's colour: its book and its picture.
COLOURS = {
    "opeg": (40, 110, 200, 255), "useg": (50, 150, 80, 255), "netg": (0, 140, 150, 255),
    "admg": (120, 70, 170, 255), "navg": (220, 120, 20, 255), "web": (40, 110, 200, 255),
}

write(os.path.join(folder, "bg.png"), 760, 540,
      [(rect(0, 0, 760, 540), vertical_gradient((240, 243, 247, 255), (214, 222, 232, 255), 0, 540))], samples=1)
write(os.path.join(folder, "rtl_bg.png"), 200, 52,
      [(rect(0, 0, 200, 52), vertical_gradient((240, 243, 247, 255), (232, 237, 243, 255), 0, 52))], samples=1)


def book(colour):
    return [
        (round_rect(12, 12, 35, 45, 2), colour),
        (rect(15, 14, 34, 42), WHITE),
        (rect(15, 14, 18, 42), colour),
        (rect(21, 19, 31, 21), (190, 190, 190, 255)),
        (rect(21, 24, 31, 26), (190, 190, 190, 255)),
    ]


def globe(colour):
    return [
        (disc(23.5, 28, 12), colour),
        (any_of(ring(23.5, 28, 12, 1.5), line(11.5, 28, 35.5, 28, 1.4), line(23.5, 16, 23.5, 40, 1.4),
                lambda x, y: abs(((x - 23.5) / 5.5) ** 2 + ((y - 28) / 12) ** 2 - 1) < 0.18), WHITE),
    ]


def button(kind, on):
    edge = (60, 120, 210, 255) if on else (170, 180, 195, 255)
    fill = (214, 230, 250, 255) if on else (252, 252, 253, 255)
    width = 2.2 if on else 1.2
    outer = round_rect(1, 1, 299, 55, 9)
    inner = round_rect(1 + width, 1 + width, 299 - width, 55 - width, 9 - width)
    icon = globe(COLOURS[kind]) if kind == "web" else book(COLOURS[kind])
    return [(outer, edge), (inner, fill)] + icon


for kind in COLOURS:
    for on in (False, True):
        write(os.path.join(folder, "%s_%s.png" % (kind, "on" if on else "off")), 300, 56, button(kind, on))


def printer(x, y, colour):
    return [
        (rect(x + 30, y, x + 90, y + 28), (235, 235, 235, 255)),
        (frame(rect(x + 30, y, x + 90, y + 28), rect(x + 32, y + 2, x + 88, y + 28)), (150, 150, 150, 255)),
        (round_rect(x, y + 24, x + 120, y + 80, 8), (120, 124, 132, 255)),
        (rect(x + 14, y + 38, x + 44, y + 44), colour),
        (round_rect(x + 10, y + 80, x + 110, y + 90, 3), (90, 94, 100, 255)),
    ]


def picture(kind):
    colour = COLOURS.get(kind, (110, 110, 110, 255))
    layers = [(rect(0, 0, 400, 300), (247, 249, 251, 255)),
              (frame(rect(0, 0, 400, 300), rect(1, 1, 399, 299)), (200, 206, 214, 255))]
    if kind == "opeg":
        layers += printer(60, 160, colour) + [
            (polygon((210, 205), (250, 205), (250, 190), (290, 220), (250, 250), (250, 235), (210, 235)), colour),
            (round_rect(305, 170, 360, 270, 6), DARK), (rect(310, 180, 355, 255), (175, 205, 235, 255))]
    elif kind == "useg":
        layers += [(polygon((80, 170), (200, 185), (320, 170), (320, 280), (200, 290), (80, 280)), colour),
                   (polygon((88, 176), (196, 190), (196, 282), (88, 272)), WHITE),
                   (polygon((204, 190), (312, 176), (312, 272), (204, 282)), WHITE)]
        layers += [(rect(104, 200 + 14 * i, 180, 204 + 14 * i), (180, 180, 180, 255)) for i in range(5)]
        layers += [(rect(220, 200 + 14 * i, 296, 204 + 14 * i), (180, 180, 180, 255)) for i in range(5)]
    elif kind == "netg":
        layers += printer(200, 180, colour)
        layers += [(lambda x, y, r=r: abs(((x - 120) ** 2 + (y - 270) ** 2) ** 0.5 - r) < 6 and y < 270 - abs(x - 120) * 0.9,
                    colour) for r in (30, 60, 90)]
        layers += [(disc(120, 262, 8), colour)]
    elif kind == "admg":
        layers += [(polygon((200, 150), (270, 175), (262, 250), (200, 290), (138, 250), (130, 175)), colour),
                   (any_of(line(170, 222, 192, 246, 10), line(192, 246, 236, 196, 10)), WHITE)]
    elif kind == "navg":
        layers += [(disc(200, 220, 70), colour), (disc(200, 220, 60), WHITE),
                   (polygon((200, 165), (214, 220), (200, 275), (186, 220)), (200, 60, 40, 255)),
                   (polygon((200, 220), (214, 220), (200, 275), (186, 220)), (120, 120, 120, 255)),
                   (disc(200, 220, 6), DARK)]
    else:
        layers += [(round_rect(110 + 70 * i, 190, 170 + 70 * i, 250, 10), c)
                   for i, c in enumerate([(40, 110, 200, 255), (50, 150, 80, 255), (220, 120, 20, 255)])]
    return layers


for kind in ("opeg", "useg", "netg", "admg", "navg", "cpg"):
    write(os.path.join(folder, "%s_pic.png" % kind), 400, 300, picture(kind), samples=2)
