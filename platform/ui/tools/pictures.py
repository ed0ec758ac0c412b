"""Small pictures drawn from shapes and written as 8-bit RGBA PNG files; the tools that make the suite's
pictures share it.

A picture is a list of layers, the last one on top: each layer is a test of a point (x, y in pixels from
the top left, fractional) and the colour the layer gives it, an RGBA tuple or a function of the point.
Every pixel is the average of samples x samples points, so edges come out smooth.
"""
import math
import struct
import zlib


def encode(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def colour_at(layers, x, y):
    for test, colour in reversed(layers):
        if test(x, y):
            return colour(x, y) if callable(colour) else colour
    return (0, 0, 0, 0)


def write(path, width, height, layers, samples=3):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour_at(layers, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / (samples * samples)
            if total[3] > 0:
                rows += bytes(round(total[i] / total[3]) for i in range(3))
            else:
                rows += b"\0\0\0"
            rows.append(round(alpha))
    with open(path, "wb") as out:
        out.write(encode(width, height, bytes(rows)))


# Shapes: each answers whether a point lies inside.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def round_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def frame(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def polygon(*points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


def line(ax, ay, bx, by, width):
    length = math.hypot(bx - ax, by - ay)

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length)))
        return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) <= width / 2
    return inside


def dashed(shape, ax, bx, dash):
    """The shape where x falls in every other dash from ax on (a dashed horizontal line)."""
    return lambda x, y: shape(x, y) and ax <= x <= bx and int((x - ax) // dash) % 2 == 0


def any_of(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return colour
