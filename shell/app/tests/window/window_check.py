#!/usr/bin/env python3
"""The player's main window tried as a user would: a package built by lumox-pack.exe from a JSON
description (package.json beside this file, with each case's settings over it), run under Wine on
the session's Xvfb screen (1280x1024), looked at with "import -window root" at the movie's "snap"
points, driven with xdotool, and its stand-in control's log read.

    window_check.py CASE --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                         --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                         --movie NAME=FILE.swf ...

The work folder keeps the last run's descriptions, logs and screenshots for a look after a
failure. Every check that fails says what was seen; the exit code is 0 only when all held.

Facts of Wine and Xvfb the steps rely on: without a window manager the keyboard follows the
pointer, so keys are sent with the pointer over the window, and modifiers go down and up one by
one (a chained "ctrl+q" lets them go before the key); windows are found by their exact title.
"""
import argparse
import copy
import getpass
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN_W, SCREEN_H = 1280, 1024


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unixpath(path):
    """A Wine path as the Unix path it stands for (drive C: is the prefix's, Z: the root)."""
    drive, rest = path[:2].upper(), path[2:].replace("\\", "/")
    if drive == "Z:":
        return rest
    return os.path.join(os.environ["WINEPREFIX"], "drive_" + drive[0].lower()) + rest


def temporary_base():
    # Wine sets TMP from the prefix's registry whatever the caller's environment says.
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser(), "Temp")


def guid_folders():
    pattern = re.compile(r"^\{[0-9A-F-]{36}\}$", re.I)
    base = temporary_base()
    return {name for name in os.listdir(base) if pattern.match(name)} if os.path.isdir(base) else set()


class Screen:
    """One screenshot of the whole X screen, as RGB bytes."""

    def __init__(self, png):
        subprocess.run(["import", "-window", "root", png], check=True)
        raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        check(len(raw) == SCREEN_W * SCREEN_H * 3, f"a screenshot of {len(raw)} bytes, not 1280x1024")
        self.raw, self.png = raw, png

    def pixel(self, x, y):
        at = (y * SCREEN_W + x) * 3
        return tuple(self.raw[at:at + 3])

    def hex(self, x, y):
        return "%02x%02x%02x" % self.pixel(x, y)

    def count(self, rgb, left, top, width, height):
        """How many pixels of one colour a rectangle holds (the parts on the screen)."""
        needle = bytes.fromhex(rgb)
        left, right = max(left, 0), min(left + width, SCREEN_W)
        found = 0
        for y in range(max(top, 0), min(top + height, SCREEN_H)):
            line = self.raw[(y * SCREEN_W + left) * 3:(y * SCREEN_W + right) * 3]
            found += sum(1 for i in range(0, len(line), 3) if line[i:i + 3] == needle) if needle in line else 0
        return found

    def ring(self, rgb, left, top, width, height):
        """How many pixels of one colour lie on the one-pixel ring just outside a rectangle."""
        return (self.count(rgb, left - 1, top - 1, width + 2, 1) + self.count(rgb, left - 1, top + height, width + 2, 1)
                + self.count(rgb, left - 1, top, 1, height) + self.count(rgb, left + width, top, 1, height))


def near(rgb, expected, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, bytes.fromhex(expected)))


