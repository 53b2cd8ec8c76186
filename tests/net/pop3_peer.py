#!/usr/bin/python3
"""A POP3 peer for mail tests: dovecot on 127.0.0.1 with a private configuration.

    pop3_peer.py --port P --folder DIR [--lifetime S]

Two accounts, "alice" and "bob" (password "wonderland", a test fixture), each with a Maildir of
the three fixture messages of tests/net/pop3-fixture (the tests that delete use bob). Everything
dovecot keeps (its base and state folders, its log, the mail) lives in DIR. Run as root (as the
test sessions are) the mail belongs to "nobody"; as an ordinary user, to that user. It writes
DIR/port once dovecot answers and stops dovecot after --lifetime seconds.
"""
import argparse
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "pop3-fixture")
USERS = ("alice", "bob")
PASSWORD = "wonderland"


def configuration(folder, port, mail_user):
    lines = [
        "base_dir = %s/run" % folder,
        "state_dir = %s/state" % folder,
        "log_path = %s/dovecot.log" % folder,
        "protocols = pop3",
        "listen = 127.0.0.1",
        "ssl = no",
        "disable_plaintext_auth = no",
        "auth_mechanisms = plain",
        "mail_location = maildir:~/Maildir",
        "pop3_uidl_format = %08Xu%08Xv",
        "passdb {\n  driver = passwd-file\n  args = %s/passwd\n}" % folder,
        "userdb {\n  driver = static\n  args = uid=%s gid=%s home=%s/home/%%u\n}"
        % (mail_user.pw_uid, mail_user.pw_gid, folder),
        "service pop3-login {\n  inet_listener pop3 {\n    port = %d\n  }\n}" % port,
        "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n}",
    ]
    if os.geteuid() != 0:
        me = pwd.getpwuid(os.geteuid()).pw_name
        lines += ["default_internal_user = %s" % me, "default_internal_group = %s" % me,
                  "default_login_user = %s" % me,
                  "service anvil {\n  chroot =\n}", "service pop3-login {\n  chroot =\n}"]
    return "\n".join(lines) + "\n"


def make_maildirs(folder, mail_user):
    for user in USERS:
        maildir = os.path.join(folder, "home", user, "Maildir")
        for sub in ("cur", "new", "tmp"):
            os.makedirs(os.path.join(maildir, sub), exist_ok=True)
        for i, name in enumerate(sorted(os.listdir(FIXTURE))):
            with open(os.path.join(FIXTURE, name), "rb") as f:
                data = f.read()
            # Maildir keeps LF line ends; dovecot sends them as CR LF.
            data = data.replace(b"\r\n", b"\n")
            with open(os.path.join(maildir, "cur", "%d.fixture%d:2,S" % (1000000000 + i, i)), "wb") as f:
                f.write(data)
        for root, dirs, files in os.walk(os.path.join(folder, "home", user)):
            for entry in dirs + files:
                os.chown(os.path.join(root, entry), mail_user.pw_uid, mail_user.pw_gid)
        os.chown(os.path.join(folder, "home", user), mail_user.pw_uid, mail_user.pw_gid)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    mail_user = pwd.getpwnam("nobody") if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())
    shutil.rmtree(os.path.join(folder, "home"), ignore_errors=True)
    make_maildirs(folder, mail_user)
    os.chmod(folder, 0o755)
    with open(os.path.join(folder, "passwd"), "w") as f:
        for user in USERS:
            f.write("%s:{PLAIN}%s\n" % (user, PASSWORD))
    conf = os.path.join(folder, "dovecot.conf")
    with open(conf, "w") as f:
        f.write(configuration(folder, args.port, mail_user))
    with open(os.path.join(folder, "dovecot.out"), "wb") as out:
        dovecot = subprocess.Popen(["dovecot", "-c", conf, "-F"], stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=out)
    deadline = time.monotonic() + args.lifetime
    try:
        while time.monotonic() < deadline and dovecot.poll() is None:
            try:
                with socket.create_connection(("127.0.0.1", args.port), timeout=0.5) as s:
                    if s.recv(64).startswith(b"+OK"):
                        break
            except OSError:
                time.sleep(0.1)
        if dovecot.poll() is not None:
            print("dovecot ended with %s" % dovecot.returncode, file=sys.stderr)
            return 1
        temporary = os.path.join(folder, "port.new")
        with open(temporary, "w") as f:
            f.write("%d\n" % args.port)
        os.replace(temporary, os.path.join(folder, "port"))
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
        while time.monotonic() < deadline and dovecot.poll() is None:
            time.sleep(0.5)
    finally:
        if dovecot.poll() is None:
            dovecot.terminate()
            try:
                dovecot.wait(timeout=5)
            except subprocess.TimeoutExpired:
                dovecot.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
