#!/usr/bin/python3
"""The mail benchmark's Python side: smtplib and poplib on the same bytes as the program.

    mail_bench_peer.py --port P --folder DIR [--lifetime S]

It writes DIR/port at once (it serves nothing) and waits for DIR/go, which holds the path of the
message the program sent. It then sends those bytes with smtplib to the smtp peer, puts them in
bob's Maildir of the pop3 peer (as message 4) and fetches them with poplib; the peers' ports are
read from their folders beside DIR. The rates go to DIR/python.txt: "smtp MB/s pop3 MB/s".
"""
import argparse
import os
import poplib
import pwd
import smtplib
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    work = os.path.dirname(folder)
    with open(os.path.join(folder, "port.new"), "w") as f:
        f.write("%d\n" % args.port)
    os.replace(os.path.join(folder, "port.new"), os.path.join(folder, "port"))

    deadline = time.monotonic() + args.lifetime
    go = os.path.join(folder, "go")
    while not os.path.exists(go):
        if time.monotonic() > deadline:
            return 1
        time.sleep(0.1)
    time.sleep(0.2)
    with open(go) as f:
        path = f.read().strip()
    with open(path, "rb") as f:
        message = f.read()
    ports = {}
    for kind in ("smtp", "pop3"):
        with open(os.path.join(work, kind, "port")) as f:
            ports[kind] = int(f.read())
    megabytes = len(message) / 1e6

    start = time.perf_counter()
    with smtplib.SMTP("127.0.0.1", ports["smtp"]) as smtp:
        smtp.login("alice", "wonderland")
        smtp.sendmail("alice@x.test", ["bob@y.test"], message)
    smtp_rate = megabytes / (time.perf_counter() - start)

    maildir = os.path.join(work, "pop3", "home", "bob", "Maildir")
    stored = os.path.join(maildir, "new", "2000000000.bench")
    with open(stored, "wb") as f:
        f.write(message.replace(b"\r\n", b"\n"))
    owner = pwd.getpwnam("nobody") if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())
    os.chown(stored, owner.pw_uid, owner.pw_gid)
    start = time.perf_counter()
    pop = poplib.POP3("127.0.0.1", ports["pop3"])
    pop.user("bob")
    pop.pass_("wonderland")
    _, lines, octets = pop.retr(4)
    pop.quit()
    pop3_rate = octets / 1e6 / (time.perf_counter() - start)

    with open(os.path.join(folder, "python.new"), "w") as f:
        f.write("%.1f %.1f\n" % (smtp_rate, pop3_rate))
    os.replace(os.path.join(folder, "python.new"), os.path.join(folder, "python.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
