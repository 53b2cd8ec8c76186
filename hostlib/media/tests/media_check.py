#!/usr/bin/env python3
"""Sound and DirectX in a packaged player, tried as a user would, one case a call:

    media_check.py CASE --harness DIR --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                        --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER --movie demo=FILE.swf

The player runs with the window harness (DIR: player_session.py), its start-up module given by
the case. The sound cases run under a PulseAudio server with a null sink (with-pulseaudio.sh):
the player plays a 440 Hz tone with MCI, one MCI notification starting the next step, and the
sink's monitor is recorded with parec for the whole run. The script's trace (LUMOX_TRACE) says
what it read back. Exit code 0 only when every check of the case held.
"""
import argparse
import array
import math
import os
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

RATE = 44100
CHUNK = RATE // 10  # 100 ms


def write_tone(path, seconds, amplitude=12000, frequency=440):
    import media_files  # the window harness's media files, beside player_session.py
    media_files.write_tone(path, frequency, seconds, RATE, amplitude)


def script_text(text, **values):
    for name, value in values.items():
        text = text.replace("@" + name + "@", value)
    return text


class Run:
    """One packaged player with a start-up module, its trace, and (for the sound cases) the
    monitor's recording."""

    def __init__(self, harness, args, name, module, settings=None, record=False, tone_seconds=2.0, tick_seconds=2.0):
        self.session = harness.Session(args, name)
        self.harness = harness
        self.trace = os.path.join(self.session.dir, "trace.txt")
        # The tone, and a silence whose end notifies the script: its clock.
        files = {}
        for name, seconds, amplitude in (("TONE", tone_seconds, 12000), ("TICK", tick_seconds, 0)):
            path = os.path.join(self.session.dir, name.lower() + ".wav")
            write_tone(path, seconds, amplitude)
            files[name] = harness.winpath(path).replace("\\", "\\\\")
        with open(os.path.join(self.session.dir, "init.lxs"), "w") as f:
            f.write(script_text(module, **files))
        self.session.pack(dict(settings or {}), extra={"modules": {"Initialize": "init.lxs"}})
        self.recording = os.path.join(self.session.dir, "monitor.raw")
        self.recorder = None
        if record:
            out = open(self.recording, "wb")
            self.recorder = subprocess.Popen(["parec", "--device=@DEFAULT_MONITOR@", "--format=s16le",
                                              f"--rate={RATE}", "--channels=1", "--raw"],
                                             stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            time.sleep(0.5)
        self.session.start({"LUMOX_TRACE": harness.winpath(self.trace)})

    def traced(self):
        try:
            with open(self.trace, encoding="latin-1") as f:
                return [line.rstrip("\r\n") for line in f]
        except FileNotFoundError:
            return []

    def wait_traced(self, line, seconds=30):
        return self.session.wait_for(f"trace line {line!r}", lambda: line in self.traced(), seconds)

    def stop_recording(self):
        self.recorder.terminate()
        self.recorder.wait(10)
        with open(self.recording, "rb") as f:
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        rms = [math.sqrt(sum(s * s for s in samples[i:i + CHUNK]) / CHUNK)
                for i in range(0, len(samples) - CHUNK + 1, CHUNK)]
        # Every chunk's level, for a look after a failure.
        with open(os.path.join(self.session.dir, "monitor-rms.txt"), "w") as f:
            f.write("\n".join(f"{i / 10:.1f} {value:.0f}" for i, value in enumerate(rms)) + "\n")
        return rms

    def close(self):
        if self.recorder and self.recorder.poll() is None:
            self.recorder.kill()
        self.session.__exit__(None, None, None)


def levels(rms, full):
    """The monitor's chunks as runs of levels: "loud" (about `full`), "half", "silent"; chunks
    between the levels (a change under way) and runs shorter than 300 ms are left out, and
    neighbouring runs of one level joined. Each run: [level, chunks, mean RMS]."""
    def level(value):
        if value > 0.8 * full:
            return "loud"
        if 0.35 * full < value < 0.65 * full:
            return "half"
        if value < 0.01 * full:
            return "silent"
        return None
    runs = []
    for value in rms:
        name = level(value)
        if runs and runs[-1][0] == name:
            runs[-1][1] += 1
            runs[-1][2] += value
        else:
            runs.append([name, 1, value])
    kept = []
    for name, count, total in runs:
        if name is None or count < 3:
            continue
        if kept and kept[-1][0] == name:
            kept[-1][2] = (kept[-1][2] * kept[-1][1] + total) / (kept[-1][1] + count)
            kept[-1][1] += count
        else:
            kept.append([name, count, total / count])
    while kept and kept[0][0] == "silent":
        kept.pop(0)
    while kept and kept[-1][0] == "silent":
        kept.pop()
    return kept


def full_level(rms):
    loudest = sorted(rms)[-10:]
    return sum(loudest) / len(loudest) if loudest else 0


def heard(harness, run, expected_trace):
    """The end of a sound run: what the script traced (it must be `expected_trace`) and the
    monitor's level runs, with the tone's full level."""
    rms = run.stop_recording()
    traced = run.traced()
    print("\n".join(traced))
    harness.check(traced == expected_trace, f"the script traced {traced}, not {expected_trace}")
    full = full_level(rms)
    harness.check(full > 5000, f"the tone never reached the monitor (loudest RMS {full:.0f})")
    runs = levels(rms, full)
    print("levels", [(name, count, round(mean)) for name, count, mean in runs])
    return runs


# ---- the cases -----------------------------------------------------------------------------

# The tone plays once, long; the clock's end starts each next step.
CLOCKED = """
var tone = new MCI();
tone.fileName = "@TONE@";
tone.command = "open";
var clock = new MCI();
clock.fileName = "@TICK@";
clock.command = "open";
clock.notify = true;
clock.from = 0;
var phase = 0;
clock.onNotify = function (code) {
    if (code != 1) return;
    phase++;
    if (step(phase)) clock.command = "play"; else trace("done");
};
"""

SOUND_PHASES = CLOCKED + """
var s = new Sound();
trace("mixer " + s.mixerName);
trace("wave " + typeof s.playback.waveVolume + " midi " + s.playback.midiVolume + " mic " +
      s.recording.microphoneVolume);
s.playback.CDVolume = 50;
var phases = [100, 50, "mute", 100];
function step(phase) {
    if (phase >= phases.length) return false;
    var p = phases[phase];
    if (p == "mute") s.playback.masterMute = true;
    else { s.playback.masterMute = false; s.playback.masterVolume = p; }
    trace("phase " + phase + " volume " + s.playback.masterVolume + " mute " + s.playback.masterMute);
    return true;
}
step(0);
tone.command = "play";
clock.command = "play";
"""


def case_sound(harness, args):
    """The player's own tone at full volume, at half, muted and at full again: the monitor hears
    it loud, at half the RMS, not at all, and as loud as at first; the script reads back what
    it set, [49, 49] for half."""
    run = Run(harness, args, "sound", SOUND_PHASES, record=True, tone_seconds=14, tick_seconds=2.5)
    try:
        run.wait_traced("done", seconds=40)
        runs = heard(harness, run, ["mixer PulseAudio", "wave number midi undefined mic undefined",
                                    "phase 0 volume 100,100 mute false", "phase 1 volume 49,49 mute false",
                                    "phase 2 volume 49,49 mute true", "phase 3 volume 100,100 mute false", "done"])
        harness.check([r[0] for r in runs] == ["loud", "half", "silent", "loud"],
                      f"the monitor heard {runs}, not loud, half, silent and loud again")
        ratio = runs[1][2] / runs[0][2]
        harness.check(0.4 < ratio < 0.6, f"at half volume the RMS is {ratio:.2f} of the full one")
        again = runs[3][2] / runs[0][2]
        harness.check(0.9 < again < 1.1, f"back at full volume the RMS is {again:.2f} of the first")
    finally:
        run.close()


START_MUTED = CLOCKED + """
var s = new Sound();
function step(phase) {
    if (phase > 1) return false;
    trace("muted " + s.playback.masterMute);
    s.playback.masterMute = false;
    trace("unmuted " + s.playback.masterMute);
    return true;
}
tone.command = "play";
clock.command = "play";
"""


def case_sound_start_muted(harness, args):
    """miscFlags 0x100: start-up mutes the speakers right after the start-up module began the
    tone, which is then silent; masterMute reads true, and false makes the rest of it heard."""
    tone, muted = 8.0, 3.0
    run = Run(harness, args, "sound-start-muted", START_MUTED, settings={"miscFlags": "0x100"}, record=True,
              tone_seconds=tone, tick_seconds=muted)
    try:
        run.wait_traced("done", seconds=40)
        time.sleep(tone - 2 * muted + 0.5)  # the rest of the tone
        runs = heard(harness, run, ["muted true", "unmuted false", "done"])
        harness.check([r[0] for r in runs] == ["loud"], f"the monitor heard {runs}, not one loud tone")
        # Heard from the unmuting on: the tone less the muted part, give or take the latency.
        seconds = runs[0][1] / 10
        harness.check(abs(seconds - (tone - muted)) < 1.0, f"{seconds} s of the {tone} s tone heard, "
                      f"not the {tone - muted} s after the unmuting")
    finally:
        run.close()


DISPLAY = """
var m = new MCI();
m.fileName = "@TONE@";
m.command = "open";
m.notify = true;
m.from = 0;
var round = 0;
trace("can " + DirectX.canSetDisplayMode() + " " + DirectX.restore());
m.onNotify = function (code) {
    if (code != 1) return;
    round++;
    if (round == 1) {
        trace("set " + DirectX.setDisplayMode(1280, 1024, 32));
        trace("others " + DirectX.setDisplayMode(1024, 768, 32) + " " + DirectX.setDisplayMode(123, 45, 32) + " " +
              DirectX.setDisplayMode(800, 600.5, 32) + " " + DirectX.setDisplayMode(800));
        m.command = "play";
    } else if (round == 2) {
        trace("restore " + DirectX.restore());
    }
};
m.command = "play";
"""


def case_display(harness, args):
    """The session's one mode is taken and others are refused; the screen stays 1280 x 1024 and
    shows the player; restore gives the frame back its rectangle and styles."""
    run = Run(harness, args, "display", DISPLAY, tone_seconds=3.0)
    s = run.session
    try:
        s.wait_shown()
        before = s.window()
        run.wait_traced("set true")
        screen = s.screenshot("mode")
        print("window in the mode", s.window())
        harness.check(screen.hex(5, 5) is not None, "no screenshot")
        traced = run.traced()
        harness.check("others false false false false" in traced, f"the script traced {traced}")
        harness.check("can true true" in traced, f"the script traced {traced}")
        shown = s.window()
        centre = screen.hex(shown["clientLeft"] + shown["clientWidth"] // 2, shown["clientTop"] + shown["clientHeight"] // 2)
        harness.check(centre == "336699", f"the screen shows {centre} where the player's movie is")
        run.wait_traced("restore true")
        # Under Wine a frame shown and active while it was exclusive keeps WS_EX_TOPMOST: no
        # SetWindowPos of this process clears it (each answers TRUE). Everything else must be
        # back as it was.
        topmost = 0x8
        plain = lambda w: dict(w, exstyle=w["exstyle"] & ~topmost)
        after = s.settle(s.window, lambda w: plain(w) == plain(before))
        harness.check(plain(after) == plain(before), f"after restore the frame is {after}, not {before}")
        if after["exstyle"] & topmost:
            print("note: the frame stays topmost after restore")
        s.alt_f4(after)
        s.check_clean_exit()
    finally:
        run.close()


JOYSTICK = """
trace("joysticks " + DirectX.joysticks.length);
trace("text " + (Joystick("not a guid") === null));
trace("unknown " + (Joystick("{01234567-89AB-CDEF-0123-456789ABCDEF}") === null));
trace("mouse " + (new Joystick("{6F1D2B60-D5A0-11CF-BFC7-444553540000}") === null) + " " +
      (DirectX.acquireJoystick("{6F1D2B60-D5A0-11CF-BFC7-444553540000}") === null));
"""


def case_joystick(harness, args):
    """No joystick is attached; malformed, unknown and mouse GUIDs give null, and the player
    ends cleanly."""
    run = Run(harness, args, "joystick", JOYSTICK)
    s = run.session
    try:
        s.wait_shown()
        expected = ["joysticks 0", "text true", "unknown true", "mouse true true"]
        traced = s.settle(run.traced, lambda t: t == expected)
        harness.check(traced == expected, f"the script traced {traced}, not {expected}")
        s.alt_f4(s.window())
        s.check_clean_exit()
    finally:
        run.close()


CASES = {name[len("case_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("harness", "emulator", "pack", "player", "probe", "standin", "work"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--movie", action="append", default=[], help="NAME=FILE")
    args = parser.parse_args()
    args.movies = dict(m.split("=", 1) for m in args.movie)
    sys.path.insert(0, args.harness)
    import player_session as harness
    try:
        CASES[args.case](harness, args)
    except harness.Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
