#!/usr/bin/env python3
"""MCI in a packaged player, as a user meets it, one case a call:

    media_check.py CASE --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                        --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                        --movie NAME=FILE.swf ...

Each run packs a start-up module (Initialize) with the window harness (player_session.py) and
plays it under Wine; the script's trace (LUMOX_TRACE) tells what the MCI
players did. "heard" runs under scripts/with-pulseaudio.sh and records the sink with parec; the
other cases use the session's silent ALSA devices or none. Exit code 0 only when every check held.
"""
import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import media_files
from player_session import run_cases, Session, check, winpath

NO_DEVICE = "winealsa.drv,winepulse.drv,wineoss.drv=d"
TRACE_HANDLER = "function (code) { trace(\"onNotify(\" + code + \")\"); }"


def script_string(text):
    return '"' + text.replace("\\", "\\\\") + '"'


class MediaRun:
    """One packaged player whose Initialize module is `script`; its trace read back."""

    def __init__(self, session, script, movie="white", environment=None):
        self.s = session
        self.trace = os.path.join(session.dir, "trace.txt")
        with open(os.path.join(session.dir, "Initialize.lxs"), "w") as f:
            f.write(script)
        session.pack({}, movie=movie, extra={"modules": {"Initialize": "Initialize.lxs"}})
        session.start(dict(environment or {}, LUMOX_TRACE=winpath(self.trace)))

    def lines(self):
        try:
            with open(self.trace, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\r\n") for line in f]
        except FileNotFoundError:
            return []

    def wait_lines(self, holds, what, seconds=20):
        """Waits until `holds(lines)`; the lines."""
        return self.s.wait_for(what + " in the trace " + repr(self.lines()), lambda: holds(self.lines()), seconds)

    def notifications(self):
        return [line for line in self.lines() if line.startswith("onNotify(")]

    def close(self):
        self.s.alt_f4(self.s.window())
        self.s.check_clean_exit()


def path_in(session, name):
    return os.path.join(session.dir, name)


# ---- cases ---------------------------------------------------------------------------------------


def case_heard(args):
    """Under PulseAudio's null sink a 3 s, 440 Hz tone plays to its end: the sink's monitor holds
    it (loud, about 880 zero crossings a second) and the notifications are 1 for the open and 1
    about 3 s later. A stop one second in: 4 for the play, 1 for the stop, silence after."""
    monitor = os.environ.get("LUMOX_TEST_SINK_MONITOR")
    check(monitor, "not run under with-pulseaudio.sh (no LUMOX_TEST_SINK_MONITOR)")
    rate = 22050
    for name, stop in (("to-the-end", False), ("stopped", True)):
        with Session(args, "heard-" + name) as s:
            tone = path_in(s, "tone.wav")
            media_files.write_tone(tone, 440, 3, rate)
            script = ("dllimport \"kernel32.dll\" stdcall void Sleep(int);\n"
                      "var m = new MCI();\nm.notify = true;\nm.onNotify = " + TRACE_HANDLER + ";\n"
                      "m.fileName = " + script_string(winpath(tone)) + ";\nm.command = \"open\";\n"
                      "m.command = \"play\";\n" + ("Sleep(1000);\nm.command = \"stop\";\ntrace(\"stopped\");\n" if stop else ""))
            raw_path = path_in(s, "monitor.raw")
            # Silence played into the sink keeps it running in real time; parec takes a while
            # to deliver its first samples, so the player starts only once they flow.
            sink = monitor[:-len(".monitor")] if monitor.endswith(".monitor") else monitor
            silence = subprocess.Popen(["pacat", "-d", sink, "--format=s16le", "--channels=1", "--rate=%d" % rate,
                                        "--raw", "/dev/zero"], stderr=subprocess.DEVNULL)
            with open(raw_path, "wb") as raw:
                recorder = subprocess.Popen(["parec", "-d", monitor, "--format=s16le", "--channels=1",
                                             "--rate=%d" % rate, "--latency-msec=20", "--raw"], stdout=raw,
                                            stderr=subprocess.DEVNULL)
                try:
                    s.wait_for("the recording of the sink's monitor",
                               lambda: os.path.getsize(raw_path) > rate * 2 * 0.3, 15)
                    run = MediaRun(s, script)
                    run.wait_lines(lambda lines: len([l for l in lines if l.startswith("onNotify(")]) >= (3 if stop else 1),
                                   "the notifications", 20)
                    opened = time.time()
                    if not stop:
                        run.wait_lines(lambda lines: len([l for l in lines if l.startswith("onNotify(")]) >= 2,
                                       "the end of the play", 20)
                        played = time.time() - opened
                        print(f"the play ended {played:.1f} s after the open's notification")
                        check(2.0 <= played <= 6.0, f"the play ended {played:.1f} s after it began, not about 3 s")
                    time.sleep(1.5)
                finally:
                    recorder.send_signal(signal.SIGINT)  # parec writes what it holds on SIGINT
                    recorder.wait()
                    silence.terminate()
                    silence.wait()
            sound = open(raw_path, "rb").read()
            loud = media_files.loud_part(sound, rate)
            rms, crossings = media_files.loudness(loud, rate)
            print(f"{name}: {run.notifications()}, {len(sound) / 2 / rate:.1f} s recorded, loud for "
                  f"{len(loud) / 2 / rate:.2f} s, rms {rms:.0f}, {crossings:.0f} zero crossings a second")
            expected = ["onNotify(1)", "onNotify(4)", "onNotify(1)"] if stop else ["onNotify(1)", "onNotify(1)"]
            check(run.notifications() == expected, f"notifications {run.notifications()}, not {expected}")
            check(rms > 1000, f"the monitor heard no tone (rms {rms:.0f})")
            check(790 <= crossings <= 970, f"{crossings:.0f} zero crossings a second, not about 880")
            seconds = len(loud) / 2 / rate
            if stop:
                check(0.5 < seconds < 2.0, f"loud for {seconds:.2f} s with a stop at 1 s")
            else:
                check(2.5 < seconds < 3.5, f"loud for {seconds:.2f} s of a 3 s tone")
            run.close()


def case_notify(args):
    """With the silent ALSA devices: the open's and the play's notifications, the aliases two
    players get in a fresh player, length in milliseconds and bytes, "PLAY" like "play", and the
    errors a user meets (a missing file, an unknown command, a failed command string) without a
    script error. Without any device (the drivers switched off): "open" succeeds, "play" leaves
    error false and the notification is 8."""
    with Session(args, "notify") as s:
        tone = path_in(s, "tone.wav")
        media_files.write_tone(tone, 440, 1, 16000)
        # Only the opening and the play of m ask for notifications; the questions go to `other`.
        script = ("var m = new MCI();\nm.notify = true;\nm.onNotify = " + TRACE_HANDLER + ";\n"
                  "m.fileName = " + script_string(winpath(tone)) + ";\nm.command = \"open\";\n"
                  "var other = new MCI();\nother.fileName = m.fileName;\nother.command = \"open\";\n"
                  "trace(\"aliases \" + m.alias + \" \" + other.alias);\n"
                  "trace(\"length \" + other.length);\nother.timeFormat = 8;\ntrace(\"bytes \" + other.length);\n"
                  "m.command = \"PLAY\";\n"
                  "var missing = new MCI();\nmissing.fileName = \".\\\\missing.wav\";\nmissing.command = \"open\";\n"
                  "trace(\"missing \" + missing.error + \" \" + (missing.errorMsg.length > 0));\n"
                  "missing.command = \"no such command\";\ntrace(\"unknown keeps \" + missing.error);\n"
                  "trace(\"reply \" + (MCI.sendCmdString(\"play nothing\").length > 0));\n")
        run = MediaRun(s, script)
        run.wait_lines(lambda lines: len([l for l in lines if l.startswith("onNotify(")]) >= 2, "two notifications")
        lines = run.lines()
        print(lines)
        expected = ["aliases _Lumox_MCI_0 _Lumox_MCI_1", "length 1000", "bytes 32000", "missing true true",
                    "unknown keeps true", "reply true"]
        check([l for l in lines if not l.startswith("onNotify(")] == expected, f"trace {lines}, not {expected}")
        check(run.notifications() == ["onNotify(1)", "onNotify(1)"], f"notifications {run.notifications()}")
        run.close()
    with Session(args, "no-device") as s:
        tone = path_in(s, "tone.wav")
        media_files.write_tone(tone, 440, 1, 16000)
        script = ("var m = new MCI();\nm.notify = true;\nm.onNotify = " + TRACE_HANDLER + ";\n"
                  "m.fileName = " + script_string(winpath(tone)) + ";\nm.command = \"open\";\n"
                  "trace(\"opened \" + m.error);\nm.command = \"play\";\ntrace(\"played \" + m.error);\n")
        run = MediaRun(s, script, environment={"LUMOX_EXTRA_DLL_OVERRIDES": NO_DEVICE})
        run.wait_lines(lambda lines: "onNotify(8)" in lines, "the failure notification")
        print(run.lines())
        expected = ["opened false", "played false", "onNotify(1)", "onNotify(8)"]
        check(run.lines() == expected, f"trace {run.lines()}, not {expected}")
        run.close()


def playback_windows(s):
    shown = s.probe("children", "Demo", "Kavrel_Playback_Window")
    check(shown.returncode == 0, "no player window")
    return [{k: int(v) for k, v in (pair.split("=") for pair in line.split())} for line in shown.stdout.splitlines()]


def case_seen(args):
    """An AVI opened with width and height 0 takes its size from the source (64 x 48) and shows
    at (left, top) of the movie area; the pictures are the movie's frames, two seeks show two
    different ones; "close" hides the window and the movie's white shows there again. The movie
    ("frames") runs the seeks and the close through Lumox_Eval between its snap points."""
    with Session(args, "seen") as s:
        movie = path_in(s, "frames.avi")
        media_files.write_movie(movie, [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40)])
        script = ("var m = new MCI();\nm.left = 20;\nm.top = 30;\nm.width = 0;\nm.height = 0;\n"
                  "m.fileName = " + script_string(winpath(movie)) + ";\nm.command = \"open\";\n"
                  "trace(\"opened \" + m.error);\n"
                  "function seek(frame) { m.timeFormat = 3; m.to = frame; m.command = \"seek\"; m.command = \"update\"; }\n"
                  "function finish() { m.command = \"close\"; }\n")
        run = MediaRun(s, script, movie="frames")
        s.wait_logged("Snap", "shown")
        check(run.lines() == ["opened false"], f"trace {run.lines()}")
        w = s.window()
        windows = s.settle(lambda: playback_windows(s), lambda ws: any(x["visible"] for x in ws))
        shown = [x for x in windows if x["visible"]]
        check(len(shown) == 1, f"playback windows {windows}")
        rect = shown[0]
        where = (rect["left"] - w["clientLeft"], rect["top"] - w["clientTop"],
                 rect["right"] - rect["left"], rect["bottom"] - rect["top"])
        print("playback window at", where)
        check(where == (20, 30, 64, 48), f"the playback window is at {where}, not (20, 30, 64, 48)")
        s.release("shown")
        centre = (rect["left"] + 32, rect["top"] + 24)
        pictures = [s.snap(name).hex(*centre) for name in ("first", "second")]
        print("pictures", pictures)
        check(all(p != "ffffff" for p in pictures), f"the playback window shows the white fill: {pictures}")
        check(pictures[0] != pictures[1], f"two seeks show the same picture {pictures[0]}")
        after = s.snap("closed").hex(*centre)
        check(after == "ffffff", f"after close the movie's white is not back at the window's place ({after})")
        run.close()


