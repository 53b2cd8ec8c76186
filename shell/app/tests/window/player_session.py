"""One packaged player under Wine, as a user meets it: its description (package.json beside this
file with the case's settings over it), the executable lumox-pack.exe builds from it, its run on
the session's screen, the input a user gives it, its stand-in control's log and what it leaves.

Facts of Wine and Xvfb the steps rely on: without a window manager the keyboard follows the
pointer, so keys are sent with the pointer over the window, and modifiers go down and up one by
one (a chained "ctrl+q" lets them go before the key); Wine sets TMP from the prefix's registry
whatever the caller's environment says, so the temporary folders are looked for in the prefix.
"""
import argparse
import getpass
import json
import os
import re
import shutil
import subprocess
import time

from screen import Screen

HERE = os.path.dirname(os.path.abspath(__file__))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def xdotool(*steps):
    subprocess.run(["xdotool", *map(str, steps)], check=True)


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unixpath(path):
    """A Wine path as the Unix path it stands for (drive C: is the prefix's, Z: the root)."""
    drive, rest = path[:2].upper(), path[2:].replace("\\", "/")
    if drive == "Z:":
        return rest
    return os.path.join(os.environ["WINEPREFIX"], "drive_" + drive[0].lower()) + rest


def guid_folders():
    """The names of the per-run temporary folders in the prefix's TMP."""
    base = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser(), "Temp")
    pattern = re.compile(r"^\{[0-9A-F-]{36}\}$", re.I)
    return {name for name in os.listdir(base) if pattern.match(name)} if os.path.isdir(base) else set()


def unescape(field):
    """A log field as it was written (the log doubles backslashes)."""
    return field.replace("\\\\", "\\")


