#!/usr/bin/env python3
"""Images in a packaged player, as a user meets them, one case a call:

    image_check.py image-CASE --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                        --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                        --movie NAME=FILE.swf ...

Each run packs a start-up module with the window harness (player_session.py); the test calls
its functions through window-probe once the window is shown. What the script saves is read
with ImageMagick; the screen with `import -window root`. Exit code 0 only when every check held.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from player_session import Session, check, run_cases, winpath
from screen import SCREEN_W, SCREEN_H

# Saves what each capture gives under FOLDER; the names of those that gave null.
CAPTURES = """
// " NAME" when the picture is null, "" when it was saved as FOLDER NAME.bmp.
function keep(picture, folder, name) {
    if (picture == null) return " " + name;
    picture.save(folder + name + ".bmp");
    return "";
}
function leaked() { trace("a captured movie's command reached a script"); }
function captures(folder, movie, commanding) {
    var missed = "missed";
    missed += keep(Image.captureScreen(0, 0, 0, 0), folder, "screen");
    missed += keep(Image.captureScreen(910, 710, 1010, 760), folder, "backdrop");
    missed += keep(Image.captureScreen(1270, 0, 1290, 10), folder, "edge");
    missed += keep(Image.captureMovie(0, 0, 0, 0), folder, "movie");
    missed += keep(Image.captureFrame(movie, 0, 200, 100), folder, "frame1");
    missed += keep(Image.captureFrame(movie, 2, 200, 100), folder, "frame3");
    missed += keep(Image.captureFrame(movie + ".missing", 0, 200, 100), folder, "missing");
    missed += keep(Image.captureFrame(commanding, 0, 50, 50), folder, "commanding");
    return missed;
}
function copied(folder) {
    var picture = Image.captureScreen(0, 0, 33, 17);
    picture.save(folder + "copied.bmp");
    return "copy " + picture.copy();
}
var layered = Image.captureScreen(0, 0, 64, 48);
function layer() { return "layer " + layered.loadImage(1); }
"""


def read_image(path):
    """(width, height, type, RGB bytes) of an image file, as ImageMagick reads it."""
    shown = subprocess.run(["identify", "-format", "%w %h %m", path], capture_output=True, text=True)
    check(shown.returncode == 0, f"ImageMagick cannot read {path}: {shown.stderr}")
    width, height, kind = shown.stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return int(width), int(height), kind, raw


def pixel(image, x, y):
    width, _, _, raw = image
    at = (y * width + x) * 3
    return "%02x%02x%02x" % tuple(raw[at:at + 3])


def start(s, movie="corner"):
    s.pack({}, movie=movie, modules={"Initialize": CAPTURES})
    s.start()
    s.wait_shown()
    s.wait_window()


def case_captures(args):
    """The whole screen is 1280 x 1024; a rectangle over a backdrop window gives its colour, one
    reaching past the screen's edge is black there; the movie's capture is the size of the
    window's client area with the pixels a screenshot shows there; two frames of a movie file
    carry the stand-in's two frame marks; a missing movie file gives null; a captured movie's
    fscommand reaches no script; no window is left."""
    backdrop = subprocess.Popen([args.emulator, args.probe, "backdrop", "a05020", "900", "700", "200", "150", "Backdrop"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with Session(args, "captures") as s:
            s.wait_for("the backdrop", lambda: s.probe("info", "Backdrop").returncode == 0)
            start(s)
            w = s.window()
            folder = s.dir + "/"
            answer = s.call("captures", winpath(s.dir) + "\\", winpath(args.movies["frames3"]),
                            winpath(args.movies["commanding"]))
            check(answer == "missed missing", f"captures answered {answer!r}")
            screen = s.screenshot("captured")

            whole = read_image(folder + "screen.bmp")
            check(whole[:2] == (SCREEN_W, SCREEN_H), f"the screen capture is {whole[:2]}")
            colours = {pixel(read_image(folder + "backdrop.bmp"), x, y) for x, y in ((0, 0), (99, 49), (50, 25))}
            check(colours == {"a05020"}, f"the capture over the backdrop shows {colours}")
            edge = read_image(folder + "edge.bmp")
            check(pixel(edge, 15, 5) == "000000", f"beyond the screen's edge the capture shows {pixel(edge, 15, 5)}")

            movie = read_image(folder + "movie.bmp")
            check(movie[:2] == (w["clientWidth"], w["clientHeight"]),
                  f"the movie capture is {movie[:2]}, the client area {w['clientWidth']} x {w['clientHeight']}")
            differing = [(x, y) for y in range(0, movie[1], 7) for x in range(0, movie[0], 7)
                         if pixel(movie, x, y) != screen.hex(w["clientLeft"] + x, w["clientTop"] + y)]
            check(not differing, f"{len(differing)} sampled pixels differ from the screenshot, first {differing[:3]}")
            check(pixel(movie, 5, 5) == "cc3300", f"the movie's corner shape reads {pixel(movie, 5, 5)}")

            marks = []
            for name in ("frame1", "frame3"):
                frame = read_image(folder + name + ".bmp")
                check(frame[:2] == (200, 100), f"{name} is {frame[:2]}")
                marks.append(sum(1 for x in range(200) if pixel(frame, x, 99) != "336699"))
            check(marks == [8, 24], f"the frame marks are {marks} pixels long, not [8, 24]")
            check(s.logged("FSCommand", "Lumox_Eval", "leaked()"), "the captured movie sent no command")
            check(not [l for l in s.trace() if "reached a script" in l], f"a captured movie's command ran: {s.trace()}")
            children = s.probe("children", "Demo", "LumoxStandinWindow").stdout.splitlines()
            check(len(children) == 1, f"windows of the stand-in in the frame: {children}, not the main one alone")
            s.alt_f4(w)
            s.check_clean_exit()
    finally:
        backdrop.kill()
        backdrop.wait()


def case_copy(args):
    """copy() puts a CF_DIB on the clipboard that another process reads back byte for byte: the
    header and pixels of the image saved as BMP."""
    with Session(args, "copy") as s:
        start(s)
        folder = s.dir + "/"
        answer = s.call("copied", winpath(s.dir) + "\\")
        check(answer == "copy true", f"copy answered {answer!r}")
        dib = os.path.join(s.dir, "clipboard.dib")
        read = s.probe("clipboard", winpath(dib))
        check(read.returncode == 0, "no CF_DIB on the clipboard")
        bmp = open(folder + "copied.bmp", "rb").read()
        got = open(dib, "rb").read()
        print(f"{len(got)} bytes on the clipboard, {len(bmp) - 14} in the saved BMP after its file header")
        check(got[:len(bmp) - 14] == bmp[14:], "the clipboard's DIB differs from the saved image")
        s.alt_f4(s.window())
        s.check_clean_exit()


def case_load_image(args):
    """loadImage(1) is true; the stand-in is asked to load a ".jpg" of the run's temporary folder
    into level 1, a JPEG of the image's size; a second call replaces that file; the folder goes
    at the end."""
    with Session(args, "load-image") as s:
        start(s)
        folder = s.temporary_folder()
        check(folder, "no temporary folder in the log")
        files = []
        for attempt in (1, 2):
            answer = s.call("layer")
            check(answer == "layer true", f"loadImage answered {answer!r}")
            loads = s.wait_for(f"load {attempt}", lambda: (lambda l: l if len(l) >= attempt else None)(
                s.logged("Call", "LoadMovie", "1")))
            path = loads[-1][3]
            name = path.rsplit("\\", 1)[-1]
            check(name.startswith("~SPIC") and name.endswith(".jpg"), f"the layer's file is {path}")
            files.append(os.path.join(folder, name))
        check(files[0] != files[1], "both loads used one file")
        check(not os.path.exists(files[0]), "the first file is still there after the second load")
        width, height, kind, _ = read_image(files[1])
        check((width, height, kind) == (64, 48, "JPEG"), f"the layer's file is a {kind} of {width} x {height}")
        s.alt_f4(s.window())
        s.check_clean_exit()


# Named apart from the window cases: a case's name is its package's registry key.
CASES = {"image-captures": case_captures, "image-copy": case_copy, "image-load-image": case_load_image}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
