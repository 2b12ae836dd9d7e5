#!/usr/bin/env python3
"""Draws the application icon, white capital L and R on a dark green field
with a black rim, from one drawing: polygons on a 32-unit grid.

Writes, into the folder given (default: assets/ beside this script):
  icon.cpp            the 32 x 32 pixels the program carries (16 colours)
  icons/<N>.png       the launcher's icon at each size in SIZES
  icons/scalable.svg  the drawing itself
  lab8.ico            the Windows program's resource icon, at each size in
                      ICO_SIZES (what Explorer, the taskbar and the title
                      bar ask for at 100 to 200 %)

Each size is fitted to its pixel grid first: every coordinate of the drawing
snaps to a whole pixel, so strokes stay whole pixels wide.  Up to 48 px a
pixel is in or out of a shape by its centre (crisp pixel art in the 16
colours); from 64 px the slanted edges are smoothed.  Re-run after changing
the drawing; all outputs are committed."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GRID = 32
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SMOOTH_FROM = 64  # sizes from here on have smoothed slanted edges
SUBSAMPLES = 4  # per pixel and axis, where smoothed

# The 16-colour palette of the platform's classic icons.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, WHITE = 0, 2, 15


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# The drawing: (palette index, contours, centred) painted in order; a
# shape's contours fill by the even-odd rule, so an inner contour is a hole.
# The letters stand on rows 9 to 23 with strokes 3 units wide: the 32 px
# icon is the drawing one unit a pixel.  Centred shapes keep their symmetry
# when fitted to a size.
DRAWING = [
    (BLACK, [rect(0, 0, 32, 32)], True),  # the rim keeps the square readable on green
    (DARK_GREEN, [rect(1, 1, 31, 31)], True),
    (WHITE, [rect(4, 9, 7, 23)], False),  # L: stem
    (WHITE, [rect(4, 21, 13, 23)], False),  # L: foot
    (WHITE, [rect(18, 9, 21, 23)], False),  # R: stem
    # R: the bowl, its outer corners cut, with its counter
    (WHITE, [[(18, 9), (25, 9), (27, 11), (27, 15), (25, 17), (18, 17)], rect(21, 11, 24, 15)],
     False),
    (WHITE, [[(22, 17), (25, 17), (27, 21), (27, 23), (25, 23)]], False),  # R: leg
]


def fit(v, size, centred):
    """A drawing coordinate on a size-pixel grid, snapped to a whole pixel.
    Strokes of one width then come out equally wide; a centred shape's far
    side mirrors its near one.  Nothing inside the edge lands on it, so the
    rim keeps a pixel at every size."""
    if centred and v > GRID / 2:
        return size - fit(GRID - v, size, centred)
    snapped = int(v * size / GRID + 0.5)
    return min(max(snapped, 1), size - 1) if 0 < v < GRID else snapped


def crossings(contours, y):
    """The x positions where the contours' edges cross the line y, sorted."""
    xs = []
    for contour in contours:
        for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    return sorted(xs)


def coverage(contours, size, subsamples):
    """Per pixel, the share of its sample points inside the shape; samples
    at the centres of a subsamples x subsamples grid in each pixel."""
    cover = [[0] * size for _ in range(size)]
    n = size * subsamples
    for sy in range(n):
        y = (sy + 0.5) / subsamples
        xs = crossings(contours, y)
        row = cover[sy // subsamples]
        for a, b in zip(xs[0::2], xs[1::2]):
            # Sample columns k with a <= (k + 0.5) / subsamples < b.
            first = max(0, -int(-(a * subsamples - 0.5) // 1))
            last = min(n, -int(-(b * subsamples - 0.5) // 1))
            for k in range(first, last):
                row[k // subsamples] += 1
    total = subsamples * subsamples
    return [[c / total for c in row] for row in cover]


def render(size):
    """The drawing at one size: rows of (r, g, b), and for crisp sizes the
    palette index of each pixel."""
    subsamples = SUBSAMPLES if size >= SMOOTH_FROM else 1
    rgb = [[(0.0, 0.0, 0.0)] * size for _ in range(size)]
    indices = [[BLACK] * size for _ in range(size)]
    for colour, contours, centred in DRAWING:
        fitted = [[(fit(x, size, centred), fit(y, size, centred)) for x, y in c] for c in contours]
        paint = PALETTE[colour]
        for y, row in enumerate(coverage(fitted, size, subsamples)):
            for x, c in enumerate(row):
                if c <= 0:
                    continue
                old = rgb[y][x]
                rgb[y][x] = tuple(o * (1 - c) + p * c for o, p in zip(old, paint))
                if c >= 0.5:
                    indices[y][x] = colour
    pixels = [[tuple(int(v + 0.5) for v in p) for p in row] for row in rgb]
    return pixels, indices


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    size = len(pixels)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg():
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    def path(contours):
        return " ".join("M" + " ".join("%g,%g" % p for p in c) + "Z" for c in contours)

    shapes = "\n".join('  <path fill="%s" fill-rule="evenodd" d="%s"/>' % (colour(i), path(c))
                       for i, c, _ in DRAWING)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <title>lab8: L and R</title>\n%s\n</svg>\n' % (GRID, GRID, GRID, GRID, shapes))


def icon_cpp(indices):
    size = len(indices)
    rows = ",\n".join('    "%s"' % "".join("%x" % c for c in row) for row in indices)
    palette = ", ".join("0x%02X%02X%02X" % rgb for rgb in PALETTE)
    return f"""// Generated by assets/make_icon.py; do not edit.
#include "assets/icon.h"

namespace assets {{
namespace {{

const ui::Pixel kPalette[16] = {{{palette}}};

// One hexadecimal digit a pixel: an index into the palette.
const char* const kRows[{size}] = {{
{rows}}};

}}  // namespace

ui::Bitmap ApplicationIcon() {{
  ui::Bitmap icon;
  icon.width = {size};
  icon.height = {size};
  icon.pixels.reserve({size * size});
  for (const char* row : kRows) {{
    for (const char* p = row; *p != '\\0'; ++p) {{
      const int index = *p <= '9' ? *p - '0' : *p - 'a' + 10;
      icon.pixels.push_back(kPalette[index]);
    }}
  }}
  return icon;
}}

}}  // namespace assets
"""


ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def ico():
    """Every size as an opaque 32-bit DIB, 256 px as PNG (Vista and later
    read PNG entries; that size is the bulk of the file)."""
    images = []
    for size in ICO_SIZES:
        pixels, _ = render(size)
        if size >= 256:
            images.append(png(pixels))
            continue
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        xor = b"".join(bytes((b, g, r, 255)) for row in reversed(pixels) for (r, g, b) in row)
        mask = bytes(((size + 31) // 32) * 4 * size)  # the AND mask: all opaque
        images.append(header + xor + mask)
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip(ICO_SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main(out):
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for size in SIZES:
        pixels, indices = render(size)
        with open(os.path.join(out, "icons", "%d.png" % size), "wb") as f:
            f.write(png(pixels))
        if size == 32:
            with open(os.path.join(out, "icon.cpp"), "w") as f:
                f.write(icon_cpp(indices))
    with open(os.path.join(out, "icons", "scalable.svg"), "w") as f:
        f.write(svg())
    with open(os.path.join(out, "lab8.ico"), "wb") as f:
        f.write(ico())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)
