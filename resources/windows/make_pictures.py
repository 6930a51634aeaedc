#!/usr/bin/env python3
"""Draws the pictures of the About and advert windows as 24-bit BMP files (the feedback
window shows the program's logo from the skin).

Standard library only, so the build needs nothing but Python 3. Shapes are filled with
3 x 3 supersampling for smooth edges; letters come from a small stroke alphabet, so no
font file is involved and the output is the same on every machine.

Each picture is drawn for every scale of make_skin.SCALES: shapes keep their design
coordinates (pixels at 96 dpi) and are sampled at the scale's resolution, then stored as
NAME_PERCENT.bmpz (the BMP compressed with zlib); pictures.rc lists them.

Usage: make_pictures.py OUTPUT_FOLDER
"""

import math
import multiprocessing
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import make_skin  # noqa: E402  the program's logo and body colour

BODY = make_skin.BODY
SAMPLES = 3


class Canvas:
    """A picture of width x height design pixels, held at a scale (percent)."""

    def __init__(self, width, height, percent=100, background=BODY):
        self.percent = percent
        self.unit = percent / 100.0
        self.samples = make_skin.samples_at(SAMPLES, percent)
        self.width = make_skin.scaled(width, percent)
        self.height = make_skin.scaled(height, percent)
        self.pixels = [[list(background) for _ in range(self.width)] for _ in range(self.height)]

    def fill(self, shape, colour, opacity=1.0):
        """Blends colour over every pixel that the shape covers, weighted by coverage.

        colour may be a function of (x, y) for gradients."""
        left, top, right, bottom = (edge * self.unit for edge in shape.bounds())
        left = max(0, int(math.floor(left)))
        top = max(0, int(math.floor(top)))
        right = min(self.width, int(math.ceil(right)) + 1)
        bottom = min(self.height, int(math.ceil(bottom)) + 1)
        unit = self.unit
        step = 1.0 / self.samples
        offsets = [(i + 0.5) * step for i in range(self.samples)]
        total = self.samples * self.samples
        for y in range(top, bottom):
            row = self.pixels[y]
            for x in range(left, right):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if shape.contains((x + ox) / unit, (y + oy) / unit):
                            hits += 1
                if hits == 0:
                    continue
                alpha = opacity * hits / total
                c = colour((x + 0.5) / unit, (y + 0.5) / unit) if callable(colour) else colour
                px = row[x]
                for i in range(3):
                    px[i] = px[i] + (c[i] - px[i]) * alpha

    def paste_faded(self, other, left, top, strength):
        """Copies another canvas of the same scale at design (left, top), moved towards this
        canvas's pixels."""
        left = make_skin.scaled(left, self.percent)
        top = make_skin.scaled(top, self.percent)
        for y in range(other.height):
            ty = top + y
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = left + x
                if not 0 <= tx < self.width:
                    continue
                src = other.pixels[y][x]
                dst = self.pixels[ty][tx]
                for i in range(3):
                    dst[i] = dst[i] + (src[i] - dst[i]) * strength

    def bmp_bytes(self):
        return make_skin.bmp_bytes([[tuple(clamp(v) for v in px) for px in row] for row in self.pixels])


