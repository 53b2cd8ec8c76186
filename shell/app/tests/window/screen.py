"""One screenshot of the whole X screen ("import -window root"), read as RGB bytes, and the few
questions the window tests ask of it. Colours are "rrggbb" texts."""
import subprocess

SCREEN_W, SCREEN_H = 1280, 1024


class Screen:
    def __init__(self, png):
        subprocess.run(["import", "-window", "root", png], check=True)
        raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        if len(raw) != SCREEN_W * SCREEN_H * 3:
            raise RuntimeError(f"a screenshot of {len(raw)} bytes, not {SCREEN_W}x{SCREEN_H}")
        self.raw, self.png = raw, png

    def pixel(self, x, y):
        at = (y * SCREEN_W + x) * 3
        return tuple(self.raw[at:at + 3])

    def hex(self, x, y):
        return "%02x%02x%02x" % self.pixel(x, y)

    def count(self, rgb, left, top, width, height):
        """How many pixels of one colour a rectangle holds (the part of it on the screen)."""
        needle = bytes.fromhex(rgb)
        left, right = max(left, 0), min(left + width, SCREEN_W)
        found = 0
        for y in range(max(top, 0), min(top + height, SCREEN_H)):
            line = self.raw[(y * SCREEN_W + left) * 3:(y * SCREEN_W + right) * 3]
            if needle in line:
                found += sum(1 for i in range(0, len(line), 3) if line[i:i + 3] == needle)
        return found

    def ring(self, rgb, left, top, width, height):
        """How many pixels of one colour lie on the one-pixel ring just outside a rectangle."""
        return (self.count(rgb, left - 1, top - 1, width + 2, 1) + self.count(rgb, left - 1, top + height, width + 2, 1)
                + self.count(rgb, left - 1, top, 1, height) + self.count(rgb, left + width, top, 1, height))


def near(pixel, rgb, tolerance=3):
    """Whether a pixel is within `tolerance` of a colour in every channel."""
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, bytes.fromhex(rgb)))
