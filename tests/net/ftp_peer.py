#!/usr/bin/python3
"""A pyftpdlib peer for the FTP tests on 127.0.0.1.

    ftp_peer.py --port P --folder DIR

It serves DIR/root: one user "lumox" (password "testpass", every permission) and anonymous
read-only. DIR/root/big.bin is the same 1 MiB as the HTTP peer's. Each command with its reply
code goes to DIR/ftp.log.

A server that ends a download early: DIR/root/cut.bin is listed with its whole size (100,000
bytes), but a download of it sends only its first 5,000 bytes before the data connection closes.
"""
import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


CUT_NAME, CUT_SIZE, CUT_SENT = "cut.bin", 100000, 5000


class CuttingFS(AbstractedFS):
    """Serves cut.bin from its shortened twin, cut.bin.sent."""

    def open(self, filename, mode):
        if os.path.basename(filename) == CUT_NAME and "r" in mode:
            filename += ".sent"
        return super().open(filename, mode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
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
    FTPServer(("127.0.0.1", args.port), handler).serve_forever()


if __name__ == "__main__":
    main()
