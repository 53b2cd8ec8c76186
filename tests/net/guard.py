#!/usr/bin/python3
"""The network guard: every network test requires it.

    guard.py WORK_DIR EMULATOR GUARD_PROGRAM

A Wine program listens on 127.0.0.1 and this side connects from the session's network namespace.
The connect succeeds only when the wine server runs inside the namespace; a server left running
outside (from another session of the same prefix) owns the program's sockets on the host's network,
and then the guard fails, so that no test leaks traffic there.
"""
import os
import shutil
import socket
import subprocess
import sys
import time

SKIPPED = 77


def main():
    work, emulator, program = sys.argv[1:4]
    if os.environ.get("LUMOX_NET_NAMESPACE") != "1":
        print("skipped: not inside the private network namespace of a Wine session")
        return SKIPPED
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    port_file = os.path.join(work, "port")
    wine_port_file = "Z:" + os.path.abspath(port_file).replace("/", "\\")
    with open(os.path.join(work, "output.txt"), "wb") as out:
        proc = subprocess.Popen([emulator, program, wine_port_file], stdin=subprocess.DEVNULL,
                                stdout=out, stderr=out)
    try:
        deadline = time.monotonic() + 20
        port = None
        while port is None and time.monotonic() < deadline and proc.poll() is None:
            try:
                with open(port_file) as f:
                    text = f.read()
                if text.endswith("\n"):
                    port = int(text)
            except (OSError, ValueError):
                time.sleep(0.05)
        if port is None:
            print("guard: the Wine program wrote no port (exit code %s)" % proc.poll())
            return 1
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
                s.sendall(b"guard")
        except OSError as e:
            print("guard: cannot reach the Wine program's port %d from the namespace (%s): its wine"
                  " server runs outside the namespace (is another session of this prefix running?)"
                  % (port, e))
            return 1
        rc = proc.wait(timeout=20)
        if rc != 0:
            print("guard: the Wine program did not see the connection (exit code %d)" % rc)
        return 0 if rc == 0 else 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    sys.exit(main())
