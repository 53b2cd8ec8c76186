#!/usr/bin/env python3
"""TWAIN scanning in a packaged player, as a user meets it, one case a call:

    twain_check.py CASE --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                        --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                        --movie NAME=FILE.swf ...

The Wine session installs the project's TWAIN test source as the prefix's sane.ds; each run
tells it what to do through its settings file (LUMOX_TWAIN_SETTINGS) and reads what it was
asked in its log (LUMOX_TWAIN_LOG). The script's trace tells what arrived; the images it saves
are read back by ImageMagick. Exit code 0 only when every check held.
"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from player_session import Failure, Session, check, winpath


def script_string(text):
    return '"' + text.replace("\\", "\\\\") + '"'


class TwainRun:
    """One packaged player with the start-up module `script` and the source told `settings`."""

    def __init__(self, session, settings, script, environment=None):
        self.s = session
        self.source_log = os.path.join(session.dir, "source.log")
        settings_file = os.path.join(session.dir, "source.txt")
        with open(settings_file, "w") as f:
            f.write(settings)
        prelude = ("var folder = " + script_string(winpath(session.dir) + "\\") + ";\nvar count = 0;\n"
                   "Image.onCopyImage = function (image) {\n"
                   "  count = count + 1;\n"
                   "  image.save(folder + \"scan\" + count + \".bmp\");\n"
                   "  trace(\"image \" + count + \" \" + image.width + \"x\" + image.height + \" \" + image.bitCount);\n"
                   "};\n"
                   "function scan() { Image.twainAcquire(); return \"asked\"; }\n")
        with open(os.path.join(session.dir, "Initialize.lxs"), "w") as f:
            f.write(prelude + script)
        session.pack({}, movie="white", extra={"modules": {"Initialize": "Initialize.lxs"}})
        session.start(dict(environment or {}, LUMOX_TWAIN_LOG=winpath(self.source_log),
                           LUMOX_TWAIN_SETTINGS=winpath(settings_file)))

    def source(self):
        try:
            with open(self.source_log, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def wait_source(self, line, seconds=20):
        return self.s.wait_for(f"source log line {line!r} in {self.source()}", lambda: line in self.source(), seconds)

    def images(self):
        return [line for line in self.s.trace() if line.startswith("image ")]

    def scan(self):
        check(self.s.call("scan") == "asked", "scan() gave no answer")

    def saved(self, number):
        """What ImageMagick reads of scanN.bmp: "W H R,G,B" of its first pixel."""
        read = subprocess.run(["convert", os.path.join(self.s.dir, f"scan{number}.bmp"), "-format",
                               "%w %h %[fx:int(255*p{0,0}.r+0.5)],%[fx:int(255*p{0,0}.g+0.5)],%[fx:int(255*p{0,0}.b+0.5)]",
                               "info:"], capture_output=True, text=True)
        check(read.returncode == 0, f"ImageMagick cannot read scan{number}.bmp: {read.stderr}")
        return read.stdout.strip()

    def close(self):
        self.s.wait_window()
        self.s.alt_f4(self.s.window())
        self.s.check_clean_exit()


# ---- cases ---------------------------------------------------------------------------------------


def case_select(args):
    """"Select Source" is the manager's dialogue: Cancel chooses nothing, OK the test source."""
    with Session(args, "select") as s:
        run = TwainRun(s, "", "Image.twainInit();\ntrace(\"ready \" + Image.twainReady);\n"
                              "Image.twainSelectSource();\ntrace(\"selected \" + Image.twainSourceSelected);\n"
                              "Image.twainSelectSource();\ntrace(\"selected \" + Image.twainSourceSelected);\n")
        for button, traced in ((2, 2), (1, 3)):  # Cancel, then OK
            s.wait_for("the Select Source dialogue",
                       lambda: s.probe("dialog", "Select Source", "press", button).returncode == 0)
            s.wait_for(f"{traced} trace lines", lambda: len(s.trace()) >= traced)
        s.wait_traced("selected true")
        check(s.trace() == ["ready true", "selected false", "selected true"], f"trace {s.trace()}")
        run.close()


def case_acquire(args):
    """Each image the source describes arrives once with its size and colour; then the source is
    disabled on its close request, and at the player's end disabled and closed."""
    with Session(args, "acquire") as s:
        run = TwainRun(s, "image 4 3 FF0000\nimage 5 2 00FF00\n", "Image.twainInit();\n")
        s.wait_window()
        run.scan()
        run.wait_source("DisableDS")
        s.wait_for("two images", lambda: len(run.images()) == 2)
        check(run.images() == ["image 1 4x3 24", "image 2 5x2 24"], f"images {run.images()}")
        check(run.saved(1) == "4 3 255,0,0", f"scan1.bmp: {run.saved(1)}")
        check(run.saved(2) == "5 2 0,255,0", f"scan2.bmp: {run.saved(2)}")
        check("Notify\tCloseDSReq\tok" in run.source(), f"no close request: {run.source()}")
        run.close()
        log = run.source()
        check(log[-2:] == ["DisableDS", "CloseDS"] or log[-1] == "CloseDS", f"the source at the end: {log}")


