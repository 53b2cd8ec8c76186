#!/usr/bin/env python3
"""The shell's script objects tried as a user would: a packaged player under Wine whose modules
use Application, the settings objects, Window and the application functions, one player run per
group of checks:

    objects_check.py GROUP --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                           --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                           --movie demo=FILE.swf

The scripts report through `trace` (LUMOX_TRACE); the test calls their functions at the moment
it chooses with window-probe's WM_COPYDATA call, and looks at the window with window-probe and
screenshots (the window harness of shell/app/tests/window). Exit code 0 only when every check of
the group held.
"""
import ctypes
import os
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "tests", "window"))
from player_session import run_cases, Session, check, unescape, xdotool  # noqa: E402
from screen import SCREEN_W, SCREEN_H  # noqa: E402
from window_check import mask_file  # noqa: E402

WS_CAPTION, WS_EX_TOPMOST = 0x00C00000, 0x00000008
MOVIE = "336699"

SETTINGS_MODULE = r"""
// Writes made before start-up shows the window: start-up applies them.
Application.SizeAndPos.setCustomSizeAndPos(60, 70, 300, 200);
Application.Behaviour.bAlwaysOnTop = true;
trace("initialized, visible " + getMainWnd().visible);

function borderless() { Application.Appearance.borderStyle = $BSNONE; return getMainWnd().visible; }
function place() { Application.SizeAndPos.setCustomSizeAndPos(100, 50, 320, 240); return getMainWnd().left; }
function shape() { Application.Appearance.windowShape = "star"; return Application.Appearance.windowShape; }
function corner() { Application.SizeAndPos.pos = $ASBOTTOMRIGHT; return Application.SizeAndPos.pos; }
function rename(text) { Application.Appearance.caption = text; return getMainWnd().caption; }
function remember() { writeProfile("Section", "Entry", "remembered"); return readProfile("Section", "Entry"); }
function missing() { return getAdditionalFile("missing.txt") === null; }
function hotKey() {
    Application.Interaction.hotKey = "ctrl+alt+q";
    Application.Interaction.exitKeys = $EKHOTKEY;
    return Application.Interaction.hotKey;
}
"""

EVENTS_MODULE = r"""
var w = getMainWnd();
var allow = false;
w.onEnter = function() { trace("enter"); };
w.onLeave = function() { trace("leave"); };
w.onHover = function() { trace("hover"); };
w.onQueryClose = function() { trace("query " + allow); return allow; };
w.onClose = function() { trace("close"); };
function allowClose() { allow = true; return "allowed"; }

var ticks = 0;
var timer = 0;
function tick() { ticks++; trace("tick " + ticks); if (ticks == 5) Application.clearInterval(timer); }
function startTicks() { timer = Application.setInterval(tick, 50); return timer > 0; }
"""


SLIDES_MODULE = r"""
var w = getMainWnd();
var moves = "";
function flyIn() { w.fly(0, 0, true, 0); return w.left + "," + w.top; }
function clamped() { w.fly(7, 9, true, 0); var a = w.left + "," + w.top; w.fly(3, 2, true, 0); return a + " " + w.left + "," + w.top; }
function slide() {
    moves = "";
    w.onMove = function(x, y) { if (moves.length < 400) moves += x + "," + y + " "; };
    w.fly2(0, 0, 200, 100, 0);
    w.onMove = null;
    return moves;
}
function fade() { return w.animate(200, $AW_HIDE | $AW_BLEND) + " " + w.visible; }
function closeNow() { w.close(); return "closing"; }
"""


