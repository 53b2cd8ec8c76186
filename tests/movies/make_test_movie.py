#!/usr/bin/env python3
"""Writes a small SWF test movie (FWS or CWS) from a short description.

    make_test_movie.py DESCRIPTION OUTPUT.swf

The description has one statement a line; '#' starts a comment line. Frames count from 1.

    format fws | cws          plain or zlib-compressed (default fws)
    version N                 SWF version byte (default 10)
    size W H                  stage size in pixels (default 550 400)
    rate R                    frames per second, 8.8 fixed point (default 12)
    frames N                  number of frames (default 1)
    background RRGGBB         SetBackgroundColor in frame 1
    label F NAME              FrameLabel in frame F
    fscommand F CMD [ARG]     in frame F's DoAction: GetURL "FSCommand:CMD" with target ARG
                              (ARG is the rest of the line and may hold spaces)
    variable F NAME [VALUE]   Push NAME, Push VALUE (strings), SetVariable
    number F NAME INT         Push NAME (string), Push INT (integer), SetVariable
    stop F | play F           Stop or Play action
    goto F TARGET             GotoFrame to frame TARGET
    actionbytes F HEX         raw action bytes appended to frame F's DoAction
    tag F CODE HEX            a raw tag in frame F
    scenario TEXT             one line of the scenario tag (code 1000) in frame 1

Texts are written as UTF-8. Each frame's actions form one DoAction tag ending in End.
"""
import struct
import sys
import zlib

SCENARIO_TAG = 1000


def tag(code, data=b""):
    if len(data) < 0x3F:
        return struct.pack("<H", code << 6 | len(data)) + data
    return struct.pack("<HI", code << 6 | 0x3F, len(data)) + data


def rect(width_twips, height_twips):
    values = [0, width_twips, 0, height_twips]
    bits = max(v.bit_length() for v in values) + 1
    stream = format(bits, "05b") + "".join(format(v & ((1 << bits) - 1), "0%db" % bits) for v in values)
    stream += "0" * (-len(stream) % 8)
    return bytes(int(stream[i:i + 8], 2) for i in range(0, len(stream), 8))


def text(s):
    return s.encode("utf-8") + b"\0"


def push_string(s):
    data = b"\0" + text(s)
    return struct.pack("<BH", 0x96, len(data)) + data


def push_integer(n):
    data = b"\7" + struct.pack("<i", n)
    return struct.pack("<BH", 0x96, len(data)) + data


class Description:
    def __init__(self):
        self.compressed = False
        self.version = 10
        self.width, self.height = 550, 400
        self.rate = 12.0
        self.frames = 1
        self.background = None
        self.scenario = []
        self.actions = {}   # frame -> bytes
        self.tags = {}      # frame -> [tag bytes]

    def add_action(self, frame, data):
        self.actions[frame] = self.actions.get(frame, b"") + data

    def add_tag(self, frame, data):
        self.tags.setdefault(frame, []).append(data)


def frame_number(word, line_no):
    n = int(word)
    if n < 1:
        raise ValueError("line %d: frames count from 1" % line_no)
    return n


def parse(lines):
    d = Description()
    for line_no, raw in enumerate(lines, 1):
        line = raw.rstrip("\r\n")
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        word, _, rest = stripped.partition(" ")
        args = rest.split()
        if word == "format":
            if args[0] not in ("fws", "cws"):
                raise ValueError("line %d: format is fws or cws" % line_no)
            d.compressed = args[0] == "cws"
        elif word == "version":
            d.version = int(args[0])
        elif word == "size":
            d.width, d.height = int(args[0]), int(args[1])
        elif word == "rate":
            d.rate = float(args[0])
        elif word == "frames":
            d.frames = int(args[0])
        elif word == "background":
            d.background = bytes.fromhex(args[0])
        elif word == "label":
            d.add_tag(frame_number(args[0], line_no), tag(43, text(rest.split(" ", 1)[1])))
        elif word == "fscommand":
            parts = rest.split(" ", 2)
            url, target = "FSCommand:" + parts[1], parts[2] if len(parts) > 2 else ""
            data = text(url) + text(target)
            d.add_action(frame_number(parts[0], line_no), struct.pack("<BH", 0x83, len(data)) + data)
        elif word == "variable":
            parts = rest.split(" ", 2)
            value = parts[2] if len(parts) > 2 else ""
            d.add_action(frame_number(parts[0], line_no), push_string(parts[1]) + push_string(value) + b"\x1d")
        elif word == "number":
            d.add_action(frame_number(args[0], line_no), push_string(args[1]) + push_integer(int(args[2])) + b"\x1d")
        elif word in ("stop", "play"):
            d.add_action(frame_number(args[0], line_no), b"\x07" if word == "stop" else b"\x06")
        elif word == "goto":
            d.add_action(frame_number(args[0], line_no),
                         struct.pack("<BHH", 0x81, 2, frame_number(args[1], line_no) - 1))
        elif word == "actionbytes":
            d.add_action(frame_number(args[0], line_no), bytes.fromhex("".join(args[1:])))
        elif word == "tag":
            d.add_tag(frame_number(args[0], line_no), tag(int(args[1]), bytes.fromhex("".join(args[2:]))))
        elif word == "scenario":
            d.scenario.append(line.split("scenario", 1)[1][1:])
        else:
            raise ValueError("line %d: unknown statement %r" % (line_no, word))
    return d


def build(d):
    frames = max([d.frames] + list(d.actions) + list(d.tags))
    body = rect(d.width * 20, d.height * 20)
    body += struct.pack("<HH", int(round(d.rate * 256)) & 0xFFFF, frames)
    for frame in range(1, frames + 1):
        if frame == 1 and d.background is not None:
            body += tag(9, d.background)
        if frame == 1 and d.scenario:
            body += tag(SCENARIO_TAG, "\n".join(d.scenario).encode("utf-8"))
        for extra in d.tags.get(frame, []):
            body += extra
        if frame in d.actions:
            body += tag(12, d.actions[frame] + b"\0")
        body += tag(1)
    body += tag(0)
    header = (b"CWS" if d.compressed else b"FWS") + bytes([d.version]) + struct.pack("<I", 8 + len(body))
    return header + (zlib.compress(body) if d.compressed else body)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_test_movie.py DESCRIPTION OUTPUT.swf\n")
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            movie = build(parse(f))
    except (ValueError, IndexError) as e:
        sys.stderr.write("make_test_movie.py: %s: %s\n" % (argv[1], e))
        return 1
    with open(argv[2], "wb") as f:
        f.write(movie)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
