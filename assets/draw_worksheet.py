#!/usr/bin/env python3
"""Draws the worksheet table, 313 x 278 grey: eleven columns D, C, R,
Q1..Q8 and twenty rows (a bold header and the nineteen rows of input
levels), grey rules inside a darker border, black digits, empty Q cells.
Text is rendered at its final size by ImageMagick without antialiasing, so
every digit is a crisp, hinted pixel glyph.

usage: draw_worksheet.py OUT.pgm"""
import os
import re
import subprocess
import sys

import netpbm

WIDTH, HEIGHT = 313, 278
HEADER = ["D", "C", "R"] + ["Q%d" % k for k in range(1, 9)]
# D, C, R of each row, as the student sets them on the panel: the sheet's
# one table, which the program and the tests read too.
ROWS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sheet",
                           "worksheet_rows.h")
LEVELS = ["".join(row) for row in re.findall(r'\{\s*([01]),\s*([01]),\s*([01]),\s*"[01]{8}"\s*\}',
                                              open(ROWS_HEADER, encoding="utf-8").read())]
assert len(LEVELS) == 19, LEVELS
PAPER, RULE, BORDER, INK = 255, 160, 64, 0
BORDER_WIDTH = 2
HEADER_HEIGHT = 16
FONTS = "/usr/share/fonts/truetype/liberation"
DIGIT_FONT = (os.path.join(FONTS, "LiberationSans-Regular.ttf"), 12)
HEADER_FONT = (os.path.join(FONTS, "LiberationSans-Bold.ttf"), 12)


def spans(start, end, sizes):
    """Cells of the given sizes from `start`, one-pixel rules between them;
    returns [(first, last)] pixel ranges.  The last cell ends at `end`."""
    cells = []
    pos = start
    for size in sizes:
        cells.append((pos, pos + size - 1))
        pos += size + 1
    assert cells[-1][1] == end, (cells[-1], end)
    return cells


def even_sizes(total, count):
    """`count` sizes that add up to `total` and differ by one at most."""
    return [(total * (i + 1)) // count - (total * i) // count for i in range(count)]


def layout():
    inner_w = WIDTH - 2 * BORDER_WIDTH - 10            # ten inner vertical rules
    inner_h = HEIGHT - 2 * BORDER_WIDTH - 19 - HEADER_HEIGHT
    columns = spans(BORDER_WIDTH, WIDTH - 1 - BORDER_WIDTH, even_sizes(inner_w, 11))
    rows = spans(BORDER_WIDTH, HEIGHT - 1 - BORDER_WIDTH,
                 [HEADER_HEIGHT] + even_sizes(inner_h, 19))
    return columns, rows


def glyph(text, font):
    """The text rendered in black on white: (ink columns, rows) cropped to
    its ink horizontally, full line height vertically (a common baseline)."""
    path, size = font
    pgm = subprocess.run(
        ["convert", "-background", "white", "-fill", "black", "+antialias",
         "-font", path, "-pointsize", str(size), "label:" + text, "-depth", "8", "pgm:-"],
        check=True, capture_output=True).stdout
    _, w, h, samples = netpbm.read(pgm)
    ink = [[samples[y * w + x] < 128 for x in range(w)] for y in range(h)]
    cols = [x for x in range(w) if any(ink[y][x] for y in range(h))]
    return [row[cols[0]:cols[-1] + 1] for row in ink]


def ink_rows(mask):
    rows = [y for y, row in enumerate(mask) if any(row)]
    return rows[0], rows[-1]


def draw():
    columns, rows = layout()
    pixels = [[BORDER] * WIDTH for _ in range(HEIGHT)]
    # Paper inside the border, then rules wherever two cells meet.
    for y in range(BORDER_WIDTH, HEIGHT - BORDER_WIDTH):
        for x in range(BORDER_WIDTH, WIDTH - BORDER_WIDTH):
            pixels[y][x] = RULE
    for top, bottom in rows:
        for left, right in columns:
            for y in range(top, bottom + 1):
                for x in range(left, right + 1):
                    pixels[y][x] = PAPER

    def put(mask, cell_x, cell_y, cap):
        # Centre the ink across the cell, and the cap height (top of the
        # letters to the baseline) down it.
        (left, right), (top, bottom) = cell_x, cell_y
        x0 = left + (right - left + 1 - len(mask[0])) // 2
        y0 = top + (bottom - top + 1 - (cap[1] - cap[0] + 1)) // 2 - cap[0]
        for y, row in enumerate(mask):
            for x, on in enumerate(row):
                if on:
                    pixels[y0 + y][x0 + x] = INK

    header_cap = ink_rows(glyph("D", HEADER_FONT))
    for name, column in zip(HEADER, columns):
        put(glyph(name, HEADER_FONT), column, rows[0], header_cap)
    digits = {d: glyph(d, DIGIT_FONT) for d in "01"}
    digit_cap = ink_rows(digits["0"])
    for levels, row in zip(LEVELS, rows[1:]):
        for level, column in zip(levels, columns):
            put(digits[level], column, row, digit_cap)
    return pixels


if __name__ == "__main__":
    netpbm.write_grey(sys.argv[1], WIDTH, HEIGHT, draw())
