#!/usr/bin/env python3
"""Draws the program's skin pictures and icon into a folder, with no library beyond
Python's own: the eight window frame pieces, the list and preview frame corners and
gradient, the button pictures, the logo and the program icon.

    make_skin.py OUTPUT_FOLDER

Each picture is drawn once for every scale of SCALES (percent of the 96-dpi design), as
NAME_PERCENT.bmpz: the BMP file compressed with zlib, which the program inflates when a
window needs that set. The frame pieces are pixel art: design pixel i covers output pixels
scaled(i) to scaled(i + 1), so one-pixel lines stay whole and crisp, and their gradients
are computed anew for every output row. Buttons, glyphs, the logo and the icon are shapes,
sampled at the scale's own resolution. skin.rc lists every picture for the resource
compiler.

Every colour of the frame follows the window look: body RGB(240, 240, 240), title
strip lines RGB(170, 170, 170) around a gradient from 249 to 202, border and shadow
205/106/155/213, panel outlines 187. Pixels that the window region clips away are
magenta, RGB(255, 0, 255); the preview corners' see-through pixel is RGB(255, 0, 220).
"""

import math
import multiprocessing
import os
import struct
import sys
import zlib

# The scales the program picks from (src/skin/DpiScale.h keeps the same list).
SCALES = (100, 125, 150, 175, 200, 250, 300)

BODY = (240, 240, 240)
STRIP_LINE = (170, 170, 170)
BORDER = (205, 204, 204)
SHADOW = [(205, 204, 204), (106, 106, 106), (155, 155, 155), (213, 213, 213)]
CLIPPED = (255, 0, 255)
SEE_THROUGH = (255, 0, 220)
PANEL_OUTLINE = (187, 187, 187)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


# ---------------------------------------------------------------- file writers

