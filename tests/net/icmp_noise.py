#!/usr/bin/python3
"""ICMP traffic that is of no concern to the program under test, for network tests.

    icmp_noise.py --port P --folder DIR [--lifetime S] [--interval S]

Sends an echo request to 127.0.0.1 every --interval seconds (identifier 0xBEEF, which no test
program uses) for at most --lifetime seconds, through a raw socket (root, as the namespace's
sessions run). A raw-socket receiver in the namespace sees each one. Writes 0 to DIR/port once
it sends; the port is not used.
"""
import argparse
import os
import socket
import struct
import time


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--interval", type=float, default=0.01)
    args = parser.parse_args()
    deadline = time.monotonic() + args.lifetime
    sock = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
    with open(os.path.join(args.folder, "port.new"), "w") as f:
        f.write("0")
    os.replace(os.path.join(args.folder, "port.new"), os.path.join(args.folder, "port"))
    sequence = 0
    while time.monotonic() < deadline:
        header = struct.pack("!BBHHH", 8, 0, 0, 0xBEEF, sequence & 0xFFFF)
        body = b"noise" * 4
        packet = struct.pack("!BBHHH", 8, 0, checksum(header + body), 0xBEEF, sequence & 0xFFFF) + body
        sock.sendto(packet, ("127.0.0.1", 0))
        sequence += 1
        time.sleep(args.interval)


if __name__ == "__main__":
    main()