def group_slides(args):
    """fly ends at the work area's corner (the whole screen under Xvfb), fly(7, 9) ends where
    fly(3, 2) does, fly2 passes through the slide's points (traced by onMove), and animate hides
    the window."""
    with Session(args, "objects-slides") as s:
        s.pack({"borderStyle": "0x100", "caption": "Demo"}, modules={"Initialize": SLIDES_MODULE})
        s.start()
        s.wait_shown()
        w = s.window()
        width, height = w["right"] - w["left"], w["bottom"] - w["top"]
        check(s.call("flyIn") == f"{SCREEN_W - width},{SCREEN_H - height}", "fly(0, 0, true, 0) did not end at the bottom right")
        w = s.window()
        check((w["right"], w["bottom"]) == (SCREEN_W, SCREEN_H), f"after fly: {w}")
        ends = s.call("clamped").split(" ")
        check(len(ends) == 2 and ends[0] == ends[1] == f"0,{SCREEN_H - height}", f"fly(7, 9) and fly(3, 2) ended at {ends}")
        points = s.call("slide").split()
        # The client's position moves as the window does: the first steps of y = 100 * k / 200.
        lefts = [tuple(map(int, p.split(","))) for p in points]
        offset = (lefts[0][0] - 0, lefts[0][1] - 0)
        steps = [(x - offset[0], y - offset[1]) for x, y in lefts]
        check(steps[:5] == [(0, 0), (1, 0), (2, 1), (3, 1), (4, 2)], f"fly2's first positions {steps[:5]}")
        check(s.call("fade") == "true false", "animate did not hide the window")
        check(s.settle(lambda: s.probe("info", "Demo").returncode, lambda rc: rc == 1) == 1, "the window is still visible")
        # Window.close from inside a script call: the close waits for the call, then ends the player.
        check(s.call("closeNow") == "closing", "closeNow was not called")
        s.check_clean_exit()


SIZING_MODULE = r"""
var cap = 100000;
getMainWnd().onSizing = function(edge, r) { if (r.bottom > cap) r.bottom = cap; };
// Another program's call gives texts.
function setCap(bottom) { cap = parseInt(bottom); return cap; }
"""


def group_sizing(args):
    """An onSizing handler that caps the rectangle's bottom limits a drag of the bottom border
    (Wine's own move-size loop sends WM_SIZING with Managed=N): the final bottom is the cap."""
    with Session(args, "objects-sizing") as s:
        s.pack({"borderStyle": "0x100", "caption": "Demo"}, modules={"Initialize": SIZING_MODULE})
        s.start()
        s.wait_shown()
        w = s.window()
        cap = w["bottom"] + 20
        check(s.call("setCap", cap) == str(cap), "setCap was not called")
        x, y = (w["left"] + w["right"]) // 2, w["bottom"] - 2
        xdotool("mousemove", x, y, "sleep", 0.2, "mousedown", 1, "sleep", 0.2, "mousemove", x, y + 30, "sleep", 0.1,
                "mousemove", x, y + 60, "sleep", 0.2, "mouseup", 1)
        after = s.settle(s.window, lambda a: a["bottom"] != w["bottom"])
        print(f"before {w}\nafter {after}")
        check(after["bottom"] == cap, f"the bottom is {after['bottom']} after a 60-pixel drag, not the cap {cap}")
        check(after["top"] == w["top"], "the top moved")
        s.alt_f4(after)
        s.check_clean_exit()


STARTUP_MODULE = r"""
Application.onGetMovie = function(request) { request.value = getAdditionalFile("other.swf"); trace("asked"); return true; };
Application.onMovieLoaded = function(path) { trace("loaded " + path); };
Application.setBasePath("attachments");
trace("base " + Application.getBasePath());
"""


def group_startup(args):
    """onGetMovie chooses the movie start-up loads, onMovieLoaded hears of it, and the base URL
    of the attachments folder exists."""
    with Session(args, "objects-startup") as s:
        s.pack({"caption": "Demo"}, modules={"Initialize": STARTUP_MODULE}, files={"other.swf": "demo"})
        s.start()
        s.wait_shown()
        movies = [unescape(line[2]) for line in s.logged("Put", "Movie")]
        check(movies and movies[-1].endswith("\\_extra\\other.swf"), f"the control played {movies}, not other.swf")
        trace = s.wait_traced("asked")
        loaded = [line for line in trace if line.startswith("loaded ")]
        check(loaded == ["loaded " + movies[-1]], f"onMovieLoaded heard {loaded}, not {movies[-1]}")
        bases = [unescape(line[2]) for line in s.logged("Put", "Base")]
        check(bases and bases[-1].startswith("file:///") and bases[-1].endswith("/_extra/"), f"Put Base {bases}")
        check(("base " + bases[-1]) in trace, f"getBasePath does not read the base back: {trace}")
        folder = s.temporary_folder()
        check(folder and os.path.isdir(os.path.join(folder, "_extra")), f"no _extra folder in {folder}")
        s.alt_f4(s.window())
        s.check_clean_exit()


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort), ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)), ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def cursor_image():
    """The X server's current cursor: (width, height, [ARGB pixels])."""
    x11 = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "no X display")
    try:
        image = xfixes.XFixesGetCursorImage(display)
        check(image, "no cursor image")
        shown = image.contents
        width, height = shown.width, shown.height
        pixels = [shown.pixels[i] & 0xFFFFFFFF for i in range(width * height)]
        x11.XFree(image)  # nothing of it is read afterwards
        return width, height, pixels
    finally:
        x11.XCloseDisplay(display)