def case_ends_in_handler(args):
    """An onNotify that deletes its own player: no crash, no playback window left, later
    notifications do nothing, and the player ends cleanly with exit code 0."""
    with Session(args, "ends-in-handler") as s:
        movie = path_in(s, "frames.avi")
        media_files.write_movie(movie, [(200, 40, 40), (40, 200, 40)])
        script = ("var m = new MCI();\nm.notify = true;\n"
                  "m.onNotify = function (code) { trace(\"onNotify(\" + code + \")\"); delete m; trace(\"deleted\"); };\n"
                  "m.fileName = " + script_string(winpath(movie)) + ";\nm.command = \"open\";\n")
        run = MediaRun(s, script)
        s.wait_shown()
        run.wait_lines(lambda lines: "deleted" in lines, "the deletion")
        time.sleep(1.0)
        left = playback_windows(s)
        check(not left, f"playback windows left after the player was deleted: {left}")
        check(run.notifications() == ["onNotify(1)"], f"notifications after the deletion: {run.notifications()}")
        run.close()


def case_close_in_handler(args):
    """A close while an onNotify handler shows a message box: the box is dismissed first, the
    player closes once the handler has returned, with exit code 0 and no temporary folder left."""
    with Session(args, "close-in-handler") as s:
        tone = path_in(s, "tone.wav")
        media_files.write_tone(tone, 440, 1, 16000)
        script = ("dllimport \"user32.dll\" stdcall int MessageBoxA(int, String, String, int);\n"
                  "var m = new MCI();\nm.notify = true;\n"
                  "m.onNotify = function (code) { trace(\"box\"); MessageBoxA(0, \"In the handler\", \"Handler\", 0);"
                  " trace(\"handler returned\"); };\n"
                  "m.fileName = " + script_string(winpath(tone)) + ";\nm.command = \"open\";\n")
        run = MediaRun(s, script)
        s.wait_shown()
        run.wait_lines(lambda lines: "box" in lines, "the handler's message box")
        s.wait_box()
        # What Alt+F4 over the frame sends it. The frame ends the box itself, then closes once the
        # handler has returned (under Wine without a window manager the keys would go to the box).
        check(s.probe("close", "Demo").returncode == 0, "no main frame to close")
        s.check_clean_exit()
        check(run.lines() == ["box", "handler returned"], f"trace {run.lines()}")


CASES = {name[len("case_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("case_")}


def main():
    return run_cases(CASES)


if __name__ == "__main__":
    sys.exit(main())
