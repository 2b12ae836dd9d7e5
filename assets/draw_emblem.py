#!/usr/bin/env python3
"""Draws the emblem, 40 x 40 colour: an open book with a quill pen lying on
its right page, on a pale green-grey ground.  Shapes are sampled on a finer
grid and averaged down, so their edges are smooth at the final size.

usage: draw_emblem.py OUT.ppm"""
import math
import sys

import netpbm

SIZE = 40
FINE = 6  # samples per pixel along each axis

GROUND = (200, 212, 196)
COVER = (122, 38, 34)
COVER_EDGE = (84, 24, 22)
PAGE = (252, 248, 232)
PAGE_EDGES = (214, 206, 184)
PAGE_SHADE = (226, 218, 196)
LINE = (150, 150, 146)
SPINE = (150, 138, 118)
VANE = (92, 108, 150)
VANE_LIGHT = (170, 184, 214)
SHAFT = (176, 146, 96)
NIB = (40, 36, 34)
SHADOW = (168, 180, 164)

SPINE_X = 20.0
OUTER = 16.5  # page width from the spine


def page_top(t):
    """Top edge of a page, t = 0 at the spine to 1 at the outer edge: the
    paper rises from the spine and droops slightly at the edge."""
    return 15.5 - 4.0 * math.sin(math.pi * 0.5 * t) ** 0.5 + 0.6 * t * t


def page_bottom(t):
    return 31.5 - 2.5 * math.sin(math.pi * 0.5 * t) ** 0.7


def book_layer(x, y):
    """Colour of the book at (x, y), or None outside it."""
    side = 1 if x >= SPINE_X else -1
    t = abs(x - SPINE_X) / OUTER
    if t <= 1.0:
        top, bottom = page_top(t), page_bottom(t)
        if top <= y <= bottom:
            # Lines of writing, shortened where the quill lies.
            for k in range(6):
                line_y = top + 3.2 + 2.4 * k
                in_reach = 0.14 < t < (0.86 if side < 0 else 0.86 - 0.08 * k)
                if in_reach and abs(y - line_y) < 0.32:
                    return LINE
            if t < 0.07:
                return PAGE_SHADE
            return PAGE
        # The edges of the leaves under the top page.
        if bottom < y <= bottom + 1.6:
            return PAGE_EDGES if int((y - bottom) * 2.5) % 2 == 0 else PAGE
    if t <= 1.1:
        top, bottom = page_top(min(t, 1.0)) + 1.0, page_bottom(min(t, 1.0)) + 3.0
        if top <= y <= bottom:
            return COVER_EDGE if y > bottom - 0.8 or t > 1.04 else COVER
    return None


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    u = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - u * dx, py - ay - u * dy), u


# The quill: nib on the right page, feather towards the top right.
NIB_TIP = (24.0, 25.5)
QUILL_END = (37.0, 2.5)


def quill_layer(x, y):
    d, u = distance_to_segment(x, y, *NIB_TIP, *QUILL_END)
    # Which side of the shaft the point lies on.
    ax, ay = NIB_TIP
    bx, by = QUILL_END
    cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
    if u < 0.1:
        return NIB if d < 0.35 + 0.5 * u / 0.1 else None
    if d < 0.45:
        return SHAFT
    if u > 0.24:
        # The vane widens from its start and tapers to a rounded tip.
        s = (u - 0.24) / 0.76
        half_width = 3.6 * math.sin(math.pi * min(1.0, s * 1.15)) ** 0.6
        if d < half_width:
            # Barbs: faint diagonal stripes across the vane.
            stripe = (u * 60 + d * (1.5 if cross > 0 else -1.5)) % 4 < 1
            return VANE_LIGHT if stripe else VANE
    return None


def shadow_layer(x, y):
    # A soft shadow under the book keeps it off the ground.
    return SHADOW if abs(x - SPINE_X) < OUTER + 1.5 and 31.0 < y < 36.0 - 0.1 * abs(
        x - SPINE_X) else None


def sample(x, y):
    for layer in (quill_layer, book_layer, shadow_layer):
        colour = layer(x, y)
        if colour is not None:
            return colour
    return GROUND


def draw():
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0, 0, 0]
            for sy in range(FINE):
                for sx in range(FINE):
                    colour = sample(px + (sx + 0.5) / FINE, py + (sy + 0.5) / FINE)
                    for i in range(3):
                        total[i] += colour[i]
            row.append(tuple(round(v / (FINE * FINE)) for v in total))
        rows.append(row)
    return rows


if __name__ == "__main__":
    netpbm.write_colour(sys.argv[1], SIZE, SIZE, draw())