def half_and_half_cursor():
    """A 32x32 monochrome cursor file: the left half black, the right half white, all opaque."""
    size = 32
    xor_rows = b"".join(bytes([0x00, 0x00, 0xFF, 0xFF]) for _ in range(size))
    and_rows = bytes(4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor_rows) + len(and_rows), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor_rows + and_rows
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 0, 0, len(image), 22)
    return directory + image


CURSOR_MODULE = r"""
function setCursor(text) { Application.cursor = text; return "set"; }
function clearCursor() { Application.cursor = null; return "cleared"; }
"""


def group_cursor(args):
    """Application.cursor: a 32x32 cursor file (found among the additional files) is the X
    server's cursor over the movie; "hide" makes it fully transparent; null gives the control's
    own arrow back."""
    with Session(args, "objects-cursor") as s:
        with open(os.path.join(s.dir, "files", "pointer.cur"), "wb") as f:
            f.write(half_and_half_cursor())
        s.pack({"caption": "Demo"}, modules={"Initialize": CURSOR_MODULE})
        s.start()
        s.wait_shown()
        w = s.window()
        s.point_into(w)
        _, _, arrow = cursor_image()

        def at(image, x, y):
            width, height, pixels = image
            return pixels[y * width + x] if x < width and y < height else None

        check(s.call("setCursor", "pointer.cur") == "set", "setCursor was not called")
        # Shown at once, without a move of the pointer.
        image = s.settle(cursor_image, lambda i: i[0] == 32 and at(i, 5, 5) == 0xFF000000)
        print("cursor", image[0], "x", image[1], at(image, 5, 5), at(image, 25, 5))
        check(image[:2] == (32, 32), f"the cursor is {image[0]}x{image[1]}, not the 32x32 file")
        check(at(image, 5, 5) == 0xFF000000 and at(image, 25, 5) == 0xFFFFFFFF,
              f"the cursor's pixels are not the file's: {at(image, 5, 5)} {at(image, 25, 5)}")

        check(s.call("setCursor", "hide") == "set", "setCursor('hide') was not called")
        image = s.settle(cursor_image, lambda i: all(p >> 24 == 0 for p in i[2]))
        check(all(p >> 24 == 0 for p in image[2]), "the hidden cursor is not fully transparent")

        check(s.call("clearCursor") == "cleared", "clearCursor was not called")
        image = s.settle(cursor_image, lambda i: i[2] == arrow)
        check(image[2] == arrow, "null did not give the control's own cursor back")
        s.alt_f4(w)
        s.check_clean_exit()


