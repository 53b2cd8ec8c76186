#!/usr/bin/env python3
"""The player's main window tried as a user would, one case (a row or a few rows of settings and
what is seen) a call:

    window_check.py CASE --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                         --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                         --movie NAME=FILE.swf ...

Each run packs the settings with lumox-pack.exe, starts the player under Wine on the session's
1280x1024 screen, looks at it with screenshots at the movie's "snap" points, drives it with
xdotool and reads the stand-in control's log (player_session.py). A failing check says what was
seen; the work folder keeps every run's description, log and screenshots. Exit code 0 only when
every check of the case held.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from player_session import run_cases, Failure, Session, check, guid_folders, unescape, unixpath, winpath, xdotool
from screen import SCREEN_W, SCREEN_H, near

WS_CAPTION, WS_EX_APPWINDOW = 0x00C00000, 0x00040000


def each(args, name, runs, body):
    """Runs `body(session, run)` for every run of a table, each with a player of its own, and
    reports every run that failed."""
    failures = []
    for number, run in enumerate(runs):
        with Session(args, f"{name}-{number}") as s:
            try:
                body(s, run)
            except Failure as failure:
                failures.append(f"{run}: {failure}")
    check(not failures, "\n".join(failures))


def expect_client_colour(screen, w, rgb, size):
    """The client area is exactly `size`, all of it in `rgb`, and the colour stops at its edges."""
    width, height = size
    check((w["clientWidth"], w["clientHeight"]) == (width, height),
          f"client area {w['clientWidth']}x{w['clientHeight']}, not {width}x{height}")
    area = (w["clientLeft"], w["clientTop"], width, height)
    inside = screen.count(rgb, *area)
    check(inside == width * height, f"{inside} pixels of {rgb} in the client area {area}, not {width * height} ({screen.png})")
    around = screen.ring(rgb, *area)
    check(around == 0, f"{around} pixels of {rgb} just outside the client area {area} ({screen.png})")


def expect_rectangle_of(screen, rect, rgb, what):
    """`rect` (left, top, right, bottom) shows `rgb` from one pixel inside its edges, and the
    ring two pixels outside it does not (rounding may differ by a pixel at the edges)."""
    left, top, right, bottom = rect
    inner = (left + 1, top + 1, right - left - 2, bottom - top - 2)
    inside = screen.count(rgb, *inner)
    check(inside == inner[2] * inner[3], f"{what}: {inside} of {inner[2] * inner[3]} pixels of {rect} are {rgb} ({screen.png})")
    around = screen.ring(rgb, left - 1, top - 1, right - left + 2, bottom - top + 2)
    check(around == 0, f"{what}: {around} pixels of {rgb} just outside {rect} ({screen.png})")


# ---- look: border, caption, size, position ---------------------------------------------------

def case_demo(args):
    """320x240 movie, windowSize 0, position 4, resizable border, caption "Demo": exactly
    320x240 of the movie's colour, the window centred, a caption bar above; Alt+F4 ends the
    player with exit code 0, the control closed and the temporary folder gone."""
    with Session(args, "demo") as s:
        s.pack({"windowSize": 0, "position": 4, "borderStyle": "0x100", "caption": "Demo"})
        s.start()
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
        check("336699" not in bar, f"no caption bar above the client area: {sorted(bar)[:5]}")
        folder = s.temporary_folder()
        check(folder and os.path.isdir(folder), f"the temporary folder {folder} is not there while the player runs")
        s.alt_f4(w)
        s.check_clean_exit()


def case_borderless(args):
    """borderStyle 0x10001: no caption or border pixels (the window is its client area, all of
    it the movie's), and no WS_EX_APPWINDOW, so no taskbar button."""
    with Session(args, "borderless") as s:
        s.pack({"borderStyle": "0x10001"})
        s.start()
        screen = s.snap()
        w = s.window()
        print("window", w)
        expect_client_colour(screen, w, "336699", (320, 240))
        check((w["left"], w["top"], w["right"], w["bottom"]) == (w["clientLeft"], w["clientTop"], w["clientLeft"] + 320,
                                                                 w["clientTop"] + 240), f"the window {w} has more than its client area")
        check(not w["style"] & WS_CAPTION, f"style {w['style']:#x} has a caption")
        check(not w["exstyle"] & WS_EX_APPWINDOW, f"extended style {w['exstyle']:#x} has WS_EX_APPWINDOW")
        s.alt_f4(w)
        s.check_clean_exit()


# windowSize and position: the settings, what is expected, and the test of the window's rectangle.
PLACEMENTS = [
    ({"windowSize": 4, "height": 50}, "640x512 centred",
     lambda w: (w["right"] - w["left"], w["bottom"] - w["top"], w["left"], w["top"]) == (640, 512, 320, 256)),
    ({"windowSize": 1}, "the whole screen",
     lambda w: (w["left"], w["top"], w["right"], w["bottom"]) == (0, 0, SCREEN_W, SCREEN_H) and not w["zoomed"]),
    ({"windowSize": 2}, "maximized", lambda w: w["zoomed"] == 1),
    ({"position": 8}, "bottom right at the screen's corner",
     lambda w: (w["right"], w["bottom"]) == (SCREEN_W, SCREEN_H) and w["clientWidth"] == 320),
    ({"position": 10, "x": 25, "y": 50}, "top left at (320, 512)", lambda w: (w["left"], w["top"]) == (320, 512)),
    # Wine clamps X11 positions to 32767: only "past the right edge" is checked.
    ({"position": 9, "x": 64536, "y": 10}, "left edge past the screen's right edge",
     lambda w: w["left"] >= SCREEN_W and w["top"] == 10),
]


def case_placement(args):
    """Every windowSize and position row: the window's rectangle once start-up has sized it;
    each player then closes cleanly (through WM_CLOSE: some windows are off the screen)."""
    def run(s, placement):
        settings, expected, holds = placement
        s.pack(settings)
        s.start()
        s.wait_shown()
        w = s.window()
        print(f"{settings}: window ({w['left']}, {w['top']}, {w['right']}, {w['bottom']}), zoomed {w['zoomed']}")
        check(holds(w), f"window ({w['left']}, {w['top']}, {w['right']}, {w['bottom']}), expected {expected}")
        s.probe("close", "Demo")
        s.check_clean_exit()
    each(args, "placement", PLACEMENTS, run)


# ---- scale modes, background colour, masks, transparency -------------------------------------

# The scale-mode settings and the control's ScaleMode each must give.
SCALE_MODES = [("0x1", 0), ("0x2", 1), ("0x100", 2), ("0x10", 3)]
# A borderless window of another size than the 320x240 movies, so that the modes differ.
OTHER_SIZE = {"borderStyle": "0x1", "windowSize": 3, "width": 500, "height": 300}


def mapped(s, mode, w, x, y, width, height):
    """Where movie pixels show on the screen in scale mode `mode`, by the player's own mask
    transform, cut to the client area: (left, top, right, bottom)."""
    answer = s.probe("map", mode, 320, 240, w["clientWidth"], w["clientHeight"], x, y, width, height)
    left, top, right, bottom = map(int, answer.stdout.split())
    return (max(left, 0) + w["clientLeft"], max(top, 0) + w["clientTop"],
            min(right, w["clientWidth"]) + w["clientLeft"], min(bottom, w["clientHeight"]) + w["clientTop"])


def case_scale_modes(args):
    """Each scale mode with a client area of another size than the movie: the control gets its
    ScaleMode, and the movie's top-left 40x40 square shows where that mode puts it."""
    def run(s, scale):
        setting, mode = scale
        s.pack(dict(OTHER_SIZE, scaleMode=setting), movie="corner")
        s.start()
        screen = s.snap()
        w = s.window()
        put = [line[2] for line in s.logged("Put", "ScaleMode")]
        corner = mapped(s, mode, w, 0, 0, 40, 40)
        print(f"scaleMode {setting}: Put ScaleMode {put}, the corner at {corner}")
        check(put and put[-1] == str(mode), f"Put ScaleMode {put}, not {mode}")
        expect_rectangle_of(screen, corner, "cc3300", f"the corner in scale mode {mode}")
        s.alt_f4(w)
        s.check_clean_exit()
    each(args, "scale", SCALE_MODES, run)


def case_background(args):
    """miscFlags 0x1 with backgroundColour 0x00336699 (a Windows colour, 0x00BBGGRR) over a
    white movie: the control gets BackgroundColor 996633 and the client area shows it."""
    with Session(args, "background") as s:
        s.pack({"miscFlags": "0x1", "backgroundColour": "0x00336699"}, movie="white")
        s.start()
        screen = s.snap()
        w = s.window()
        put = ["%06x" % int(line[2]) for line in s.logged("Put", "BackgroundColor")]
        print("Put BackgroundColor", put)
        check(put == ["996633"], f"Put BackgroundColor {put}, not 996633 once")
        expect_client_colour(screen, w, "996633", (320, 240))
        s.alt_f4(w)
        s.check_clean_exit()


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
    masks = {"two squares": mask_file(SQUARES), "no mask data": None, "a malformed mask": mask_file(SQUARES, count=3)}
    runs = [(setting, mode, "two squares") for setting, mode in SCALE_MODES]
    runs += [("0x100", None, "no mask data"), ("0x100", None, "a malformed mask")]

    def run(s, shape):
        setting, mode, what = shape
        s.pack(dict(OTHER_SIZE, scaleMode=setting, windowShape=2, maskName="two"), masks={"two": masks[what]})
        s.start()
        screen = s.snap()
        w = s.window()
        if mode is None:
            print(f"scaleMode {setting}, {what}: the whole client area")
            expect_client_colour(screen, w, "336699", (500, 300))
        else:
            squares = [mapped(s, mode, w, *square) for square in SQUARES]
            print(f"scaleMode {setting}, {what}: squares at {squares}")
            for square in squares:
                expect_rectangle_of(screen, square, "336699", what)
            most = sum((r - l + 2) * (b - t + 2) for l, t, r, b in squares)
            shown = screen.count("336699", 0, 0, SCREEN_W, SCREEN_H)
            check(shown <= most, f"{shown} pixels of the movie's colour, more than the squares' {most} ({screen.png})")
        s.alt_f4(w)
        s.check_clean_exit()
    each(args, "mask", runs, run)


def case_transparent(args):
    """windowShape 1 over a backdrop window of a known colour: the movie's opaque shape shows
    as it is, its half-transparent shape in its premultiplied colour (Xvfb has no compositor:
    Wine cuts away the alpha-0 pixels and shows the rest unblended), the backdrop everywhere
    else; and the stopped movie is not repainted in a loop."""
    backdrop = subprocess.Popen([args.emulator, args.probe, "backdrop", "00cc00", "300", "200", "680", "624", "Backdrop"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with Session(args, "transparent") as s:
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
            # All but the stand-in's mark of frame 1 (a two-frame movie): 8 x 4 pixels at the bottom left.
            seen = screen.count("00cc00", left, top + 120, 320, 120)
            empty = 320 * 120 - 8 * 4
            check(seen == empty, f"{seen} of {empty} pixels of the movie's empty half show the backdrop ({screen.png})")
            covered = screen.count("00cc00", left, top + 236, 8, 4)
            check(covered == 0, f"{covered} pixels of the stand-in's frame mark show the backdrop ({screen.png})")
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
            s.alt_f4(w)
            s.check_clean_exit()
    finally:
        backdrop.kill()
        backdrop.wait()


# ---- mouse and keys ------------------------------------------------------------------------

def inputs_since(s, start):
    """The Input lines logged after the first `start` lines, mouse moves left out."""
    return [tuple(line[1:]) for line in s.lines()[start:] if line[0] == "Input" and line[1] != "MouseMove"]


def case_left_button(args):
    """leftButton 1: a drag moves the window by the cursor's travel, the movie sees the press
    but none of the drag's moves; 2: no click reaches the movie; 0: every one does, the double
    click too."""
    def run(s, setting):
        s.pack({"leftButton": setting})
        s.start()
        s.wait_shown()
        w = s.window()
        s.point_into(w)
        x, y = w["clientLeft"] + w["clientWidth"] // 2, w["clientTop"] + w["clientHeight"] // 2
        start = len(s.lines())
        if setting == 1:
            xdotool("mousedown", 1, "sleep", 0.2, "mousemove", x + 20, y + 10, "sleep", 0.1,
                    "mousemove", x + 50, y + 30, "sleep", 0.2, "mouseup", 1)
            moved = s.settle(s.window, lambda m: (m["left"] - w["left"], m["top"] - w["top"]) == (50, 30))
            travel = (moved["left"] - w["left"], moved["top"] - w["top"])
            during = [line[1] for line in s.lines()[start:] if line[0] == "Input"]
            print(f"leftButton 1: the window moved by {travel}; the movie saw {during}")
            check(travel == (50, 30), f"the window moved by {travel}, not by the cursor's (50, 30)")
            check("LButtonDown" in during, f"the movie did not see the press: {during}")
            drag = during[during.index("LButtonDown"):during.index("LButtonUp") if "LButtonUp" in during else None]
            check("MouseMove" not in drag, f"drag moves reached the movie: {drag}")
            w = moved
        else:
            xdotool("click", 1, "sleep", 0.6, "click", "--repeat", 2, "--delay", 80, 1)
            expected = [] if setting == 2 else ["LButtonDown", "LButtonUp", "LButtonDown", "LButtonUp", "LButtonDblClk", "LButtonUp"]
            # Swallowed clicks are looked for over the same time as passed ones arrive in.
            seen = s.settle(lambda: [i[0] for i in inputs_since(s, start)], lambda seen: len(seen) >= 6, seconds=1.5)
            print(f"leftButton {setting}: the movie saw {seen}")
            check(seen == expected, f"the movie saw {seen}, not {expected}")
        s.alt_f4(w)
        s.check_clean_exit()
    each(args, "left", [1, 2, 0], run)


def wait_menu(s, shown=True):
    return s.wait_for("the popup menu " + ("to open" if shown else "to close"),
                      lambda: (s.probe("menu").returncode == 0) == shown, seconds=5)


def case_right_button(args):
    """rightButton 1: a right click opens the frame's system menu at the cursor with the
    stand-in's items and never the control's own menu; Escape closes it; choosing "Rewind"
    (20025, the next-to-last item) sends it to the control. 2: the movie gets a left press and
    release at the point. 0: the click reaches the control, which shows its own menu."""
    def run(s, setting):
        s.pack({"rightButton": setting})
        s.start()
        s.wait_shown()
        w = s.window()
        s.point_into(w, 100, 80)
        start = len(s.lines())
        xdotool("click", 3)
        if setting == 1:
            wait_menu(s)
            time.sleep(0.3)
            s.screenshot("menu")  # kept for a look: the items are drawn, not readable from here
            menu = {k: int(v) for k, v in re.findall(r"(left|top)=(-?\d+)", s.probe("menu").stdout)}
            cursor = (w["clientLeft"] + 100, w["clientTop"] + 80)
            check((menu.get("left"), menu.get("top")) == cursor, f"the menu {menu} is not at the cursor {cursor}")
            s.keys("key:Escape")
            wait_menu(s, shown=False)
            xdotool("click", 3)
            wait_menu(s)
            s.keys("key:Up", "key:Up", "key:Return")
            wait_menu(s, shown=False)
            commands = [line[2] for line in s.wait_logged("Call", "Command", seconds=5)]
            print(f"rightButton 1: commands {commands}")
            check(commands == ["20025"], f"commands {commands}, not 20025 once")
            check(not s.logged("OwnMenu"), "the control showed its own menu")
        else:
            seen = s.settle(lambda: inputs_since(s, start), lambda seen: len(seen) >= 2)
            print(f"rightButton {setting}: the movie saw {seen}")
            if setting == 2:
                expected = [("LButtonDown", "100", "80"), ("LButtonUp", "100", "80")]
                check(seen[:2] == expected, f"the movie saw {seen}, not a left press and release at (100, 80)")
                check(not s.logged("OwnMenu"), "the control showed its own menu")
            else:
                check(s.logged("OwnMenu"), f"the control did not get the click: {seen}")
        s.alt_f4(w)
        s.check_clean_exit()
    each(args, "right", [1, 2, 0], run)


def case_exit_keys(args):
    """Esc closes only with exitKeys 0x1; with exitKeys 0x10 and the hot key Ctrl+Q, Esc does
    nothing and Ctrl+Q closes even with Shift also held (Shift is not named)."""
    runs = [({"exitKeys": 0}, False),
            ({"exitKeys": "0x1"}, True),
            ({"exitKeys": "0x10", "hotKeyCode": "0x51", "hotKeyModifiers": "0x2"}, False)]

    def run(s, keys):
        settings, escape_closes = keys
        s.pack(settings)
        s.start()
        s.wait_shown()
        w = s.window()
        s.point_into(w)
        s.keys("key:Escape")
        # A close is waited for; that none comes is seen over a shorter time.
        closed = s.ends_within(5 if escape_closes else 0.7)
        print(f"{settings}: Esc {'closed the player' if closed else 'left the player running'}")
        check(closed == escape_closes, f"Esc {'did not close' if escape_closes else 'closed'} the player")
        if not closed and "hotKeyCode" in settings:
            s.keys("down:Control_L", "down:Shift_L", "down:q", "up:q", "up:Shift_L", "up:Control_L")
            check(s.ends_within(5), "Ctrl+Shift+Q did not close the player")
        elif not closed:
            s.alt_f4(w)
        s.check_clean_exit()
    each(args, "exit-keys", runs, run)


def case_keep_ratio(args):
    """keepRatio: dragging the bottom border 60 pixels down keeps that height and makes the
    width follow the movie's 4:3 ratio (80 pixels wider), the top-left corner staying."""
    with Session(args, "keep-ratio") as s:
        s.pack({"keepRatio": 1})
        s.start()
        s.wait_shown()
        w = s.window()
        x, y = (w["left"] + w["right"]) // 2, w["bottom"] - 2
        xdotool("mousemove", x, y, "sleep", 0.2, "mousedown", 1, "sleep", 0.2, "mousemove", x, y + 30, "sleep", 0.1,
                "mousemove", x, y + 60, "sleep", 0.2, "mouseup", 1)
        after = s.settle(s.window, lambda a: (a["clientWidth"], a["clientHeight"]) == (400, 300))
        print(f"before {w}\nafter {after}")
        check((after["clientWidth"], after["clientHeight"]) == (400, 300),
              f"client area {after['clientWidth']}x{after['clientHeight']}, not 400x300")
        check((after["left"], after["top"]) == (w["left"], w["top"]), "the top-left corner moved")
        s.alt_f4(after)
        s.check_clean_exit()


# ---- ends and other starts -----------------------------------------------------------------

def case_end_session(args):
    """The end of the session ("wineboot --end-session", which reaches every process of the
    prefix) closes the control and removes the temporary folder before the process ends."""
    with Session(args, "end-session") as s:
        s.pack({})
        s.start()
        s.wait_shown()
        s.window()
        s.wine("wineboot", "--end-session")
        s.check_clean_exit(code=None)


def case_open(args):
    """Without a main movie an empty window shows; Ctrl+O, the movie's path typed in the
    "Open" dialog and Enter load it and size the window to it."""
    with Session(args, "open") as s:
        s.pack({}, movie=None)
        s.start()
        s.wait_window()
        time.sleep(0.5)
        w = s.window()
        print("the empty window", w)
        check(not s.logged("Put", "Movie"), "a movie was loaded without a main movie")
        check((w["clientWidth"], w["clientHeight"]) != (320, 240), "the empty window has the movie's size already")
        s.point_into(w)
        s.keys("down:Control_L", "key:o", "up:Control_L")
        s.wait_window("Open", seconds=5)
        time.sleep(0.3)
        dialog = s.window("Open")
        s.point_at((dialog["left"] + dialog["right"]) // 2, (dialog["top"] + dialog["bottom"]) // 2)
        movie = os.path.join(s.dir, "typed.swf")
        shutil.copy(args.movies["demo"], movie)
        xdotool("type", "--delay", 5, winpath(movie))
        s.keys("key:Return")
        loaded = [unescape(line[2]) for line in s.wait_logged("Put", "Movie", seconds=5)]
        check(loaded == [winpath(movie)], f"{loaded} loaded, not the typed path")
        screen = s.snap()
        w = s.window()
        print("after opening", w)
        expect_client_colour(screen, w, "336699", (320, 240))
        s.alt_f4(w)
        s.check_clean_exit()


def case_projector(args):
    """A projector as the main movie (a program beginning "MZ" with the movie stored before its
    last four bytes, which give the movie's length): the movie is copied out of it, played, and
    the window sized to it."""
    with Session(args, "projector") as s:
        with open(args.movies["demo"], "rb") as f:
            movie = f.read()
        with open(os.path.join(s.dir, "files", "demo.exe"), "wb") as f:
            f.write(b"MZ" + bytes(510) + movie + struct.pack("<I", len(movie)))  # "MZ...": the program
        s.pack({}, movie=None, extra={"mainMovie": "demo.exe"})
        s.start()
        screen = s.snap()
        w = s.window()
        played = [unescape(line[2]) for line in s.logged("Put", "Movie")]
        print("window", w, "movie", played)
        check(played and played[0].lower().endswith(".swf"), f"the control got {played}, not the copied-out movie")
        expect_client_colour(screen, w, "336699", (320, 240))
        s.alt_f4(w)
        s.check_clean_exit()


def case_fail_create(args):
    """The control cannot be created (LUMOX_STANDIN_FAIL=create): the player's message box with
    its text; after OK the process ends and the temporary folder is gone."""
    with Session(args, "fail-create") as s:
        s.pack({})
        s.start({"LUMOX_STANDIN_FAIL": "create"})
        box = s.wait_box()
        print("message box", box)
        check(box[1:] == ["Failed to load the Adobe Flash Player!"], f"the message box says {box}")
        check(guid_folders() - s.before, "no temporary folder while the box shows")
        s.keys("key:Return")
        s.check_clean_exit(code=None, closed=False)
        check(not s.logged("Put", "Movie"), "a movie was given to a control that failed")


def case_control_file(args):
    """A package carrying the stand-in control as its "FP" control file: the control is created
    from the extracted file, whose PrintDlgA import leads into the player, and the movie's print
    step goes through that import."""
    with Session(args, "control-file") as s:
        os.makedirs(os.path.join(s.dir, "files", "fp"))
        shutil.copy(args.standin, os.path.join(s.dir, "files", "fp", "control.ocx"))
        s.pack({}, movie="print", extra={"flashPlayer": {"kind": "controlFile", "path": "fp/control.ocx"}})
        s.start()
        # Without a printer the system's print dialog says so in a box first: OK closes it.
        print("the print dialog showed", s.wait_box())
        s.keys("key:Return")
        s.wait_logged("Snap", "shown")
        created = [unescape(line[1]) for line in s.logged("Create")]
        folder = s.temporary_folder()
        print("created from", created, "; temporary folder", folder)
        check(len(created) == 1 and folder and unixpath(created[0]).startswith(folder + "/")
              and created[0].lower().endswith("\\fp\\control.ocx"), f"the control was created from {created}, not the extracted file")
        target = s.probe("import", "Demo", "control.ocx", "comdlg32.dll", "PrintDlgA").stdout.strip()
        print("the control file's PrintDlgA leads into", target)
        check(target.lower() == "app.exe", f"the control file's PrintDlgA leads into {target}, not the player")
        printed = [line for line in s.logged("Log") if line[1].startswith("PrintDlgA")]
        check(printed, "the print step did not ask the print dialog:\n" + s.log_text())
        s.release()
        w = s.window()
        s.alt_f4(w)
        s.check_clean_exit()


CASES = {name[len("case_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("case_")}


def main():
    return run_cases(CASES)


if __name__ == "__main__":
    sys.exit(main())
