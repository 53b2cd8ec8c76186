#!/usr/bin/python3
"""A pyftpdlib peer for the FTP tests on 127.0.0.1.

    ftp_peer.py --port P --folder DIR [--bench]

It serves DIR/root: one user "lumox" (password "testpass", every permission) and anonymous
read-only. DIR/root/big.bin is the same 1 MiB as the HTTP peer's. Each command with its reply
code goes to DIR/ftp.log.

--bench: DIR/root/bench.bin as well (200 MiB of zeros, a sparse file); once the server listens,
curl downloads it and uploads as much, and writes both rates in MB/s to DIR/curl-rates.txt
("down up"), for the benchmark to set beside its own.

A server that ends a download early: DIR/root/cut.bin is listed with its whole size (100,000
bytes), but a download of it sends only its first 5,000 bytes before the data connection closes.
And one that ends an upload early: an upload to cut-up.bin stores 5,000 bytes, then the server
aborts the transfer (426) and closes the data connection.
"""
import argparse
import errno
import logging
import os
import subprocess
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


CUT_NAME, CUT_SIZE, CUT_SENT = "cut.bin", 100000, 5000


CUT_UPLOAD_NAME = "cut-up.bin"


class FullAfter:
    """A file that takes CUT_SENT bytes, then fails as a full disk does."""

    def __init__(self, file):
        self._file, self._left = file, CUT_SENT

    def write(self, data):
        if len(data) > self._left:
            self._file.write(data[:self._left])
            self._left = 0
            raise OSError(errno.ENOSPC, "No space left on device")
        self._left -= len(data)
        return self._file.write(data)

    def __getattr__(self, name):
        return getattr(self._file, name)


class CuttingFS(AbstractedFS):
    """Serves cut.bin from its shortened twin, cut.bin.sent; cuts uploads to cut-up.bin."""

    def open(self, filename, mode):
        if os.path.basename(filename) == CUT_NAME and "r" in mode:
            filename += ".sent"
        if os.path.basename(filename) == CUT_UPLOAD_NAME and "w" in mode:
            return FullAfter(super().open(filename, mode))
        return super().open(filename, mode)


BENCH_BYTES = 200 * 1024 * 1024


def measure_curl(folder, port):
    """Times curl downloading and uploading 200 MiB, once the server runs."""
    base = "ftp://lumox:testpass@127.0.0.1:%d/" % port
    rates = []
    for args in (["-o", "/dev/null", base + "bench.bin"],
                 ["-T", os.path.join(folder, "root", "bench.bin"), base + "curl-up.bin"]):
        out = subprocess.run(["curl", "-s", "-w", "%{size_download} %{size_upload} %{time_total}"] + args,
                             capture_output=True, text=True, timeout=300).stdout.split()
        size, seconds = max(int(float(out[0])), int(float(out[1]))), float(out[2])
        rates.append(size / seconds / 1e6 if size == BENCH_BYTES and seconds > 0 else 0)
    try:
        os.remove(os.path.join(folder, "root", "curl-up.bin"))
    except OSError:
        pass
    with open(os.path.join(folder, "curl-rates.txt.new"), "w") as f:
        f.write("%.1f %.1f\n" % tuple(rates))
    os.replace(os.path.join(folder, "curl-rates.txt.new"), os.path.join(folder, "curl-rates.txt"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--bench", action="store_true")
    args = parser.parse_args()
    root = os.path.join(os.path.abspath(args.folder), "root")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        f.write(bytes((i * 7 + i // 256) % 256 for i in range(1 << 20)))
    cut = bytes(i % 251 for i in range(CUT_SIZE))
    with open(os.path.join(root, CUT_NAME), "wb") as f:
        f.write(cut)
    # The twin is listed too; the tests list folders of their own.
    with open(os.path.join(root, CUT_NAME + ".sent"), "wb") as f:
        f.write(cut[:CUT_SENT])
    logging.basicConfig(filename=os.path.join(args.folder, "ftp.log"), level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user("lumox", "testpass", root, perm="elradfmwMT")
    authorizer.add_anonymous(root)
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = CuttingFS
    handler.auth_failed_timeout = 0.1  # a wrong password answers at once
    server = FTPServer(("127.0.0.1", args.port), handler)
    if args.bench:
        with open(os.path.join(root, "bench.bin"), "wb") as f:
            f.truncate(BENCH_BYTES)
        threading.Thread(target=measure_curl, args=(args.folder, args.port), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
