"""Media files for the MCI tests, written without any encoder, and what a recording holds.

write_tone: a mono 16-bit PCM WAV of a sine tone. write_movie: an uncompressed AVI (24-bit DIB
frames, with an index) whose frames are each one colour. loudness: the RMS and the zero crossings
per second of raw signed 16-bit little-endian mono samples (parec --format=s16le --channels=1).
"""
import math
import struct


def write_tone(path, frequency, seconds, rate=22050, amplitude=12000):
    count = int(rate * seconds)
    samples = b"".join(struct.pack("<h", int(amplitude * math.sin(2 * math.pi * frequency * i / rate)))
                       for i in range(count))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(samples))
    with open(path, "wb") as f:
        f.write(header + samples)


def _chunk(code, body):
    data = code + struct.pack("<I", len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def _list(kind, body):
    return _chunk(b"LIST", kind + body)


def write_movie(path, colours, width=64, height=48, rate=10):
    """An AVI of one frame per (r, g, b) of `colours`, `rate` frames a second."""
    frame_bytes = width * height * 3
    count = len(colours)
    avih = struct.pack("<14I", 1000000 // rate, frame_bytes * rate, 0, 0x10, count, 0, 1, frame_bytes,
                       width, height, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIHHHH", 0, 0, 0, 0, 1, rate, 0, count, frame_bytes,
                                         0xFFFFFFFF, 0, 0, 0, width, height)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, frame_bytes, 0, 0, 0, 0)
    header = _list(b"hdrl", _chunk(b"avih", avih) + _list(b"strl", _chunk(b"strh", strh) + _chunk(b"strf", strf)))
    frames, index, offset = b"", b"", 4
    for r, g, b in colours:
        chunk = _chunk(b"00db", bytes((b, g, r)) * (width * height))
        index += b"00db" + struct.pack("<III", 0x10, offset, frame_bytes)
        offset += len(chunk)
        frames += chunk
    body = b"AVI " + header + _list(b"movi", frames) + _chunk(b"idx1", index)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def loudness(raw, rate):
    """(rms, zero crossings a second) of signed 16-bit mono samples."""
    count = len(raw) // 2
    if count == 0:
        return 0.0, 0.0
    samples = struct.unpack("<%dh" % count, raw[:count * 2])
    rms = math.sqrt(sum(s * s for s in samples) / count)
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    return rms, crossings * rate / count


def loud_part(raw, rate, threshold=1000, window=0.05):
    """The samples from the first to the last window whose RMS passes `threshold`."""
    step = int(rate * window) * 2
    loud = [i for i in range(0, len(raw) - step + 1, step) if loudness(raw[i:i + step], rate)[0] > threshold]
    return raw[loud[0]:loud[-1] + step] if loud else b""
