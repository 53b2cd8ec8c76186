#!/usr/bin/python3
"""A scripted TCP peer for network tests.

    responder.py --port P --folder DIR [--lifetime S] [--connections N]

It listens on 127.0.0.1:P and writes the port to DIR/port once it listens. For every connection it
reads the transcript DIR/transcript.json (written by the test before it connects: a list of steps)
and plays it:

    {"send": "text", "mode": "once" | "bytewise" | "oob"}   (text as Latin-1 bytes)
    {"send_repeat": "text", "count": N}                      (the text N times, in one write)
    {"expect_line": true}                                    (reads up to a line feed)
    {"read_until": "text"}                                   (reads up to and with the text)
    {"read": N}                                              (reads N bytes, fewer at the end)
    {"pause": seconds}                                       (reads nothing for a time)
    {"close": "graceful" | "reset"}                          (ends the connection)

After the last step it reads until the client closes. What the client sent goes to DIR/conn-K.bin
and the connection's events (each step, "client closed", "reset") to DIR/conn-K.log, K counting
from 0. It serves at most --connections connections, lives at most --lifetime seconds and stops
by itself.
"""
import argparse
import json
import os
import socket
import struct
import threading
import time


class Connection:
    def __init__(self, sock, folder, number, deadline):
        self.sock, self.deadline = sock, deadline
        self.data = open(os.path.join(folder, "conn-%d.bin" % number), "wb", buffering=0)
        self.log = open(os.path.join(folder, "conn-%d.log" % number), "w", buffering=1)

    def note(self, text):
        self.log.write(text + "\n")

    def receive(self, limit):
        self.sock.settimeout(max(0.1, self.deadline - time.monotonic()))
        chunk = self.sock.recv(limit)
        self.data.write(chunk)
        return chunk

    def play(self, steps):
        for step in steps:
            if "send" in step:
                data = step["send"].encode("latin-1")
                mode = step.get("mode", "once")
                if mode == "oob":
                    self.sock.send(data, socket.MSG_OOB)
                elif mode == "bytewise":
                    for i in range(len(data)):
                        self.sock.send(data[i:i + 1])
                        time.sleep(0.01)
                else:
                    self.sock.sendall(data)
                self.note("sent %d" % len(data))
            elif "send_repeat" in step:
                data = step["send_repeat"].encode("latin-1") * step["count"]
                self.sock.sendall(data)
                self.note("sent %d" % len(data))
            elif "expect_line" in step:
                line = b""
                while not line.endswith(b"\n"):
                    chunk = self.receive(1)
                    if not chunk:
                        self.note("client closed")
                        return
                    line += chunk
                self.note("line " + line.decode("latin-1").rstrip("\r\n"))
            elif "read_until" in step:
                end, seen = step["read_until"].encode("latin-1"), b""
                while not seen.endswith(end):
                    chunk = self.receive(1)
                    if not chunk:
                        self.note("client closed")
                        return
                    seen += chunk
                self.note("read until")
            elif "read" in step:
                left = step["read"]
                while left > 0:
                    chunk = self.receive(min(left, 65536))
                    if not chunk:
                        self.note("client closed")
                        return
                    left -= len(chunk)
                self.note("read %d" % step["read"])
            elif "pause" in step:
                time.sleep(step["pause"])
                self.note("paused")
            elif "close" in step:
                if step["close"] == "reset":
                    self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    self.note("reset")
                else:
                    self.sock.shutdown(socket.SHUT_RDWR)
                    self.note("closed")
                return
        while self.receive(65536):
            pass
        self.note("client closed")

    def run(self, steps):
        try:
            self.play(steps)
        except socket.timeout:
            self.note("lifetime over")
        except OSError as e:
            self.note("error %s" % e)
        finally:
            self.sock.close()
            self.data.close()
            self.log.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--connections", type=int, default=32)
    args = parser.parse_args()
    deadline = time.monotonic() + args.lifetime

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(8)
    temporary = os.path.join(args.folder, "port.new")
    with open(temporary, "w") as f:
        f.write("%d\n" % listener.getsockname()[1])
    os.replace(temporary, os.path.join(args.folder, "port"))

    threads = []
    for number in range(args.connections):
        listener.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            sock, _ = listener.accept()
        except socket.timeout:
            break
        try:
            with open(os.path.join(args.folder, "transcript.json")) as f:
                steps = json.load(f)
        except (OSError, ValueError):
            steps = []
        thread = threading.Thread(target=Connection(sock, args.folder, number, deadline).run,
                                  args=(steps,), daemon=True)
        thread.start()
        threads.append(thread)
    for thread in threads:
        thread.join(max(0, deadline - time.monotonic()))
    listener.close()


if __name__ == "__main__":
    main()