class Session:
    """One packaged player: its description, its build, its run and what it left."""

    def __init__(self, args, name):
        self.args = args
        self.name = name
        self.dir = os.path.join(args.work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(os.path.join(self.dir, "files"))
        self.log = os.path.join(self.dir, "standin.log")
        self.process = None
        self.key = "LumoxWindowTest-" + args.case
        self.shots = 0

    def wine(self, *command, capture=True, env=None):
        return subprocess.run([self.args.emulator, *command], capture_output=capture, text=True,
                              stdin=subprocess.DEVNULL, env=env, timeout=60)

    def probe(self, *command):
        return self.wine(self.args.probe, *command)

    def pack(self, settings, movie="demo", masks=None, extra=None):
        with open(os.path.join(HERE, "package.json")) as f:
            description = json.load(f)
        description["identifier"] = self.key + "/Demo"
        description["settings"].update(settings)
        if movie:
            shutil.copy(self.args.movies[movie], os.path.join(self.dir, "files", "main.swf"))
        else:
            del description["mainMovie"]
        if masks:
            description["masks"] = {}
            for mask, data in masks.items():
                if data is None:
                    description["masks"][mask] = None
                    continue
                with open(os.path.join(self.dir, mask + ".msk"), "wb") as f:
                    f.write(data)
                description["masks"][mask] = mask + ".msk"
        description.update(extra or {})
        with open(os.path.join(self.dir, "app.json"), "w") as f:
            json.dump(description, f, indent=1)
        self.exe = os.path.join(self.dir, "app.exe")
        built = self.wine(self.args.pack, winpath(os.path.join(self.dir, "app.json")), "-o", winpath(self.exe),
                          "--player", winpath(self.args.player))
        check(built.returncode == 0, f"lumox-pack failed ({built.returncode}): {built.stdout}{built.stderr}")

    def start(self, environment=None):
        self.before = guid_folders()
        env = dict(os.environ, LUMOX_STANDIN_LOG=winpath(self.log), **(environment or {}))
        # Wine's background services keep the first process's output open: none of it is piped.
        self.process = subprocess.Popen([self.args.emulator, self.exe], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    def lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n").split("\t") for line in f]
        except FileNotFoundError:
            return []

    def logged(self, *fields):
        return [line for line in self.lines() if line[:len(fields)] == list(fields)]

    def wait_for(self, what, test, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            result = test()
            if result:
                return result
            check(self.process is None or self.process.poll() is None,
                  f"the player ended (exit code {self.process and self.process.returncode}) while waiting for {what}")
            time.sleep(0.1)
        raise Failure(f"no {what} within {seconds} s; the log has:\n" + self.log_text())

    def wait_logged(self, *fields, seconds=15):
        return self.wait_for("log line " + " ".join(fields), lambda: self.logged(*fields), seconds)

    def log_text(self):
        return "\n".join("\t".join(line) for line in self.lines()[-40:])

    def window(self, title="Demo"):
        shown = self.probe("info", title)
        check(shown.returncode == 0, f"no visible window named {title!r}")
        info = dict(re.findall(r"(\w+)=(\S+)", shown.stdout))
        return {k: int(v, 0) for k, v in info.items()}

    def wait_window(self, title="Demo", seconds=15):
        return self.wait_for(f"window named {title!r}",
                             lambda: subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                                                    capture_output=True).returncode == 0, seconds)

    def snap(self, name="shown"):
        """Waits for the movie's snap point, takes the screenshot, lets the movie go on."""
        self.wait_logged("Snap", name)
        time.sleep(0.3)  # the paints of the frame that holds
        self.shots += 1
        screen = Screen(os.path.join(self.dir, f"screen-{self.shots}-{name}.png"))
        open(self.log + "." + name + ".done", "w").close()
        return screen

    def temporary_folder(self):
        """The run's temporary folder, from the path of the packaged movie it extracted there;
        None when no such movie was loaded."""
        for line in self.logged("Put", "Movie"):
            match = re.match(r"(.*\\\{[0-9A-F-]{36}\})\\", line[2].replace("\\\\", "\\"), re.I)
            if match:
                return unixpath(match.group(1))
        return None

    def point_at(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(0.2)

    def keys(self, *steps):
        """xdotool key steps one by one: "down:Control_L", "up:Control_L", "key:q"."""
        for step in steps:
            how, key = step.split(":")
            subprocess.run(["xdotool", {"down": "keydown", "up": "keyup", "key": "key"}[how], key], check=True)
            time.sleep(0.1)

    def alt_f4(self, x=SCREEN_W // 2, y=SCREEN_H // 2):
        self.point_at(x, y)
        self.keys("down:Alt_L", "key:F4", "up:Alt_L")

    def close(self):
        """Closes the window without the keyboard (it may be off the screen)."""
        self.probe("close", "Demo")

    def wait_end(self, seconds=15):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the player did not end")

    def check_clean_exit(self, code=0, closed=True):
        """The process ended with `code`, the control was closed, no temporary folder is left."""
        folder = self.temporary_folder()
        ended = self.wait_end()
        check(code is None or ended == code, f"exit code {ended}, not {code}")
        if closed:
            check(self.logged("Close"), "the control was not closed:\n" + self.log_text())
        check(folder is None or not os.path.exists(folder), f"the temporary folder {folder} is still there")
        left = guid_folders() - self.before
        check(not left, f"temporary folders left behind: {sorted(left)}")

    def finish(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.wine("reg", "delete", "HKCU\\Software\\" + self.key, "/f")


def expect_client_colour(screen, window, rgb, size):
    """The client area is exactly `size`, all of it in `rgb`, and the colour stops at its edges."""
    width, height = size
    check((window["clientWidth"], window["clientHeight"]) == (width, height),
          f"client area {window['clientWidth']}x{window['clientHeight']}, not {width}x{height}")
    area = (window["clientLeft"], window["clientTop"], width, height)
    inside = screen.count(rgb, *area)
    check(inside == width * height, f"{inside} pixels of {rgb} in the client area {area}, not {width * height} ({screen.png})")
    around = screen.ring(rgb, *area)
    check(around == 0, f"{around} pixels of {rgb} just outside the client area {area} ({screen.png})")


# ---- the rows -------------------------------------------------------------------------------

def case_demo(args):
    """320x240 movie, windowSize 0, position 4, resizable border, caption "Demo": exactly
    320x240 of the movie's colour, the window centred, a caption bar above; Alt+F4 ends the
    player with exit code 0, the control closed and the temporary folder gone."""
    s = Session(args, "demo")
    try:
        s.pack({"windowSize": 0, "position": 4, "borderStyle": "0x100", "caption": "Demo"})
        s.start()
        s.wait_window()
        screen = s.snap()
        w = s.window()
        print("window", w)
        expect_client_colour(screen, w, "336699", (320, 240))
        width, height = w["right"] - w["left"], w["bottom"] - w["top"]
        check((w["left"], w["top"]) == ((SCREEN_W - width) // 2, (SCREEN_H - height) // 2),
              f"a {width}x{height} window at ({w['left']}, {w['top']}) is not centred")
        check(w["clientTop"] - w["top"] >= 15, "no room for a caption above the client area")
        bar_y = (w["top"] + w["clientTop"]) // 2
        bar = {screen.hex(x, bar_y) for x in range(w["clientLeft"] + 40, w["clientLeft"] + 280)}
        check("336699" not in bar and len(bar) >= 1, f"no caption bar above the client area: {sorted(bar)[:5]}")
        folder = s.temporary_folder()
        check(folder and os.path.isdir(folder), f"the temporary folder {folder} is not there while the player runs")
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


def case_borderless(args):
    """borderStyle 0x10001: no caption or border pixels (the window is its client area, all of
    it the movie's), and no WS_EX_APPWINDOW, which gives no taskbar button."""
    s = Session(args, "borderless")
    try:
        s.pack({"borderStyle": "0x10001"})
        s.start()
        screen = s.snap()
        w = s.window()
        print("window", w)
        expect_client_colour(screen, w, "336699", (320, 240))
        check((w["left"], w["top"], w["right"], w["bottom"]) == (w["clientLeft"], w["clientTop"], w["clientLeft"] + 320, w["clientTop"] + 240),
              f"the window {w} has more than its client area")
        check(not w["style"] & 0x00C00000, f"style {w['style']:#x} has a caption")
        check(not w["exstyle"] & 0x00040000, f"extended style {w['exstyle']:#x} has WS_EX_APPWINDOW")
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


# windowSize and position: the settings, then what the window's rectangle must satisfy.
PLACEMENTS = [
    ({"windowSize": 4, "height": 50}, "640x512 centred",
     lambda w: (w["right"] - w["left"], w["bottom"] - w["top"], w["left"], w["top"]) == (640, 512, 320, 256)),
    ({"windowSize": 1}, "the whole screen",
     lambda w: (w["left"], w["top"], w["right"], w["bottom"]) == (0, 0, SCREEN_W, SCREEN_H) and not w["zoomed"]),
    ({"windowSize": 2}, "maximized", lambda w: w["zoomed"] == 1),
    ({"position": 8}, "bottom right at the screen's corner",
     lambda w: (w["right"], w["bottom"]) == (SCREEN_W, SCREEN_H) and w["clientWidth"] == 320),
    ({"position": 10, "x": 25, "y": 50}, "top left at (320, 512)", lambda w: (w["left"], w["top"]) == (320, 512)),
    ({"position": 9, "x": 64536, "y": 10}, "left edge past the screen's right edge",
     lambda w: w["left"] >= SCREEN_W and w["top"] == 10),
]


def case_placement(args):
    """Every windowSize and position row: the window's rectangle once the movie is shown; each
    player then closes cleanly."""
    failures = []
    for number, (settings, expected, holds) in enumerate(PLACEMENTS):
        s = Session(args, f"placement-{number}")
        try:
            s.pack(settings)
            s.start()
            s.wait_logged("Snap", "shown")
            w = s.window()
            seen = f"{settings}: window ({w['left']}, {w['top']}, {w['right']}, {w['bottom']}), zoomed {w['zoomed']}"
            print(seen)
            if not holds(w):
                failures.append(f"{seen}; expected {expected}")
            open(s.log + ".shown.done", "w").close()
            s.close()
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"{settings}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


# The scale-mode settings and the control's ScaleMode each must give.
SCALE_MODES = [("0x1", 0), ("0x2", 1), ("0x100", 2), ("0x10", 3)]
# A borderless window of another size than the 320x240 movie, so that the modes differ.
OTHER_SIZE = {"borderStyle": "0x1", "windowSize": 3, "width": 500, "height": 300}


def mapped(s, mode, w, x, y, width, height):
    """Where movie pixels show on the screen for scale mode `mode`, by the player's mask
    transform: (left, top, right, bottom)."""
    answer = s.probe("map", str(mode), "320", "240", str(w["clientWidth"]), str(w["clientHeight"]),
                     str(x), str(y), str(width), str(height))
    left, top, right, bottom = map(int, answer.stdout.split())
    return left + w["clientLeft"], top + w["clientTop"], right + w["clientLeft"], bottom + w["clientTop"]


def clipped(rect, w):
    left, top, right, bottom = rect
    return (max(left, w["clientLeft"]), max(top, w["clientTop"]),
            min(right, w["clientLeft"] + w["clientWidth"]), min(bottom, w["clientTop"] + w["clientHeight"]))


def expect_rectangle_of(screen, rect, rgb, what):
    """`rect` (left, top, right, bottom) shows `rgb` one pixel in from its edges, and the ring two
    pixels outside it does not (rounding may differ by a pixel at the edges)."""
    left, top, right, bottom = rect
    inner = (left + 1, top + 1, right - left - 2, bottom - top - 2)
    inside = screen.count(rgb, *inner)
    check(inside == inner[2] * inner[3], f"{what}: {inside} of {inner[2] * inner[3]} pixels of {rect} are {rgb} ({screen.png})")
    outer = (left - 1, top - 1, right - left + 2, bottom - top + 2)
    around = screen.ring(rgb, *outer)
    check(around == 0, f"{what}: {around} pixels of {rgb} just outside {rect} ({screen.png})")


def case_scale_modes(args):
    """Each scale mode with a client area of another size than the movie: the control gets its
    ScaleMode, and the movie's top-left 40x40 square shows where that mode puts it."""
    failures = []
    for setting, mode in SCALE_MODES:
        s = Session(args, f"scale-{setting}")
        try:
            s.pack(dict(OTHER_SIZE, scaleMode=setting), movie="corner")
            s.start()
            screen = s.snap()
            w = s.window()
            put = [line[2] for line in s.logged("Put", "ScaleMode")]
            corner = clipped(mapped(s, mode, w, 0, 0, 40, 40), w)
            print(f"scaleMode {setting}: Put ScaleMode {put}, corner at {corner}")
            check(put and put[-1] == str(mode), f"Put ScaleMode {put}, not {mode}")
            expect_rectangle_of(screen, corner, "cc3300", f"the corner in scale mode {mode}")
            s.alt_f4(w["clientLeft"] + 250, w["clientTop"] + 150)
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"scaleMode {setting}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


def case_background(args):
    """miscFlags 0x1 with backgroundColour 0x00336699 (a Windows colour, 0x00BBGGRR) over a
    white movie: the control gets BackgroundColor 996633 and the client area shows it."""
    s = Session(args, "background")
    try:
        s.pack({"miscFlags": "0x1", "backgroundColour": "0x00336699"}, movie="white")
        s.start()
        screen = s.snap()
        w = s.window()
        put = ["%06x" % int(line[2]) for line in s.logged("Put", "BackgroundColor")]
        print("Put BackgroundColor", put)
        check(put == ["996633"], f"Put BackgroundColor {put}, not 996633 once")
        expect_client_colour(screen, w, "996633", (320, 240))
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


SQUARES = [(20, 20, 80, 80), (200, 120, 80, 80)]  # movie pixels: x, y, width, height


def mask_file(squares, count=None):
    """A mask file: u32 n, then n bytes of region data (a 32-byte header of type rectangles and
    the rectangles); `count` overrides the header's rectangle count."""
    rects = b"".join(struct.pack("<4i", x, y, x + w, y + h) for x, y, w, h in squares)
    header = struct.pack("<4I4i", 32, 1, len(squares) if count is None else count, len(rects), 0, 0, 400, 300)
    return struct.pack("<I", len(header + rects)) + header + rects


def case_masks(args):
    """windowShape 2 with a mask of two squares, in each scale mode: the movie shows only inside
    the squares as that mode maps them. A mask entry without data and a mask whose rectangle
    count runs past its data both give the full rectangle."""
    failures = []
    runs = [(setting, mode, mask_file(SQUARES)) for setting, mode in SCALE_MODES]
    runs += [("0x100", None, None), ("0x100", None, mask_file(SQUARES, count=3))]
    for number, (setting, mode, mask) in enumerate(runs):
        what = f"scaleMode {setting}, " + ("no mask data" if mask is None else "two squares" if mode is not None else "malformed mask")
        s = Session(args, f"mask-{number}")
        try:
            s.pack(dict(OTHER_SIZE, scaleMode=setting, windowShape=2, maskName="two"), masks={"two": mask})
            s.start()
            screen = s.snap()
            w = s.window()
            if mode is None:
                print(f"{what}: the whole client area expected")
                expect_client_colour(screen, w, "336699", (500, 300))
            else:
                squares = [clipped(mapped(s, mode, w, *square), w) for square in SQUARES]
                print(f"{what}: squares at {squares}")
                for square in squares:
                    expect_rectangle_of(screen, square, "336699", what)
                most = sum((r - l + 2) * (b - t + 2) for l, t, r, b in squares)
                shown = screen.count("336699", 0, 0, SCREEN_W, SCREEN_H)
                check(shown <= most, f"{what}: {shown} pixels of the movie's colour, more than the squares' {most}")
            s.alt_f4(w["clientLeft"] + 250, w["clientTop"] + 150)
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"{what}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


def case_transparent(args):
    """windowShape 1 over a backdrop window of a known colour: the movie's opaque shape shows
    as it is, its half-transparent shape in its premultiplied colour (Xvfb has no compositor:
    Wine cuts away the alpha-0 pixels and shows the rest unblended), the backdrop everywhere
    else; and the stopped movie is not repainted in a loop."""
    backdrop = subprocess.Popen([args.emulator, args.probe, "backdrop", "00cc00", "300", "200", "680", "624", "Backdrop"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s = Session(args, "transparent")
    try:
        s.wait_for("the backdrop", lambda: s.probe("info", "Backdrop").returncode == 0)
        s.pack({"windowShape": 1, "borderStyle": "0x1"}, movie="shapes")
        s.start()
        screen = s.snap()
        w = s.window()
        left, top = w["clientLeft"], w["clientTop"]
        print("window", w)
        expect_rectangle_of(screen, (left, top, left + 160, top + 120), "336699", "the opaque shape")
        half = [screen.pixel(x, y) for x in range(left + 170, left + 310, 10) for y in range(top + 10, top + 110, 10)]
        # cc3300 at alpha 128 over black: each channel times 128 / 255.
        wrong = [p for p in half if not near(p, "661900")]
        check(not wrong, f"the half-transparent shape shows {sorted(set(wrong))[:4]}, not 661900 ({screen.png})")
        below = (left, top + 120, 320, 120)
        seen = screen.count("00cc00", *below)
        check(seen == 320 * 120, f"{seen} of {320 * 120} pixels of the movie's empty half show the backdrop ({screen.png})")
        around = screen.ring("00cc00", left - 1, top - 1, 322, 122)
        check(around >= 2 * 322 + 2 * 122 - 4, f"the backdrop does not show around the window: {around} pixels ({screen.png})")
        # In transparent mode the frame's renderer paints through Draw (two per paint).
        drawn = lambda: len(s.logged("Paint")) + len(s.logged("Draw"))
        check(s.logged("Draw"), "the renderer never drew the control:\n" + s.log_text())
        before = drawn()
        time.sleep(2)
        repainted = drawn() - before
        print(f"{repainted} Paint and Draw lines over two idle seconds")
        check(repainted <= 5, f"{repainted} Paint and Draw lines over two idle seconds of a stopped movie")
        s.alt_f4(left + 80, top + 60)
        s.check_clean_exit()
    finally:
        s.finish()
        backdrop.kill()
        backdrop.wait()


def xdotool(*steps):
    subprocess.run(["xdotool", *map(str, steps)], check=True)


def inputs_since(s, start):
    """The Input lines logged after the first `start` lines: [(message, x, y) or (message, key)]."""
    return [tuple(line[1:]) for line in s.lines()[start:] if line[0] == "Input"]


def case_left_button(args):
    """leftButton 1: a drag moves the window by the cursor's travel, the movie sees the press
    but none of the drag's moves; 2: no click reaches the movie; 0: every one does, the double
    click too."""
    failures = []
    for setting in (1, 2, 0):
        s = Session(args, f"left-{setting}")
        try:
            s.pack({"leftButton": setting})
            s.start()
            s.wait_logged("Snap", "shown")
            open(s.log + ".shown.done", "w").close()
            w = s.window()
            x, y = w["clientLeft"] + 160, w["clientTop"] + 120
            s.point_at(x, y)
            start = len(s.lines())
            if setting == 1:
                xdotool("mousedown", 1, "sleep", 0.2, "mousemove", x + 20, y + 10, "sleep", 0.1,
                        "mousemove", x + 50, y + 30, "sleep", 0.2, "mouseup", 1)
                time.sleep(0.5)
                moved = s.window()
                travel = (moved["left"] - w["left"], moved["top"] - w["top"])
                seen = [i[0] for i in inputs_since(s, start)]
                print(f"leftButton 1: the window moved by {travel}; the movie saw {seen}")
                check(travel == (50, 30), f"the window moved by {travel}, not by the cursor's (50, 30)")
                check("LButtonDown" in seen, f"the movie did not see the press: {seen}")
                during = seen[seen.index("LButtonDown"):seen.index("LButtonUp") if "LButtonUp" in seen else len(seen)]
                check("MouseMove" not in during, f"drag moves reached the movie: {during}")
                w = moved
            else:
                xdotool("click", 1, "sleep", 0.6, "click", "--repeat", 2, "--delay", 80, 1)
                time.sleep(0.5)
                seen = [i[0] for i in inputs_since(s, start) if i[0] != "MouseMove"]
                print(f"leftButton {setting}: the movie saw {seen}")
                expected = [] if setting == 2 else ["LButtonDown", "LButtonUp", "LButtonDown", "LButtonUp", "LButtonDblClk", "LButtonUp"]
                check(seen == expected, f"the movie saw {seen}, not {expected}")
            s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"leftButton {setting}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


def wait_menu(s, shown=True):
    return s.wait_for("the popup menu " + ("to open" if shown else "to close"),
                      lambda: (s.probe("menu").returncode == 0) == shown, seconds=5)


def case_right_button(args):
    """rightButton 1: a right click opens the frame's system menu with the stand-in's items
    and never the control's own menu; Escape closes it; choosing "Rewind" (20025, the
    next-to-last item) sends it to the control. 2: the movie gets a left press and release at
    the point. 0: the click reaches the control, which shows its own menu."""
    failures = []
    for setting in (1, 2, 0):
        s = Session(args, f"right-{setting}")
        try:
            s.pack({"rightButton": setting})
            s.start()
            s.wait_logged("Snap", "shown")
            open(s.log + ".shown.done", "w").close()
            w = s.window()
            x, y = w["clientLeft"] + 100, w["clientTop"] + 80
            s.point_at(x, y)
            start = len(s.lines())
            xdotool("click", 3)
            if setting == 1:
                wait_menu(s)
                time.sleep(0.3)
                s.shots += 1
                Screen(os.path.join(s.dir, f"screen-{s.shots}-menu.png"))  # kept for a look
                menu = {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", s.probe("menu").stdout)}
                check((menu.get("left"), menu.get("top")) == (x, y), f"the menu {menu} is not at the cursor ({x}, {y})")
                s.keys("key:Escape")
                wait_menu(s, shown=False)
                xdotool("click", 3)
                wait_menu(s)
                s.keys("key:Up", "key:Up", "key:Return")
                wait_menu(s, shown=False)
                commands = s.wait_logged("Call", "Command", seconds=5)
                print(f"rightButton 1: commands {commands}")
                check([c[2] for c in commands] == ["20025"], f"commands {commands}, not 20025 once")
                check(not s.logged("OwnMenu"), "the control showed its own menu")
            else:
                time.sleep(0.5)
                seen = [i for i in inputs_since(s, start) if i[0] != "MouseMove"]
                print(f"rightButton {setting}: the movie saw {seen}")
                if setting == 2:
                    point = (str(x - w["clientLeft"]), str(y - w["clientTop"]))
                    expected = [("LButtonDown", *point), ("LButtonUp", *point)]
                    check(seen[:2] == expected, f"the movie saw {seen}, not a left press and release at {point}")
                    check(not s.logged("OwnMenu"), "the control showed its own menu")
                else:
                    check(s.logged("OwnMenu"), f"the control did not get the click: {seen}")
            s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"rightButton {setting}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


def still_running(s, seconds=0.7):
    time.sleep(seconds)
    return s.process.poll() is None


def case_exit_keys(args):
    """Esc closes only with exitKeys 0x1; with exitKeys 0x10 and the hot key Ctrl+Q, Esc does
    nothing and Ctrl+Q closes even with Shift also held (Shift is not named)."""
    failures = []
    runs = [({"exitKeys": 0}, "key:Escape", False),
            ({"exitKeys": "0x1"}, "key:Escape", True),
            ({"exitKeys": "0x10", "hotKeyCode": "0x51", "hotKeyModifiers": "0x2"}, "key:Escape", False)]
    for number, (settings, key, closes) in enumerate(runs):
        s = Session(args, f"exit-keys-{number}")
        try:
            s.pack(settings)
            s.start()
            s.wait_logged("Snap", "shown")
            open(s.log + ".shown.done", "w").close()
            w = s.window()
            s.point_at(w["clientLeft"] + 160, w["clientTop"] + 120)
            s.keys(key)
            running = still_running(s)
            print(f"{settings}: {key} {'left the player running' if running else 'closed the player'}")
            check(running != closes, f"{key} {'did not close' if closes else 'closed'} the player")
            if running and "hotKeyCode" in settings:
                s.keys("down:Control_L", "down:Shift_L", "down:q", "up:q", "up:Shift_L", "up:Control_L")
                check(not still_running(s, 1.0), "Ctrl+Shift+Q did not close the player")
            elif running:
                s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
            s.check_clean_exit()
        except Failure as failure:
            failures.append(f"{settings}: {failure}")
        finally:
            s.finish()
    check(not failures, "\n".join(failures))


def case_keep_ratio(args):
    """keepRatio: dragging the bottom border 60 pixels down keeps that height and makes the
    width follow the movie's 4:3 ratio (80 pixels wider), the top-left corner staying."""
    s = Session(args, "keep-ratio")
    try:
        s.pack({"keepRatio": 1})
        s.start()
        s.wait_logged("Snap", "shown")
        open(s.log + ".shown.done", "w").close()
        w = s.window()
        x, y = (w["left"] + w["right"]) // 2, w["bottom"] - 2
        xdotool("mousemove", x, y, "sleep", 0.2, "mousedown", 1, "sleep", 0.2, "mousemove", x, y + 30, "sleep", 0.1,
                "mousemove", x, y + 60, "sleep", 0.2, "mouseup", 1)
        time.sleep(0.5)
        after = s.window()
        print(f"before {w}\nafter {after}")
        check((after["clientWidth"], after["clientHeight"]) == (400, 300),
              f"client area {after['clientWidth']}x{after['clientHeight']}, not 400x300")
        check((after["left"], after["top"]) == (w["left"], w["top"]), "the top-left corner moved")
        s.alt_f4(after["clientLeft"] + 160, after["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


def case_end_session(args):
    """The end of the session ("wineboot --end-session", which reaches every process of the
    prefix) closes the control and removes the temporary folder before the process ends."""
    s = Session(args, "end-session")
    try:
        s.pack({})
        s.start()
        s.wait_logged("Snap", "shown")
        open(s.log + ".shown.done", "w").close()
        s.window()
        s.wine("wineboot", "--end-session")
        s.check_clean_exit(code=None)
    finally:
        s.finish()


def case_open(args):
    """Without a main movie an empty window shows; Ctrl+O, the movie's path typed in the
    "Open" dialog and Enter load it and size the window to it."""
    s = Session(args, "open")
    try:
        s.pack({}, movie=None)
        s.start()
        s.wait_window()
        time.sleep(0.5)
        w = s.window()
        check(not s.logged("Put", "Movie"), "a movie was loaded without a main movie")
        print("the empty window", w)
        check((w["clientWidth"], w["clientHeight"]) != (320, 240), "the empty window has the movie's size already")
        s.point_at(w["clientLeft"] + w["clientWidth"] // 2, w["clientTop"] + w["clientHeight"] // 2)
        s.keys("down:Control_L", "key:o", "up:Control_L")
        s.wait_window("Open", seconds=5)
        time.sleep(0.3)
        dialog = s.window("Open")
        s.point_at((dialog["left"] + dialog["right"]) // 2, (dialog["top"] + dialog["bottom"]) // 2)
        movie = os.path.join(s.dir, "typed.swf")
        shutil.copy(args.movies["demo"], movie)
        xdotool("type", "--delay", 5, winpath(movie))
        s.keys("key:Return")
        loaded = s.wait_logged("Put", "Movie", seconds=5)
        check(loaded[0][2].replace("\\\\", "\\") == winpath(movie), f"{loaded[0][2]} loaded, not the typed path")
        screen = s.snap()
        w = s.window()
        print("after opening", w)
        expect_client_colour(screen, w, "336699", (320, 240))
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


def case_projector(args):
    """A projector as the main movie (a program beginning "MZ" with the movie stored before its
    last four bytes, which give the movie's length): the movie is copied out of it, played, and
    the window sized to it."""
    s = Session(args, "projector")
    try:
        with open(args.movies["demo"], "rb") as f:
            movie = f.read()
        stub = b"MZ" + bytes(510)  # stands for the projector's program
        with open(os.path.join(s.dir, "files", "demo.exe"), "wb") as f:
            f.write(stub + movie + struct.pack("<I", len(movie)))
        s.pack({}, movie=None, extra={"mainMovie": "demo.exe"})
        s.start()
        screen = s.snap()
        w = s.window()
        played = [line[2] for line in s.logged("Put", "Movie")]
        print("window", w, "movie", played)
        check(played and played[0].lower().endswith(".swf"), f"the control got {played}, not the copied-out movie")
        expect_client_colour(screen, w, "336699", (320, 240))
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


def case_fail_create(args):
    """The control cannot be created (LUMOX_STANDIN_FAIL=create): the player's message box with
    its text; after OK the process ends and the temporary folder is gone."""
    s = Session(args, "fail-create")
    try:
        s.pack({})
        s.start({"LUMOX_STANDIN_FAIL": "create"})
        shown = s.wait_for("the message box", lambda: s.probe("box").stdout.splitlines() or None)
        print("message box", shown)
        check(shown[1:] == ["Failed to load the Adobe Flash Player!"], f"the message box says {shown}")
        check(guid_folders() - s.before, "no temporary folder while the box shows")
        caption = shown[0]
        s.wait_window(caption)
        box = s.window(caption)
        s.point_at((box["left"] + box["right"]) // 2, (box["top"] + box["bottom"]) // 2)
        s.keys("key:Return")
        s.check_clean_exit(code=None, closed=False)
        check(not s.logged("Put", "Movie"), "a movie was given to a control that failed")
    finally:
        s.finish()


def case_control_file(args):
    """A package carrying the stand-in control as its "FP" control file: the control is created
    from the extracted file, whose PrintDlgA import leads into the player, and the movie's print
    step goes through that import."""
    s = Session(args, "control-file")
    try:
        os.makedirs(os.path.join(s.dir, "files", "fp"))
        shutil.copy(args.standin, os.path.join(s.dir, "files", "fp", "control.ocx"))
        s.pack({}, movie="print", extra={"flashPlayer": {"kind": "controlFile", "path": "fp/control.ocx"}})
        s.start()
        # Without a printer the system's print dialog says so in a box first: OK closes it.
        box = s.wait_for("the print dialog's box", lambda: s.probe("box").stdout.splitlines() or None)
        print("the print dialog showed", box)
        s.wait_window(box[0])
        shown = s.window(box[0])
        s.point_at((shown["left"] + shown["right"]) // 2, (shown["top"] + shown["bottom"]) // 2)
        s.keys("key:Return")
        s.wait_logged("Snap", "shown")
        created = [line[1].replace("\\\\", "\\") for line in s.logged("Create")]
        folder = s.temporary_folder()
        print("created from", created, "; temporary folder", folder)
        check(len(created) == 1 and folder and unixpath(created[0]).startswith(folder + "/")
              and created[0].lower().endswith("\\fp\\control.ocx"), f"the control was created from {created}, not the extracted file")
        target = s.probe("import", "Demo", "control.ocx", "comdlg32.dll", "PrintDlgA").stdout.strip()
        print("the control file's PrintDlgA leads into", target)
        check(target.lower() == "app.exe", f"the control file's PrintDlgA leads into {target}, not the player")
        printed = [line for line in s.logged("Log") if line[1].startswith("PrintDlgA")]
        check(printed, "the print step did not ask the print dialog:\n" + s.log_text())
        open(s.log + ".shown.done", "w").close()
        w = s.window()
        s.alt_f4(w["clientLeft"] + 160, w["clientTop"] + 120)
        s.check_clean_exit()
    finally:
        s.finish()


CASES = {name[len("case_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("emulator", "pack", "player", "probe", "standin", "work"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--movie", action="append", default=[], help="NAME=FILE")
    args = parser.parse_args()
    args.movies = dict(m.split("=", 1) for m in args.movie)
    try:
        CASES[args.case](args)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
