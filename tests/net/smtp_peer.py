#!/usr/bin/python3
"""An SMTP peer for mail tests: aiosmtpd's Controller on 127.0.0.1 with one account.

    smtp_peer.py --port P --folder DIR [--lifetime S]

Account "alice", password "wonderland" (a test fixture, nothing else). It offers CRAM-MD5, LOGIN
and PLAIN without TLS; a test narrows that before it connects by writing DIR/config.json
({"mechanisms": ["LOGIN"]}), read for every connection. Each message taken is written to
the folder DIR/messages/K (K from 0): "from" (the envelope's), "rcpt" (one recipient a line),
"data" (as received, unstuffed) and "subject" (decoded by Python's email package, Latin-1).
It writes DIR/port once it listens and stops by itself after --lifetime seconds.
"""
import argparse
import email
import email.policy
import hashlib
import hmac
import json
import os
import secrets
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER, PASSWORD = b"alice", b"wonderland"
MECHANISMS = ("CRAM-MD5", "LOGIN", "PLAIN")


class Recorder:
    def __init__(self, folder):
        self.folder = os.path.join(folder, "messages")
        os.makedirs(self.folder, exist_ok=True)
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        data = envelope.original_content
        subject = email.message_from_bytes(data, policy=email.policy.default).get("Subject", "")
        files = {"from": envelope.mail_from.encode("latin-1"),
                 "rcpt": "".join(r + "\n" for r in envelope.rcpt_tos).encode("latin-1"),
                 "data": data, "subject": str(subject).encode("latin-1", "replace")}
        temporary = os.path.join(self.folder, "%d.tmp" % self.count)
        os.makedirs(temporary)
        for name, content in files.items():
            with open(os.path.join(temporary, name), "wb") as f:
                f.write(content)
        os.replace(temporary, os.path.join(self.folder, "%d" % self.count))
        self.count += 1
        return "250 OK queued"

    # CRAM-MD5 (RFC 2195): a fresh challenge, the answer "user hex-digest".
    async def auth_CRAM__MD5(self, server, args):
        challenge = ("<%s@peer.test>" % secrets.token_hex(8)).encode()
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes) or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(PASSWORD, challenge, hashlib.md5).hexdigest().encode()
        ok = user == USER and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == USER
          and auth_data.password == PASSWORD)
    # handled=False: the server itself answers a refusal with 535.
    return AuthResult(success=ok, handled=False)


class PeerController(Controller):
    def __init__(self, folder, **kwargs):
        self.folder = folder
        super().__init__(Recorder(folder), **kwargs)

    def factory(self):
        try:
            with open(os.path.join(self.folder, "config.json")) as f:
                offered = json.load(f).get("mechanisms", MECHANISMS)
        except (OSError, ValueError):
            offered = MECHANISMS
        return SMTP(self.handler, authenticator=authenticator, auth_require_tls=False,
                    auth_exclude_mechanism=[m for m in MECHANISMS if m not in offered],
                    hostname="peer.test")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    controller = PeerController(args.folder, hostname="127.0.0.1", port=args.port)
    controller.start()
    temporary = os.path.join(args.folder, "port.new")
    with open(temporary, "w") as f:
        f.write("%d\n" % args.port)
    os.replace(temporary, os.path.join(args.folder, "port"))
    time.sleep(args.lifetime)
    controller.stop()


if __name__ == "__main__":
    main()
