#!/usr/bin/python3
"""The wrapper's own failure path: a peer that never answers makes it fail with a message, soon."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    work = sys.argv[1]
    env = dict(os.environ, LUMOX_PEER_READY_SECONDS="2")
    start = time.monotonic()
    result = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "run_with_peers.py"),
                             "--work", work, "--peer", "silent", "--", "/bin/true"],
                            env=env, capture_output=True, text=True, timeout=30)
    elapsed = time.monotonic() - start
    if result.returncode == 77:
        print(result.stdout.strip())
        return 77
    if result.returncode == 0:
        print("the wrapper ran the program although its peer never answered")
        return 1
    if "did not answer" not in result.stderr:
        print("the wrapper failed without saying why: %r" % result.stderr)
        return 1
    if elapsed > 10:
        print("the wrapper took %.1f s to give up" % elapsed)
        return 1
    print(result.stderr.strip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
