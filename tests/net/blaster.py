#!/usr/bin/python3
"""A throughput peer for benchmarks.

    blaster.py --port P --folder DIR [--lifetime S] [--connections N]

Listens on 127.0.0.1:P (the port goes to DIR/port once it listens). Each connection sends one
line: "send N" (the peer sends N bytes and closes) or "echo" (it echoes every byte until the
client closes). At start it times a native Python receiver over loopback (200 MB in 64 KiB
reads) and writes the rate in MB/s to DIR/python-rate.txt. Bounded in connections and time.
"""
import argparse
import os
import socket
import threading
import time

CHUNK = b"\x5a" * 65536


def send_bytes(sock, count):
    while count > 0:
        n = sock.send(CHUNK[:min(count, len(CHUNK))])
        count -= n


def python_rate(total):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    sender = threading.Thread(target=lambda: (lambda s: (s.connect(listener.getsockname()),
                                                        send_bytes(s, total), s.close()))(socket.socket()))
    sender.start()
    conn, _ = listener.accept()
    start = time.monotonic()
    got = 0
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            break
        got += len(chunk)
    elapsed = time.monotonic() - start
    sender.join()
    conn.close()
    listener.close()
    return got / elapsed / 1e6


def serve(sock, deadline):
    sock.settimeout(max(0.1, deadline - time.monotonic()))
    try:
        line = b""
        while not line.endswith(b"\n"):
            c = sock.recv(1)
            if not c:
                return
            line += c
        words = line.decode().split()
        if words[:1] == ["send"]:
            send_bytes(sock, int(words[1]))
        elif words[:1] == ["echo"]:
            while True:
                data = sock.recv(65536)
                if not data:
                    break
                sock.sendall(data)
    except OSError:
        pass
    finally:
        sock.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=300)
    parser.add_argument("--connections", type=int, default=16)
    args = parser.parse_args()
    deadline = time.monotonic() + args.lifetime
    with open(os.path.join(args.folder, "python-rate.txt"), "w") as f:
        f.write("%.1f\n" % python_rate(200 * 1024 * 1024))
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(4)
    temporary = os.path.join(args.folder, "port.new")
    with open(temporary, "w") as f:
        f.write("%d\n" % listener.getsockname()[1])
    os.replace(temporary, os.path.join(args.folder, "port"))
    for _ in range(args.connections):
        listener.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            sock, _ = listener.accept()
        except socket.timeout:
            break
        threading.Thread(target=serve, args=(sock, deadline), daemon=True).start()
    listener.close()


if __name__ == "__main__":
    main()
