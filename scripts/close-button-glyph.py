#!/usr/bin/env python3
"""Whether a window's close button shows the drawn "X" of the caption glyph font: dark pixels along
both diagonals of the glyph and nowhere else. Without the font, Wine draws the letter "r" there,
whose stem and hook lie off the diagonals.
    close-button-glyph.py SCREENSHOT LEFT TOP WIDTH HEIGHT
LEFT TOP WIDTH HEIGHT is the window's caption band on the screen (from the window's top edge to
its client area). Exit 0: the X is there; 1: it is not (what was seen is printed); 2: no button."""
import subprocess
import sys

LIGHT, DARK = 0xD0, 0x90  # grey levels: a button face is lighter, a glyph pixel darker


def band(png, left, top, width, height):
    raw = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    if len(raw) != width * height * 3:
        sys.exit(f"close-button-glyph: the band {width}x{height}+{left}+{top} is not inside {png}")
    return [[sum(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) // 3 for x in range(width)] for y in range(height)]


def close_button(grey):
    """The close button's rectangle (left, top, right, bottom, inclusive) or None: the rightmost run
    of light columns in the caption as wide as a button (the window's border is narrower)."""
    caption = [y for y, row in enumerate(grey) if sum(v >= LIGHT for v in row) < 0.9 * len(row)]  # not frame lines
    if not caption:
        return None
    width = len(grey[0])
    face = [sum(grey[y][x] >= LIGHT for y in caption) >= 4 for x in range(width)]
    right = width - 1
    while right >= 0:
        while right >= 0 and not face[right]:
            right -= 1
        left = right
        while left > 0 and face[left - 1]:
            left -= 1
        if right - left >= 8:
            break
        right = left - 1
    if right < 0:
        return None
    lines = [y for y in caption if sum(v >= LIGHT for v in grey[y][left:right + 1]) * 2 >= right - left + 1]
    if not lines:
        return None
    return left, lines[0], right, lines[-1]


def has_drawn_x(grey, button):
    left, top, right, bottom = button
    dark = [(x, y) for y in range(top + 1, bottom) for x in range(left + 1, right) if grey[y][x] < DARK]
    if len(dark) < 6:
        return False, "no glyph"
    x0, x1 = min(x for x, _ in dark), max(x for x, _ in dark)
    y0, y1 = min(y for _, y in dark), max(y for _, y in dark)
    w, h = x1 - x0, y1 - y0
    if w < 4 or h < 4:
        return False, f"a glyph of {w + 1}x{h + 1} pixels"
    marked = set(dark)

    def near(px, py):
        return any((round(px) + dx, round(py) + dy) in marked for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    # Both diagonals of the glyph's box are covered from end to end...
    for t in (0.125, 0.25, 0.375, 0.625, 0.75, 0.875):
        if not near(x0 + t * w, y0 + t * h) or not near(x1 - t * w, y0 + t * h):
            return False, f"a gap on a diagonal of the {w + 1}x{h + 1} glyph at {t}"

    # ... and the glyph is nothing else.
    def off_diagonals(x, y):
        u, v = (x - x0) / w, (y - y0) / h
        return min(abs(u - v) * w, abs(u + v - 1) * w) > 1.5

    stray = sum(off_diagonals(x, y) for x, y in dark)
    if stray > len(dark) // 5:
        return False, f"{stray} of {len(dark)} glyph pixels off the diagonals"
    return True, f"an X of {w + 1}x{h + 1} pixels"


def main():
    png, left, top, width, height = sys.argv[1], *map(int, sys.argv[2:6])
    grey = band(png, left, top, width, height)
    button = close_button(grey)
    if button is None:
        print("close-button-glyph: no close button in the caption band")
        return 2
    drawn, seen = has_drawn_x(grey, button)
    where = f"({left + button[0]},{top + button[1]})-({left + button[2]},{top + button[3]})"
    print(f"close-button-glyph: the close button at {where} shows {seen}")
    return 0 if drawn else 1


if __name__ == "__main__":
    sys.exit(main())
