#!/usr/bin/python3
"""A DNS peer for network tests, over python3-dnslib.

    dns_responder.py --port P --folder DIR [--lifetime S]

DNS clients of the player always use port 53, so the peer takes an address of its own in
127.0.0.0/8 (every address of it is on lo) and listens there on port 53, TCP and UDP; the port
given is not used. Once it listens it writes the address to DIR/address and 53 to DIR/port.

UDP queries get NXDOMAIN. For every TCP query it reads DIR/answers.json, written by the test
before it asks:

    {"records": [{"type": "MX", "pref": 20, "exchange": "mx2.example.test"},
                 {"type": "CNAME", "target": "mail.example.test"}, ...],   (owner: the question's
     "rcode": 0}                                                             name, or "owner")
    {"raw": "hex bytes", "prefix": N, "close": true}   (a reply the test made; prefix: the length
                                                        claimed, default the real one)
    {"silent": true}                                   (reads the query, never answers)

Each TCP query goes to DIR/query-K.bin, K counting from 0. It lives at most --lifetime seconds.
"""
import argparse
import json
import os
import random
import socket
import struct
import threading
import time

from dnslib import CNAME, MX, QTYPE, RCODE, RR, DNSRecord


def own_address():
    rng = random.Random(os.getpid() ^ int(time.time() * 1000))
    while True:
        address = "127.%d.%d.%d" % (rng.randint(1, 254), rng.randint(0, 255), rng.randint(1, 254))
        tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            tcp.bind((address, 53))
            udp.bind((address, 53))
            return address, tcp, udp
        except OSError:
            tcp.close()
            udp.close()


def read_exactly(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def reply_for(query, answers):
    reply = query.reply()
    reply.header.rcode = answers.get("rcode", 0)
    owner = str(query.q.qname)
    for record in answers.get("records", []):
        name = record.get("owner", owner)
        if record["type"] == "MX":
            rdata = MX(record["exchange"], record["pref"])
        else:
            rdata = CNAME(record["target"])
        reply.add_answer(RR(name, getattr(QTYPE, record["type"]), rdata=rdata, ttl=60))
    return reply.pack()


def serve_tcp(conn, folder, number, deadline):
    with conn:
        conn.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            prefix = read_exactly(conn, 2)
            if prefix is None:
                return
            message = read_exactly(conn, struct.unpack(">H", prefix)[0])
            if message is None:
                return
            with open(os.path.join(folder, "query-%d.bin" % number), "wb") as f:
                f.write(message)
            with open(os.path.join(folder, "answers.json")) as f:
                answers = json.load(f)
            if answers.get("silent"):
                while conn.recv(4096):  # until the client gives up
                    pass
                return
            if "raw" in answers:
                body = bytes.fromhex(answers["raw"])
                claimed = answers.get("prefix", len(body))
                conn.sendall(struct.pack(">H", claimed) + body)
                if not answers.get("close"):
                    while conn.recv(4096):
                        pass
                return
            body = reply_for(DNSRecord.parse(message), answers)
            conn.sendall(struct.pack(">H", len(body)) + body)
            while conn.recv(4096):
                pass
        except (OSError, ValueError) as e:
            with open(os.path.join(folder, "errors.txt"), "a") as f:
                f.write("connection %d: %s\n" % (number, e))


def serve_udp(udp, deadline):
    while time.monotonic() < deadline:
        udp.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            message, sender = udp.recvfrom(4096)
            reply = DNSRecord.parse(message).reply()
            reply.header.rcode = RCODE.NXDOMAIN
            udp.sendto(reply.pack(), sender)
        except socket.timeout:
            continue
        except Exception:  # a datagram that is no DNS message: ignored
            continue


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    deadline = time.monotonic() + args.lifetime

    address, tcp, udp = own_address()
    tcp.listen(16)
    threading.Thread(target=serve_udp, args=(udp, deadline), daemon=True).start()
    for name, text in (("address", address), ("port", "53")):
        temporary = os.path.join(args.folder, name + ".new")
        with open(temporary, "w") as f:
            f.write(text)
        os.replace(temporary, os.path.join(args.folder, name))

    number = 0
    while time.monotonic() < deadline:
        tcp.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            conn, _ = tcp.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve_tcp, args=(conn, args.folder, number, deadline), daemon=True).start()
        number += 1


if __name__ == "__main__":
    main()