def group_settings(args):
    """Settings writes change the window at once (and the ones from Initialize wait for start-up);
    the profile, a missing additional file, and the hot key that ends the player."""
    with Session(args, "objects-settings") as s:
        s.pack({"windowSize": 0, "position": 4, "borderStyle": "0x100", "caption": "Demo"},
               modules={"Initialize": SETTINGS_MODULE}, masks={"star": mask_file([(0, 0, 100, 100)])})
        s.start()
        s.wait_shown()
        trace = s.wait_traced("initialized, visible false")
        w = s.window()
        print("after start-up", w)
        check((w["left"], w["top"], w["right"], w["bottom"]) == (60, 70, 360, 270),
              f"start-up did not apply the writes of Initialize: {w}")
        check(w["exstyle"] & WS_EX_TOPMOST, "bAlwaysOnTop from Initialize did not make the window topmost")

        check(s.call("borderless") == "true", "the window is not visible after borderStyle = $BSNONE")
        w = s.settle(s.window, lambda w: not w["style"] & WS_CAPTION)
        check(not w["style"] & WS_CAPTION, f"still a caption after borderStyle = $BSNONE: {w}")
        check(s.call("place") == "100", "getMainWnd().left is not the new place")
        w = s.window()
        check((w["left"], w["top"], w["right"], w["bottom"]) == (100, 50, 420, 290), f"setCustomSizeAndPos: {w}")
        time.sleep(0.3)
        screen = s.screenshot("placed")
        check(screen.hex(101, 51) == MOVIE, f"the movie does not reach the borderless window's top ({screen.hex(101, 51)}, {screen.png})")
        check(screen.hex(110, 60) == MOVIE, f"(110, 60) is {screen.hex(110, 60)}, not the movie ({screen.png})")
        check(screen.hex(430, 300) != MOVIE, f"(430, 300) shows the movie ({screen.png})")

        # The packaged mask "star" (a 100x100 square of the movie) shapes the window.
        check(s.call("shape") == "star", "windowShape does not read back the mask's name")
        time.sleep(0.3)
        screen = s.screenshot("shaped")
        check(screen.hex(110, 60) == MOVIE, f"(110, 60) inside the mask is {screen.hex(110, 60)} ({screen.png})")
        check(screen.hex(300, 200) != MOVIE, f"(300, 200) outside the mask shows the movie ({screen.png})")

        check(s.call("corner") == "8", "pos does not read back $ASBOTTOMRIGHT")
        w = s.window()
        check((w["right"], w["bottom"]) == (SCREEN_W, SCREEN_H), f"pos = $ASBOTTOMRIGHT: {w}")

        check(s.call("remember") == "remembered", "readProfile does not give back what writeProfile wrote")
        query = s.wine("reg", "query", f"HKCU\\Software\\{s.key}\\Demo\\Section", "/v", "Entry")
        check("remembered" in query.stdout, f"the profile value is not in the application's key: {query.stdout}{query.stderr}")
        check(s.call("missing") == "true", "getAdditionalFile of a missing file is not null")

        check(s.call("rename", "Renamed") == "Renamed", "Appearance.caption does not change the window text")
        s.wait_window("Renamed")
        check(s.call("hotKey", title="Renamed") == "CTRL+ALT+Q", "the hot key does not read back as CTRL+ALT+Q")
        w = s.window("Renamed")
        s.point_into(w)
        s.keys("down:Control_L", "down:Alt_L", "down:q", "up:q", "up:Alt_L", "up:Control_L")
        check(s.ends_within(5), "Ctrl+Alt+Q did not end the player")
        s.check_clean_exit()


TRAY_MODULE = r"""
var tray = Application.SysTray;
var moved = false;
function own() {
    var gone = tray.remove();
    tray.icon = getAdditionalFile("t.ico");
    tray.tip = "Own tip";
    return gone + " " + tray.add() + " " + tray.add();
}
function handlers() {
    tray.useDefaultHandler = false;
    tray.onLClicked = function() { trace("lclicked " + (this === tray)); };
    tray.onRClicked = function() { trace("rclicked"); };
    tray.onMouseMove = function() { if (!moved) { moved = true; trace("moved " + (this === tray)); } };
    return tray.useDefaultHandler;
}
function builtIn() { tray.useDefaultHandler = true; return tray.useDefaultHandler; }
function applicationIcon(on) { Application.Behaviour.bShowInSystemTray = on == "true"; return Application.Behaviour.bShowInSystemTray; }
"""

TRAY_ICON_START, TRAY_ICON_APP, TRAY_ICON_OWN = "e09020", "336699", "20c040"


def single_colour_icon(rgb):
    """A 16 x 16 icon of one colour (32 bits, no transparency)."""
    r, g, b = bytes.fromhex(rgb)
    pixels = bytes([b, g, r, 255]) * 256
    mask = bytes(4 * 16)
    image = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 22) + image