class Session:
    """Use as `with Session(args, name) as s:`; the player is ended and its registry key
    removed at the end. `args` has the tools' paths (emulator, pack, player, probe) and the work
    folder; `name` is the run's folder in it, kept for a look after a failure."""

    def __init__(self, args, name):
        self.args = args
        self.dir = os.path.join(args.work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(os.path.join(self.dir, "files"))
        self.log = os.path.join(self.dir, "standin.log")
        self.trace_file = os.path.join(self.dir, "trace.txt")
        self.exe = os.path.join(self.dir, "app.exe")
        self.process = None
        self.before = set()
        self.key = "LumoxWindowTest-" + args.case
        self.shots = 0

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.wine("reg", "delete", "HKCU\\Software\\" + self.key, "/f")
        return False

    # ---- building and running

    def wine(self, *command):
        return subprocess.run([self.args.emulator, *command], capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=60)

    def probe(self, *command):
        return self.wine(self.args.probe, *map(str, command))

    def pack(self, settings, movie="demo", masks=None, extra=None, modules=None, files=None):
        """Builds app.exe: `movie` (a name of args.movies, or None for no main movie) as
        files/main.swf, `masks` {name: bytes or None}, `extra` description fields, `modules`
        {name: script source} written beside app.json, `files` {additional file: movie name}."""
        for name, source in (files or {}).items():
            shutil.copy(self.args.movies[source], os.path.join(self.dir, "files", name))
        with open(os.path.join(HERE, "package.json")) as f:
            description = json.load(f)
        if modules:
            description["modules"] = {}
            for name, source in modules.items():
                with open(os.path.join(self.dir, name + ".lxs"), "w") as f:
                    f.write(source)
                description["modules"][name] = name + ".lxs"
        description["identifier"] = self.key + "/Demo"
        description["settings"].update(settings)
        if movie:
            shutil.copy(self.args.movies[movie], os.path.join(self.dir, "files", "main.swf"))
        else:
            del description["mainMovie"]
        if masks:
            description["masks"] = {}
            for mask, data in masks.items():
                description["masks"][mask] = None if data is None else mask + ".msk"
                if data is not None:
                    with open(os.path.join(self.dir, mask + ".msk"), "wb") as f:
                        f.write(data)
        description.update(extra or {})
        with open(os.path.join(self.dir, "app.json"), "w") as f:
            json.dump(description, f, indent=1)
        built = self.wine(self.args.pack, winpath(os.path.join(self.dir, "app.json")), "-o", winpath(self.exe),
                          "--player", winpath(self.args.player))
        check(built.returncode == 0, f"lumox-pack failed ({built.returncode}): {built.stdout}{built.stderr}")

    def start(self, environment=None):
        self.before = guid_folders()
        env = dict(os.environ, LUMOX_STANDIN_LOG=winpath(self.log), LUMOX_TRACE=winpath(self.trace_file))
        env.update(environment or {})  # a case may name a trace file of its own
        # Wine's background services keep the first process's output open: none of it is piped.
        self.process = subprocess.Popen([self.args.emulator, self.exe], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    # ---- the stand-in's log

    def lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n").split("\t") for line in f]
        except FileNotFoundError:
            return []

    def logged(self, *fields):
        return [line for line in self.lines() if line[:len(fields)] == list(fields)]

    def trace(self):
        """The lines the player's scripts traced (LUMOX_TRACE)."""
        try:
            with open(self.trace_file, encoding="latin-1") as f:
                return [line.rstrip("\r\n") for line in f]
        except FileNotFoundError:
            return []

    def wait_traced(self, line, count=1, seconds=15):
        """Waits until `line` was traced `count` times; the whole trace."""
        return self.wait_for(f"{count} trace line(s) {line!r}",
                             lambda: self.trace() if self.trace().count(line) >= count else None, seconds)

    def call(self, function, *arguments, title="Demo"):
        """Calls a global script function of the player (WM_COPYDATA, as another program does);
        its answer as text, None when it gave none."""
        answered = self.probe("call", title, function, *arguments)
        check(answered.returncode in (0, 3), f"no window {title!r} to call: {answered.stdout}{answered.stderr}")
        return answered.stdout.rstrip("\r\n") if answered.returncode == 0 else None

    def log_text(self):
        return "\n".join("\t".join(line) for line in self.lines()[-40:])

    def wait_for(self, what, test, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            result = test()
            if result:
                return result
            check(self.process is None or self.process.poll() is None,
                  f"the player ended (exit code {self.process and self.process.returncode}) while waiting for {what}")
            time.sleep(0.1)
        raise Failure(f"no {what} within {seconds} s; the log ends with:\n" + self.log_text())

    def settle(self, get, holds, seconds=3):
        """Polls `get()` until `holds` of it is true or `seconds` pass; the last value. Input
        takes effect a little later under load: this waits for it without making a miss slow."""
        deadline = time.time() + seconds
        while True:
            value = get()
            if holds(value) or time.time() > deadline:
                return value
            time.sleep(0.1)

    def wait_logged(self, *fields, seconds=15):
        return self.wait_for("log line " + " ".join(fields), lambda: self.logged(*fields), seconds)

    def snap(self, name="shown"):
        """Waits for the movie's snap point, takes the screenshot, lets the movie go on."""
        self.wait_logged("Snap", name)
        time.sleep(0.3)  # the paints of the frame that holds
        screen = self.screenshot(name)
        self.release(name)
        return screen

    def release(self, name="shown"):
        """Lets the movie go on from its snap point."""
        open(self.log + "." + name + ".done", "w").close()

    def wait_shown(self):
        """Waits for the movie's snap point without a screenshot: start-up has sized the window."""
        self.wait_logged("Snap", "shown")
        self.release()

    def screenshot(self, name):
        self.shots += 1
        return Screen(os.path.join(self.dir, f"screen-{self.shots}-{name}.png"))

    def temporary_folder(self):
        """The run's temporary folder, from the path of the packaged movie it extracted there;
        None when no such movie was loaded."""
        for line in self.logged("Put", "Movie"):
            match = re.match(r"(.*\\\{[0-9A-F-]{36}\})\\", unescape(line[2]), re.I)
            if match:
                return unixpath(match.group(1))
        return None

    # ---- windows

    def window(self, title="Demo"):
        """The probe's view of a window: rectangle, client area on the screen, styles."""
        shown = self.probe("info", title)
        check(shown.returncode == 0, f"no visible window named {title!r}")
        return {k: int(v, 0) for k, v in re.findall(r"(\w+)=(\S+)", shown.stdout)}

    def wait_window(self, title="Demo", seconds=15):
        return self.wait_for(f"window named {title!r}",
                             lambda: subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                                                    capture_output=True).returncode == 0, seconds)

    def wait_box(self):
        """Waits for a message box: [caption, text]; the pointer is then over it."""
        box = self.wait_for("a message box", lambda: self.probe("box").stdout.splitlines() or None)
        self.wait_window(box[0])
        shown = self.window(box[0])
        self.point_at((shown["left"] + shown["right"]) // 2, (shown["top"] + shown["bottom"]) // 2)
        return box

    # ---- input

    def point_at(self, x, y):
        xdotool("mousemove", x, y)
        time.sleep(0.2)

    def point_into(self, w, dx=None, dy=None):
        """The pointer into a window's client area (its centre by default)."""
        self.point_at(w["clientLeft"] + (w["clientWidth"] // 2 if dx is None else dx),
                      w["clientTop"] + (w["clientHeight"] // 2 if dy is None else dy))

    def keys(self, *steps):
        """Key steps one by one: "down:Control_L", "up:Control_L", "key:q"."""
        for step in steps:
            how, key = step.split(":")
            xdotool({"down": "keydown", "up": "keyup", "key": "key"}[how], key)
            time.sleep(0.1)

    def alt_f4(self, w):
        self.point_into(w)
        self.keys("down:Alt_L", "key:F4", "up:Alt_L")

    # ---- the end

    def ends_within(self, seconds):
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def check_clean_exit(self, code=0, closed=True):
        """The process ends with `code` (None: any), the control was closed, and no temporary
        folder is left."""
        folder = self.temporary_folder()
        try:
            ended = self.process.wait(15)
        except subprocess.TimeoutExpired:
            raise Failure("the player did not end")
        print("exit code", ended)
        check(code is None or ended == code, f"exit code {ended}, not {code}")
        if closed:
            check(self.logged("Close"), "the control was not closed:\n" + self.log_text())
        check(folder is None or not os.path.exists(folder), f"the temporary folder {folder} is still there")
        left = guid_folders() - self.before
        check(not left, f"temporary folders left behind: {sorted(left)}")


def run_cases(cases, extra_options=()):
    """The command line of a check script: CASE --emulator --pack --player --probe --standin --work
    (and `extra_options`) --movie NAME=FILE ...; runs cases[CASE](args). The exit code: 0 when
    every check of the case held."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    for option in ("emulator", "pack", "player", "probe", "standin", "work", *extra_options):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--movie", action="append", default=[], help="NAME=FILE")
    args = parser.parse_args()
    args.movies = dict(m.split("=", 1) for m in args.movie)
    try:
        cases[args.case](args)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS:", args.case)
    return 0