def case_faults(args):
    """The signed transfer count refused: the unsigned retry, and the images still arrive. A
    cancelled transfer: no image for it, the pending ones reset, and the next acquire works. A
    malformed DIB: no image for it, no crash, the player ends cleanly."""
    with Session(args, "refused-count") as s:
        run = TwainRun(s, "image 4 3 0000FF\nrefuse-int16\n", "Image.twainInit();\n")
        s.wait_window()
        run.scan()
        run.wait_source("DisableDS")
        s.wait_for("the image", lambda: run.images())
        log = run.source()
        check("Capability\tSet\tXferCount\tINT16\t-1\trefused" in log and
              "Capability\tSet\tXferCount\tUINT16\t65535\tok" in log, f"no retry: {log}")
        check(run.saved(1) == "4 3 0,0,255", f"scan1.bmp: {run.saved(1)}")
        run.close()
    with Session(args, "cancelled") as s:
        run = TwainRun(s, "image 4 3 FF0000\nimage 5 2 00FF00\nimage 6 1 0000FF\ncancel 2\n", "Image.twainInit();\n")
        s.wait_window()
        for round in (1, 2):
            run.scan()
            s.wait_for(f"acquisition {round}", lambda: run.source().count("DisableDS") == round)
        s.wait_for("the images", lambda: len(run.images()) == 2)
        check(run.images() == ["image 1 4x3 24", "image 2 4x3 24"], f"images {run.images()}")
        check(run.source().count("ResetXfers") == 2, f"no reset: {run.source()}")
        run.close()
    with Session(args, "malformed") as s:
        run = TwainRun(s, "image 4 3 FF0000\nimage 5 2 00FF00\nmalformed 1\n", "Image.twainInit();\n")
        s.wait_window()
        run.scan()
        run.wait_source("DisableDS")
        s.wait_for("the image", lambda: run.images())
        check(run.images() == ["image 1 5x2 24"], f"images {run.images()}")
        run.close()


def case_box_in_handler(args):
    """A close request that comes while onCopyImage shows a message box waits for the handler
    (the player cancels the box and tries again until the handler has returned); then the source
    is disabled and closed and the player ends cleanly."""
    with Session(args, "box-in-handler") as s:
        run = TwainRun(s, "image 4 3 FF0000\n",
                       "Image.onCopyImage = function (image) {\n"
                       "  Dialogs.msgBox(\"got \" + image.width, \"Scanned\");\n"
                       "  trace(\"handler done\");\n"
                       "};\nImage.twainInit();\n")
        s.wait_window()
        run.scan()
        s.wait_for("the handler's message box", lambda: s.probe("box").stdout.startswith("Scanned"))
        check(s.probe("close", "Demo").returncode == 0, "no player window to close")
        s.check_clean_exit()
        check(s.trace() == ["handler done"], f"trace {s.trace()}")
        log = run.source()
        check("DisableDS" in log and log[-1] == "CloseDS", f"the source at the end: {log}")


def case_unavailable(args):
    """A source that cannot open, and no library at all (twain_32 switched off): no image, no
    change of state, no crash; twainReady is false without the library."""
    script = ("Image.twainInit();\ntrace(\"ready \" + Image.twainReady);\nscan();\n"
              "trace(\"selected \" + Image.twainSourceSelected);\n")
    with Session(args, "refuses-open") as s:
        run = TwainRun(s, "image 4 3 FF0000\nrefuse-open\n", script)
        s.wait_traced("selected false")
        check(s.trace() == ["ready true", "selected false"], f"trace {s.trace()}")
        check("OpenDS\trefused" in run.source(), f"source log {run.source()}")
        run.close()
    with Session(args, "no-library") as s:
        run = TwainRun(s, "image 4 3 FF0000\n", script, environment={"LUMOX_EXTRA_DLL_OVERRIDES": "twain_32=d"})
        s.wait_traced("selected false")
        check(s.trace() == ["ready false", "selected false"], f"trace {s.trace()}")
        check(run.source() == [], f"the source was reached: {run.source()}")
        run.close()


CASES = {name[len("case_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("emulator", "pack", "player", "probe", "standin", "work"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--movie", action="append", default=[], help="NAME=FILE")
    args = parser.parse_args()
    args.movies = dict(item.split("=", 1) for item in args.movie)
    try:
        CASES[args.case](args)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