def tray_area():
    """Wine's own notification area when it is shown: (left, top, width, height), else None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Wine System Tray"],
                           capture_output=True, text=True)
    for window in found.stdout.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True)
        g = dict(line.split("=") for line in geometry.stdout.split())
        if int(g["WIDTH"]) > 1 and int(g["HEIGHT"]) > 1:
            return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
    return None


def tray_shows(s, rgb, name):
    """Whether the notification area shows pixels of the colour (the round test icons have 156)."""
    area = tray_area()
    if area is None:
        return False
    return s.screenshot(name).count(rgb, *area) >= 120


def icon_centre(screen, rgb, area):
    """The centre of the pixels of one colour in an area of the screen."""
    left, top, width, height = area
    needle = bytes.fromhex(rgb)
    points = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
              if 0 <= x < SCREEN_W and 0 <= y < SCREEN_H and bytes(screen.pixel(x, y)) == needle]
    check(points, f"no {rgb} pixels in the notification area")
    return sum(x for x, _ in points) // len(points), sum(y for _, y in points) // len(points)


def group_tray(args):
    """The notification icon: the tray icon from start-up (behaviour 0x1000), a script's own icon
    from an additional file added once and removed, clicks on it reaching the handlers only
    without the built-in handling, Behaviour.bShowInSystemTray, and nothing left after Alt+F4."""
    with Session(args, "objects-tray") as s:
        with open(os.path.join(s.dir, "files", "t.ico"), "wb") as f:
            f.write(single_colour_icon(TRAY_ICON_OWN))
        s.pack({"windowSize": 0, "position": 4, "borderStyle": "0x100", "caption": "Demo", "behaviour": 0x1001},
               modules={"Initialize": TRAY_MODULE})
        s.start()
        s.wait_shown()
        s.wait_for("the start-up icon", lambda: tray_shows(s, TRAY_ICON_START, "start-up"), seconds=10)

        check(s.call("own") == "false true false", "remove, add and a second add did not give false true false")
        s.wait_for("the script's icon", lambda: tray_shows(s, TRAY_ICON_OWN, "own"), seconds=10)
        check(not tray_shows(s, TRAY_ICON_START, "own-only"), "the start-up icon is still shown")

        check(s.call("handlers") == "false", "useDefaultHandler did not turn false")
        s.point_at(*icon_centre(s.screenshot("own-icon"), TRAY_ICON_OWN, tray_area()))
        xdotool("click", "1")
        s.wait_traced("lclicked true", seconds=5)
        xdotool("click", "3")
        s.wait_traced("rclicked", seconds=5)
        check("moved true" in s.trace(), "no onMouseMove over the icon")
        check(s.call("builtIn") == "true", "useDefaultHandler did not turn true")
        before = len(s.trace())
        xdotool("click", "1")
        time.sleep(1)
        check(len(s.trace()) == before, f"a handler ran with the built-in handling: {s.trace()[before:]}")

        check(s.call("applicationIcon", "false") == "false", "bShowInSystemTray did not turn false")
        s.wait_for("no icon", lambda: not tray_shows(s, TRAY_ICON_OWN, "removed"), seconds=10)
        check(s.call("applicationIcon", "true") == "true", "bShowInSystemTray did not turn true")
        s.wait_for("the application icon", lambda: tray_shows(s, TRAY_ICON_APP, "application"), seconds=10)

        w = s.window()
        s.alt_f4(w)
        s.check_clean_exit()
        check(not tray_shows(s, TRAY_ICON_APP, "closed"), "the icon stayed after the player closed")


def group_events(args):
    """Mouse tracking on the main window (enter, a hover every half second, leaving onto the bare
    desktop), a timer that clears itself after five ticks, and a close the script refuses and
    then allows."""
    with Session(args, "objects-events") as s:
        s.pack({"windowSize": 0, "position": 4, "borderStyle": "0x100", "caption": "Demo"},
               modules={"Initialize": EVENTS_MODULE})
        s.point_at(20, SCREEN_H - 20)
        s.start()
        s.wait_shown()
        w = s.window()

        check(s.call("startTicks") == "true", "setInterval gave no timer")
        s.wait_traced("tick 5")
        time.sleep(0.5)
        ticks = [line for line in s.trace() if line.startswith("tick")]
        check(ticks == [f"tick {n}" for n in range(1, 6)], f"the timer ticked {ticks}")

        s.point_into(w)
        s.wait_traced("enter", seconds=5)
        # Counted from a snapshot: the wait for "enter" may itself take a while under load.
        before, since = s.trace().count("hover"), time.time()
        time.sleep(2.6)
        hovers, elapsed = s.trace().count("hover") - before, time.time() - since
        print(f"{hovers} hover lines in {elapsed:.1f} s")
        check(elapsed / 0.5 - 2 <= hovers <= elapsed / 0.5 + 1, f"{hovers} hover lines in {elapsed:.1f} s, not one every half second")
        s.point_at(20, SCREEN_H - 20)
        s.wait_traced("leave", seconds=3)

        s.alt_f4(w)
        s.wait_traced("query false", seconds=5)
        check(not s.ends_within(0.7), "the player closed although onQueryClose returned false")
        check(s.call("allowClose") == "allowed", "allowClose was not called")
        s.alt_f4(w)
        s.wait_traced("close", seconds=5)
        s.check_clean_exit()


GROUPS = {name[len("group_"):]: f for name, f in globals().items() if name.startswith("group_")}


def main():
    return run_cases(GROUPS)


if __name__ == "__main__":
    sys.exit(main())