def bmp_bytes(pixels):
    """24-bit bottom-up BMP from rows of (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def write_compressed(path, data):
    with open(path, "wb") as out:
        out.write(zlib.compress(data, 9))


def scaled(length, percent):
    """A design length at a scale, rounded as the program's ScaleToDpi rounds: to the nearest
    pixel, halves away from zero."""
    product = length * percent
    return (product + 50) // 100 if product >= 0 else -((-product + 50) // 100)


def samples_at(design_factor, percent):
    """Supersampling per side at a scale: as fine in design units as at 100 %, at least 2."""
    if percent == 100:
        return design_factor
    return max(2, round(design_factor * 100 / percent))


def png_bytes(pixels):
    """RGBA rows to a PNG file's bytes."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def icon_dib_bytes(pixels):
    """RGBA rows to an icon's 32-bit DIB with its AND mask."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + mask


def write_ico(path, images):
    """An .ico from {size: RGBA rows}; 256 is stored as PNG, the others as DIBs."""
    sizes = sorted(images)
    blobs = [png_bytes(images[s]) if s >= 256 else icon_dib_bytes(images[s]) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, blob in zip(sizes, blobs):
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


# ---------------------------------------------------------------- helpers

def grid(width, height, colour):
    return [[colour for _ in range(width)] for _ in range(height)]


def mirror_x(pixels):
    return [list(reversed(row)) for row in pixels]


def mirror_y(pixels):
    return [list(row) for row in reversed(pixels)]


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def strip_row_colour(row, percent=100):
    """Colour of an output row of the title strip at a scale: a line (design row 0), the
    gradient from 249 to 202 (design rows 1 to 21), a line (22) and the body (23)."""
    gradient_top, gradient_end = scaled(1, percent), scaled(22, percent)
    if row < gradient_top or gradient_end <= row < scaled(23, percent):
        return STRIP_LINE
    if row >= scaled(23, percent):
        return BODY
    grey = round(249 + (202 - 249) * (row - gradient_top) / (gradient_end - gradient_top - 1))
    return (grey, grey, grey)


def band_scale(pixels, percent, strip=False):
    """Pixel art at a scale: design pixel i covers output pixels scaled(i) to scaled(i + 1).
    With strip set, the title strip's own colours are taken anew for each output row, so a
    piece's gradient meets the strip's without steps."""
    if percent == 100:
        return pixels

    def sources(count):
        return [i for i in range(count) for _ in range(scaled(i + 1, percent) - scaled(i, percent))]

    rows, columns = sources(len(pixels)), sources(len(pixels[0]))
    out = []
    for y, design_y in enumerate(rows):
        design_row = pixels[design_y]
        strip_design = strip_row_colour(design_y)
        strip_here = strip_row_colour(y, percent)
        out.append([strip_here if strip and design_row[x] == strip_design else design_row[x] for x in columns])
    return out


# ---------------------------------------------------------------- frame pieces

def decor01():
    """Left end of the title strip, 5 x 24, rounded top-left corner."""
    cut = {0: 4, 1: 2, 2: 1, 3: 1}
    pixels = [[strip_row_colour(y) for _ in range(5)] for y in range(24)]
    for y, count in cut.items():
        for x in range(count):
            pixels[y][x] = CLIPPED
        pixels[y][count] = STRIP_LINE
    if cut[1] < 4:
        pixels[1][3] = STRIP_LINE
    for y in range(4, 23):
        pixels[y][0] = STRIP_LINE
    pixels[23][0] = BORDER
    return pixels


def decor02(percent):
    return [[strip_row_colour(y, percent)] for y in range(scaled(24, percent))]


def decor03():
    """Right end of the title strip, 8 x 24: rounded top-right corner and the start of
    the right-hand shadow (columns 4 to 7 are the border and shadow columns)."""
    cut = {0: 7, 1: 5, 2: 4, 3: 4, 4: 2, 5: 1, 6: 1}
    pixels = [[strip_row_colour(y) for _ in range(8)] for y in range(24)]
    for y in range(4, 24):
        pixels[y][4] = STRIP_LINE if y < 23 else BORDER
        for x in range(5, 8):
            pixels[y][x] = SHADOW[x - 4]
    for y, count in cut.items():
        for x in range(8 - count, 8):
            pixels[y][x] = CLIPPED
    # The curve of the outline: the last visible pixel of rows 0 to 3.
    pixels[1][1] = STRIP_LINE
    pixels[1][2] = STRIP_LINE
    pixels[2][3] = STRIP_LINE
    pixels[3][3] = STRIP_LINE
    return pixels


def decor04():
    return [[BORDER]]


def decor05():
    return [list(SHADOW)]


def decor06():
    """Bottom-left corner, 4 x 4: border on top, the shadow cut off diagonally."""
    pixels = grid(4, 4, BORDER)
    for y in range(1, 4):
        for x in range(4):
            pixels[y][x] = CLIPPED if x < y else SHADOW[y]
    return pixels


def decor07():
    return [[c] for c in SHADOW]


def decor08():
    """Bottom-right corner, 4 x 4: the shadow turning the corner."""
    return [[SHADOW[max(x, y)] for x in range(4)] for y in range(4)]


def list_corner():
    """Top-left corner of the list frame, 4 x 4: body outside, outline on the curve,
    white inside."""
    b, g, w = BODY, PANEL_OUTLINE, WHITE
    return [
        [b, b, g, g],
        [b, g, w, w],
        [g, w, w, w],
        [g, w, w, w],
    ]


def preview_corner():
    """Top-left corner of the preview frame, 6 x 6: body outside, outline on the curve,
    black within the frame, and the see-through pixel at the innermost corner."""
    b, g, k, t = BODY, PANEL_OUTLINE, BLACK, SEE_THROUGH
    return [
        [b, b, g, g, g, g],
        [b, g, k, k, k, k],
        [g, k, k, k, k, k],
        [g, k, k, k, k, k],
        [g, k, k, k, k, k],
        [g, k, k, k, k, t],
    ]


def decor20(percent):
    """1 x 146: from RGB(229, 229, 229) at the top to white at design row 83, then white."""
    rows = []
    for y in range(scaled(146, percent)):
        grey = round(229 + (255 - 229) * min(y * 100 / percent, 83) / 83)
        rows.append([(grey, grey, grey)])
    return rows


# ---------------------------------------------------------------- shapes

def rounded_rect_coverage(px, py, left, top, right, bottom, radius):
    """1 inside the rounded rectangle, 0 outside (point sampled)."""
    if px < left or px >= right or py < top or py >= bottom:
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def supersample(width, height, shader, percent=100, design_factor=4):
    """A width x height design picture at a scale: averages shader(x, y) -> (r, g, b), in
    design units, over factor x factor points per output pixel."""
    factor = samples_at(design_factor, percent)
    unit = 100 / percent
    pixels = []
    step = 1.0 / factor
    for y in range(scaled(height, percent)):
        row = []
        for x in range(scaled(width, percent)):
            acc = [0, 0, 0]
            for sy in range(factor):
                for sx in range(factor):
                    c = shader((x + (sx + 0.5) * step) * unit, (y + (sy + 0.5) * step) * unit)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = factor * factor
            row.append(tuple(round(v / n) for v in acc))
        pixels.append(row)
    return pixels


BUTTON_STYLES = {
    # border, top fill, bottom fill
    0: ((150, 150, 150), (253, 253, 253), (221, 221, 221)),
    1: ((107, 146, 196), (255, 255, 255), (222, 232, 246)),
    2: ((107, 146, 196), (206, 216, 230), (238, 242, 249)),
}


def push_button(width, height, state, percent):
    """A rounded push button on the body colour."""
    border, top, bottom = BUTTON_STYLES[state]

    def shader(px, py):
        if not rounded_rect_coverage(px, py, 0, 0, width, height, 3.5):
            return BODY
        if not rounded_rect_coverage(px, py, 1, 1, width - 1, height - 1, 2.5):
            return border
        fill = lerp(top, bottom, (py - 1) / (height - 2))
        if state != 2 and py < 2:
            return lerp(fill, WHITE, 0.6)
        return fill

    return supersample(width, height, shader, percent)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def close_glyph(px, py, shift):
    a = 4.5 + shift
    b = 10.5 + shift
    return min(segment_distance(px, py, a, a, b, b), segment_distance(px, py, a, b, b, a)) <= 0.85


def help_glyph(px, py, shift):
    cx, cy, r = 7.5 + shift, 5.6 + shift, 2.4
    d = math.hypot(px - cx, py - cy)
    angle = math.degrees(math.atan2(py - cy, px - cx))
    on_arc = abs(d - r) <= 0.8 and not (90 < angle < 180)
    stem = segment_distance(px, py, cx + 0.4, cy + r - 0.2, cx, cy + r + 1.8) <= 0.8
    dot = math.hypot(px - cx, py - (12.0 + shift)) <= 1.0
    return on_arc or stem or dot


def title_button(glyph, state, percent):
    """A 15 x 15 title strip button sitting at design row 4 of the strip."""
    border, top, bottom = BUTTON_STYLES[state]
    ink = (80, 80, 80) if state == 0 else (30, 60, 110)
    shift = 1 if state == 2 else 0

    def shader(px, py):
        background = strip_row_colour(scaled(4, percent) + int(py * percent / 100), percent)
        colour = background
        if state != 0 and rounded_rect_coverage(px, py, 0, 0, 15, 15, 3):
            inner = rounded_rect_coverage(px, py, 1, 1, 14, 14, 2)
            colour = lerp(top, bottom, py / 15) if inner else border
        if glyph(px, py, shift):
            colour = ink
        return colour

    return supersample(15, 15, shader, percent)


# ---------------------------------------------------------------- logo and icon

def logo_layers():
    """The logo, in a unit square: two monitors joined by circling arrows. Each layer is
    (test(x, y) -> colour or None), painted in order."""
    bezel = (58, 64, 76)
    screen_top = (104, 170, 235)
    screen_bottom = (34, 92, 170)
    arrow = (46, 160, 67)
    arrow_edge = (24, 100, 40)

    def monitor(left, top, right, bottom):
        width = right - left
        neck_left = left + width * 0.42
        neck_right = left + width * 0.58
        base_top = bottom + 0.055
        base_bottom = base_top + 0.035

        def test(x, y):
            if rounded_rect_coverage(x, y, left, top, right, bottom, 0.03):
                if rounded_rect_coverage(x, y, left + 0.03, top + 0.03, right - 0.03, bottom - 0.03, 0.005):
                    return lerp(screen_top, screen_bottom, (y - top) / (bottom - top))
                return bezel
            if neck_left <= x < neck_right and bottom <= y < base_top:
                return bezel
            if rounded_rect_coverage(x, y, left + width * 0.25, base_top, right - width * 0.25, base_bottom, 0.015):
                return bezel
            return None

        return test

    centre, radius, thickness = (0.5, 0.5), 0.37, 0.08

    def arc(start, end, head_at_end):
        """A clockwise arc between two angles (degrees, y down) with an arrow head."""

        def on_arc_body(x, y, width):
            d = math.hypot(x - centre[0], y - centre[1])
            angle = math.degrees(math.atan2(y - centre[1], x - centre[0])) % 360
            return abs(d - radius) <= width / 2 and (start <= angle <= end)

        tip_angle = math.radians(end if head_at_end else start)
        tip = (centre[0] + radius * math.cos(tip_angle), centre[1] + radius * math.sin(tip_angle))
        direction = (-math.sin(tip_angle), math.cos(tip_angle))
        base_centre = (tip[0] - direction[0] * 0.0, tip[1] - direction[1] * 0.0)
        head_length = 0.16
        head_half = 0.11
        point = (base_centre[0] + direction[0] * head_length, base_centre[1] + direction[1] * head_length)
        normal = (-direction[1], direction[0])
        left = (base_centre[0] + normal[0] * head_half, base_centre[1] + normal[1] * head_half)
        right = (base_centre[0] - normal[0] * head_half, base_centre[1] - normal[1] * head_half)

        def in_triangle(x, y, grow):
            def side(a, b):
                return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])

            s1, s2, s3 = side(point, left), side(left, right), side(right, point)
            inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
            if inside or grow == 0:
                return inside
            return min(segment_distance(x, y, *point, *left), segment_distance(x, y, *left, *right),
                       segment_distance(x, y, *right, *point)) <= grow

        def test(x, y):
            if on_arc_body(x, y, thickness) or in_triangle(x, y, 0):
                return arrow
            if on_arc_body(x, y, thickness + 0.035) or in_triangle(x, y, 0.018):
                return arrow_edge
            return None

        return test

    return [
        arc(272, 350, True),
        arc(92, 170, True),
        monitor(0.06, 0.10, 0.56, 0.44),
        monitor(0.44, 0.46, 0.94, 0.80),
    ]


def render_logo(size, factor, background=None):
    """RGBA rows of the logo; with a background colour every pixel is opaque."""
    layers = logo_layers()
    step = 1.0 / factor
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(factor):
                for sx in range(factor):
                    u = (x + (sx + 0.5) * step) / size
                    v = (y + (sy + 0.5) * step) / size
                    colour = None
                    for layer in layers:
                        found = layer(u, v)
                        if found is not None:
                            colour = found
                    if colour is None:
                        if background is None:
                            continue
                        colour = background
                    covered += 1
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
            n = factor * factor
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                alpha = round(255 * covered / n)
                row.append((round(acc[0] / covered), round(acc[1] / covered), round(acc[2] / covered), alpha))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- main

PICTURES = [
    "decor01", "decor02", "decor03", "decor04", "decor05", "decor06", "decor07", "decor08",
    "decor10", "decor11", "decor12", "decor13", "decor16", "decor17", "decor18", "decor19", "decor20",
    "btn112x27", "changenowbtn0", "changenowbtn1", "changenowbtn2",
    "helpbtn0", "helpbtn1", "helpbtn2", "closebtn0", "closebtn1", "closebtn2", "logo",
]

# Sides of the program icon's images: the small and large icons at every scale, and the
# shell's big views.
ICON_SIZES = (16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 256)


def skin_set(percent):
    """Every skin picture at one scale, by name."""
    pictures = {
        "decor01": band_scale(decor01(), percent, strip=True),
        "decor02": decor02(percent),
        "decor03": band_scale(decor03(), percent, strip=True),
    }
    for name, piece in (("decor04", decor04), ("decor05", decor05), ("decor06", decor06), ("decor07", decor07),
                        ("decor08", decor08)):
        pictures[name] = band_scale(piece(), percent)
    corner = band_scale(list_corner(), percent)
    pictures.update(decor10=corner, decor11=mirror_x(corner), decor12=mirror_y(corner),
                    decor13=mirror_x(mirror_y(corner)))
    corner = band_scale(preview_corner(), percent)
    pictures.update(decor16=corner, decor17=mirror_x(corner), decor18=mirror_y(corner),
                    decor19=mirror_x(mirror_y(corner)))
    pictures["decor20"] = decor20(percent)

    states = [push_button(112, 27, s, percent) for s in range(3)]
    pictures["btn112x27"] = [states[0][y] + states[1][y] + states[2][y] for y in range(len(states[0]))]
    for s in range(3):
        pictures["changenowbtn%d" % s] = push_button(182, 27, s, percent)
        pictures["helpbtn%d" % s] = title_button(help_glyph, s, percent)
        pictures["closebtn%d" % s] = title_button(close_glyph, s, percent)
    logo = render_logo(scaled(125, percent), samples_at(3, percent), BODY)
    pictures["logo"] = [[px[:3] for px in row] for row in logo]
    return pictures


def write_set(job):
    out, percent = job
    for name, pixels in skin_set(percent).items():
        write_compressed(os.path.join(out, "%s_%d.bmpz" % (name, percent)), bmp_bytes(pixels))


def icon_image(size):
    return size, render_logo(size, 2 if size >= 128 else 4)


def resource_list(names, folder_name):
    """Lines of an .rc file naming every picture of every scale as RCDATA."""
    return "".join('%s_%d RCDATA "%s/%s_%d.bmpz"\n' % (name.upper(), percent, folder_name, name, percent)
                   for name in names for percent in SCALES)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_skin.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with multiprocessing.Pool() as pool:
        icons = pool.map_async(icon_image, ICON_SIZES)
        pool.map(write_set, [(out, percent) for percent in SCALES])
        write_ico(os.path.join(out, "tapistro.ico"), dict(icons.get()))
    with open(os.path.join(out, "skin.rc"), "w") as rc:
        rc.write(resource_list(PICTURES, out.replace("\\", "/")))


if __name__ == "__main__":
    main()
