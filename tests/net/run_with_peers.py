#!/usr/bin/python3
"""Runs one network test program with the peers it names.

    run_with_peers.py --work DIR [--peer KIND ...] [--timeout S] -- PROGRAM [ARG ...]

Each peer starts on 127.0.0.1 with a free port and a private folder inside the test's work folder,
writes its output to files there (never to our pipes: CTest waits for any child that holds them),
and lives at most --peer-lifetime seconds. Once every peer answers, the program runs with
LUMOX_PEER_<KIND>_PORT for each peer, LUMOX_NET_WORK (the work folder) and LUMOX_NET_WORK_WIN (the
same as a Wine path); afterwards each peer is stopped by its process id. The exit code is the
program's; 77 (skipped) when the session has no private network namespace, so that no test ever
runs on the host's network.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's interpreter: the python3-* packages install for it only
SKIPPED = 77


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# Each kind: how to start it (the port and its folder given), and how its readiness shows:
# "port-file" for peers of ours that write their port once they listen, "connect" for servers.
def responder(port, folder, lifetime):
    return [PYTHON, os.path.join(HERE, "responder.py"), "--folder", folder,
            "--lifetime", str(lifetime)], "port-file"


def blaster(port, folder, lifetime):
    return [PYTHON, os.path.join(HERE, "blaster.py"), "--folder", folder,
            "--lifetime", str(lifetime)], "port-file"


def silent(port, folder, lifetime):
    # A peer that never answers: the wrapper's own failure path.
    return [PYTHON, "-c", "import time; time.sleep(%d)" % lifetime], "connect"


PEERS = {"responder": responder, "blaster": blaster, "silent": silent}


def wait_ready(kind, how, port, folder, proc, deadline):
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return None, "peer %s ended before it answered (exit code %s)" % (kind, proc.returncode)
        if how == "port-file":
            try:
                with open(os.path.join(folder, "port")) as f:
                    text = f.read().strip()
                if text.isdigit():
                    return int(text), None
            except (OSError, ValueError):
                pass
        else:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                    return port, None
            except OSError:
                pass
        time.sleep(0.05)
    return None, "peer %s did not answer on 127.0.0.1 within the time allowed" % kind


def stop(proc):
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--peer", action="append", default=[], choices=sorted(PEERS))
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--peer-lifetime", type=int, default=300)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program to run")

    if os.environ.get("LUMOX_NET_NAMESPACE") != "1":
        print("skipped: not inside the private network namespace of a Wine session"
              " (the session needs the right to run unshare)")
        return SKIPPED

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    env = dict(os.environ, LUMOX_NET_WORK=os.path.abspath(args.work),
               LUMOX_NET_WORK_WIN=wine_path(args.work))
    ready_seconds = float(os.environ.get("LUMOX_PEER_READY_SECONDS", "30"))
    peers = []
    try:
        for kind in args.peer:
            folder = os.path.join(os.path.abspath(args.work), kind)
            os.makedirs(folder, exist_ok=True)
            port = free_port()
            argv, how = PEERS[kind](port, folder, args.peer_lifetime)
            with open(os.path.join(folder, "output.txt"), "wb") as out:
                proc = subprocess.Popen(argv + (["--port", str(port)] if how == "port-file" else []),
                                        stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                        cwd=folder, start_new_session=True)
            peers.append(proc)
            port, error = wait_ready(kind, how, port, folder, proc,
                                     time.monotonic() + ready_seconds)
            if error:
                print("run_with_peers: " + error, file=sys.stderr)
                return 1
            env["LUMOX_PEER_%s_PORT" % kind.upper()] = str(port)
        # A group of its own, so that a program that hangs is stopped together with what it
        # started (a crash debugger holds our output pipes and CTest would wait for it).
        program = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        try:
            return program.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            print("run_with_peers: the program did not end within %g s" % args.timeout,
                  file=sys.stderr)
            stop(program)
            return 1
    finally:
        for proc in peers:
            stop(proc)


if __name__ == "__main__":
    sys.exit(main())