def clamp(value):
    return max(0, min(255, int(round(value))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical_gradient(top_y, bottom_y, top_colour, bottom_colour):
    span = max(1e-6, bottom_y - top_y)
    return lambda x, y: mix(top_colour, bottom_colour, min(1.0, max(0.0, (y - top_y) / span)))


# ---- shapes -------------------------------------------------------------------------

class Polygon:
    def __init__(self, points):
        self.points = points

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class RoundRect:
    def __init__(self, left, top, right, bottom, radius):
        self.box = (left, top, right, bottom)
        self.radius = radius

    def bounds(self):
        return self.box

    def contains(self, x, y):
        left, top, right, bottom = self.box
        if not (left <= x <= right and top <= y <= bottom):
            return False
        r = self.radius
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bounds(self):
        return self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry

    def contains(self, x, y):
        dx = (x - self.cx) / self.rx
        dy = (y - self.cy) / self.ry
        return dx * dx + dy * dy <= 1.0


class Stroke:
    """Union of round-capped segments along one or more polylines."""

    def __init__(self, polylines, width):
        self.segments = []
        for line in polylines:
            for a, b in zip(line, line[1:]):
                self.segments.append((a, b))
            if len(line) == 1:
                self.segments.append((line[0], line[0]))
        self.half = width / 2.0

    def bounds(self):
        xs = [p[0] for s in self.segments for p in s]
        ys = [p[1] for s in self.segments for p in s]
        h = self.half
        return min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h

    def contains(self, x, y):
        limit = self.half * self.half
        h = self.half
        for (ax, ay), (bx, by) in self.segments:
            # A segment whose box, widened by half the stroke, misses the point cannot hold it.
            if x < min(ax, bx) - h or x > max(ax, bx) + h or y < min(ay, by) - h or y > max(ay, by) + h:
                continue
            dx, dy = bx - ax, by - ay
            length = dx * dx + dy * dy
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
            px, py = ax + t * dx - x, ay + t * dy - y
            if px * px + py * py <= limit:
                return True
        return False


def arc_points(cx, cy, rx, ry, start_deg, end_deg, steps=24):
    """Points along an elliptic arc; angles in degrees, y pointing down (90 is the bottom)."""
    points = []
    for i in range(steps + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        points.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return points


# ---- stroke alphabet ----------------------------------------------------------------
# Each glyph: (advance width, polylines) in a box one unit high, y pointing down.

def _glyph_p():
    return [[(0, 1), (0, 0), (0.42, 0)] + arc_points(0.42, 0.26, 0.3, 0.26, -90, 90) + [(0, 0.52)]]


GLYPHS = {
    "T": (0.78, [[(0, 0), (0.78, 0)], [(0.39, 0), (0.39, 1)]]),
    "A": (0.86, [[(0, 1), (0.43, 0), (0.86, 1)], [(0.17, 0.64), (0.69, 0.64)]]),
    "P": (0.72, _glyph_p()),
    "R": (0.76, _glyph_p() + [[(0.38, 0.52), (0.76, 1)]]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "S": (0.72, [arc_points(0.36, 0.25, 0.34, 0.25, -25, -270) + arc_points(0.36, 0.75, 0.36, 0.25, -90, 155)]),
    "O": (0.92, [arc_points(0.46, 0.5, 0.46, 0.5, 0, 360, 48)]),
    "B": (0.72, [[(0, 0), (0, 1)],
                 [(0, 0), (0.38, 0)] + arc_points(0.38, 0.25, 0.27, 0.25, -90, 90) + [(0, 0.5)],
                 [(0, 0.5), (0.42, 0.5)] + arc_points(0.42, 0.75, 0.3, 0.25, -90, 90) + [(0, 1)]]),
    "K": (0.72, [[(0, 0), (0, 1)], [(0.72, 0), (0, 0.62)], [(0.25, 0.41), (0.72, 1)]]),
}


def text_stroke(text, left, top, height, weight, spacing):
    """The stroke of a word whose letters are height pixels high; gives (stroke, width)."""
    polylines = []
    x = left
    for letter in text:
        advance, lines = GLYPHS[letter]
        for line in lines:
            polylines.append([(x + px * height, top + py * height) for px, py in line])
        x += advance * height + spacing
    return Stroke(polylines, weight), x - spacing - left


def text_width(text, height, spacing):
    return sum(GLYPHS[c][0] * height for c in text) + spacing * (len(text) - 1)


def draw_centred_text(canvas, text, centre_x, top, height, weight, spacing, colour):
    width = text_width(text, height, spacing)
    stroke, _ = text_stroke(text, centre_x - width / 2.0, top, height, weight, spacing)
    canvas.fill(stroke, colour)


# ---- the pictures ---------------------------------------------------------------------

def about_background(percent):
    """270 x 136: a faded copy of the program's logo (drawn by the skin's own script, so
    it is the very logo of the icon) under the program's name in large dark letters."""
    canvas = Canvas(270, 136, percent)
    logo = Canvas(132, 132, percent)
    logo.pixels = [[list(px[:3]) for px in row]
                   for row in make_skin.render_logo(logo.width, make_skin.samples_at(3, percent), BODY)]
    canvas.paste_faded(logo, 69, 6, 0.16)
    draw_centred_text(canvas, "TAPISTRO", 135, 6, 28, 4.6, 6.5, (44, 50, 62))
    return canvas


def draw_box(canvas, left, top, width, height, depth, front_top, front_bottom, side, lid):
    """A product box seen slightly from the right and above."""
    right, bottom = left + width, top + height
    canvas.fill(Polygon([(left, top), (left + depth, top - depth * 0.6), (right + depth, top - depth * 0.6),
                         (right, top)]), lid)
    canvas.fill(Polygon([(right, top), (right + depth, top - depth * 0.6), (right + depth, bottom - depth * 0.6),
                         (right, bottom)]), side)
    canvas.fill(Polygon([(left, top), (right, top), (right, bottom), (left, bottom)]),
                vertical_gradient(top, bottom, front_top, front_bottom))


def draw_shield(canvas, cx, cy, size, colour, mark):
    """The product's emblem: a shield with a tick."""
    half = size / 2.0
    outline = [(cx - half, cy - half * 0.8), (cx, cy - half), (cx + half, cy - half * 0.8),
               (cx + half, cy + half * 0.05)] + arc_points(cx, cy + half * 0.05, half, half * 0.95, 0, 90, 12) + \
        arc_points(cx, cy + half * 0.05, half, half * 0.95, 90, 180, 12)
    canvas.fill(Polygon(outline), colour)
    canvas.fill(Stroke([[(cx - half * 0.45, cy), (cx - half * 0.1, cy + half * 0.38),
                         (cx + half * 0.5, cy - half * 0.35)]], size * 0.13), mark)


BOX_PLACE = (10, 20, 98, 112, 14)  # left, top, width, height, depth of both boxes


def brisko_box(percent):
    """142 x 142: the product's box in blue."""
    canvas = Canvas(142, 142, percent)
    canvas.fill(Ellipse(62, 133, 56, 5), (214, 214, 218))
    draw_box(canvas, *BOX_PLACE, (46, 132, 218), (18, 62, 140), (14, 48, 112), (96, 164, 232))
    canvas.fill(Polygon([(10, 104), (108, 86), (108, 100), (10, 118)]), (255, 186, 48))
    draw_shield(canvas, 59, 48, 34, (255, 255, 255), (30, 110, 200))
    draw_centred_text(canvas, "BRISKO", 59, 72, 11, 2.2, 2.2, (255, 255, 255))
    return canvas


def reflect_below(canvas, mirror_row, strength, fade_rows):
    """A floor reflection: the rows above design row mirror_row mirrored below it, fading
    out over fade_rows design rows."""
    mirror_row = make_skin.scaled(mirror_row, canvas.percent)
    fade_rows = make_skin.scaled(fade_rows, canvas.percent)
    for offset in range(fade_rows):
        target = mirror_row + offset
        source = mirror_row - 1 - offset
        if target >= canvas.height or source < 0:
            break
        alpha = strength * (1.0 - offset / float(fade_rows))
        for x in range(canvas.width):
            src = canvas.pixels[source][x]
            dst = canvas.pixels[target][x]
            for i in range(3):
                dst[i] = dst[i] + (src[i] - dst[i]) * alpha


def brisko_pro_box(percent):
    """142 x 186: the professional edition's box, the same size and place as the plain
    box, standing on a glossy floor. The plain box covers its upper 142 rows, so only the
    faint reflection shows, beneath the texts of the window's lower part."""
    canvas = Canvas(142, 186, percent)
    draw_box(canvas, *BOX_PLACE, (70, 74, 86), (28, 30, 38), (20, 22, 28), (110, 114, 126))
    canvas.fill(Polygon([(10, 104), (108, 86), (108, 100), (10, 118)]), (212, 164, 52))
    draw_shield(canvas, 59, 48, 34, (212, 164, 52), (40, 42, 52))
    draw_centred_text(canvas, "PRO", 59, 72, 11, 2.4, 3.0, (212, 164, 52))
    reflect_below(canvas, 132, 0.22, 40)
    return canvas


PICTURES = {
    "about_background": about_background,
    "brisko_box": brisko_box,
    "brisko_pro_box": brisko_pro_box,
}


def write_picture(job):
    folder, name, percent = job
    make_skin.write_compressed(os.path.join(folder, "%s_%d.bmpz" % (name, percent)),
                               PICTURES[name](percent).bmp_bytes())


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_pictures.py OUTPUT_FOLDER\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    jobs = [(argv[1], name, percent) for percent in make_skin.SCALES for name in PICTURES]
    # The largest pictures first, so the two workers end together.
    jobs.sort(key=lambda job: -job[2])
    with multiprocessing.Pool() as pool:
        pool.map(write_picture, jobs, chunksize=1)
    with open(os.path.join(argv[1], "pictures.rc"), "w") as rc:
        rc.write(make_skin.resource_list(list(PICTURES), argv[1].replace("\\", "/")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
