#!/usr/bin/python3
"""An nginx peer for the HTTP tests, serving fixed files on 127.0.0.1.

    http_peer.py --port P --folder DIR --mode plain|tls|self-signed|bench

It writes the served files, the configuration and (for tls) the certificates into DIR, then
becomes `nginx -c DIR/nginx.conf -p DIR` in the foreground. The files:

    /present.txt          "present\\n"
    /big.bin              1 MiB, byte i = (i * 7 + i // 256) % 256
    /stamped.txt          modified 2021-03-04 05:06:07 UTC
    /redirect             302 to /present.txt
    /long-header          carries X-Long-Value, 300 characters "0123456789..." over and over
    /missing.txt          404

bench: plain, with /bench.bin as well (200 MiB of zeros, a sparse file); once nginx answers,
curl fetches it and writes its rate in MB/s to DIR/curl-rate.txt, for the benchmark to set
beside its own.

tls: the server certificate for `localhost` is signed by the test CA of the build tree
(DIR/../../test-ca/: ca.pem, ca.der, made once with openssl; the tests trust it in their prefix
and never remove it). self-signed: a certificate for `localhost` signed by itself.
"""
import argparse
import calendar
import os
import socket
import subprocess
import time

BENCH_BYTES = 200 * 1024 * 1024


def big_bytes():
    return bytes((i * 7 + i // 256) % 256 for i in range(1 << 20))


def openssl(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def test_ca(folder):
    """The build tree's test CA, made on first use."""
    ca = os.path.join(os.path.dirname(os.path.dirname(folder)), "test-ca")
    os.makedirs(ca, exist_ok=True)
    if not os.path.exists(os.path.join(ca, "ca.der")):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
                "-keyout", os.path.join(ca, "ca.key"), "-out", os.path.join(ca, "ca.pem"),
                "-subj", "/CN=Lumox test CA",
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        openssl("x509", "-in", os.path.join(ca, "ca.pem"), "-outform", "DER",
                "-out", os.path.join(ca, "ca.der.new"))
        os.replace(os.path.join(ca, "ca.der.new"), os.path.join(ca, "ca.der"))
    return ca


def server_certificate(folder, mode):
    key, cert = os.path.join(folder, "server.key"), os.path.join(folder, "server.pem")
    if mode == "self-signed":
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
                "-keyout", key, "-out", cert, "-subj", "/CN=localhost",
                "-addext", "subjectAltName=DNS:localhost")
        return key, cert
    ca = test_ca(folder)
    csr, ext = os.path.join(folder, "server.csr"), os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
            "-subj", "/CN=localhost")
    openssl("x509", "-req", "-in", csr, "-CA", os.path.join(ca, "ca.pem"),
            "-CAkey", os.path.join(ca, "ca.key"), "-CAcreateserial", "-days", "3650",
            "-extfile", ext, "-out", cert)
    return key, cert


def write_files(root):
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "present.txt"), "w") as f:
        f.write("present\n")
    with open(os.path.join(root, "big.bin"), "wb") as f:
        f.write(big_bytes())
    stamped = os.path.join(root, "stamped.txt")
    with open(stamped, "w") as f:
        f.write("stamped\n")
    when = calendar.timegm((2021, 3, 4, 5, 6, 7))
    os.utime(stamped, (when, when))


def measure_curl(folder, port):
    """In a child: waits for nginx, then times curl fetching /bench.bin."""
    if os.fork() != 0:
        return
    try:
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
                break
            except OSError:
                time.sleep(0.05)
        out = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{size_download} %{time_total}",
                              "http://127.0.0.1:%d/bench.bin" % port],
                             capture_output=True, text=True, timeout=300).stdout.split()
        size, seconds = int(out[0]), float(out[1])
        with open(os.path.join(folder, "curl-rate.txt.new"), "w") as f:
            f.write("%.1f\n" % (size / seconds / 1e6 if size == BENCH_BYTES and seconds > 0 else 0))
        os.replace(os.path.join(folder, "curl-rate.txt.new"), os.path.join(folder, "curl-rate.txt"))
    finally:
        os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--mode", choices=["plain", "tls", "self-signed", "bench"], default="plain")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    root = os.path.join(folder, "www")
    write_files(root)
    if args.mode == "bench":
        with open(os.path.join(root, "bench.bin"), "wb") as f:
            f.truncate(BENCH_BYTES)
    # The worker runs as nobody: what it serves must be readable by all.
    for path, dirs, files in os.walk(folder):
        os.chmod(path, 0o755)
        for name in files:
            os.chmod(os.path.join(path, name), 0o644)
    tls = ""
    listen = "listen 127.0.0.1:%d;" % args.port
    if args.mode in ("tls", "self-signed"):
        key, cert = server_certificate(folder, args.mode)
        listen = "listen 127.0.0.1:%d ssl;" % args.port
        tls = "ssl_certificate %s; ssl_certificate_key %s;" % (cert, key)
    long_value = ("0123456789" * 30)[:300]
    temp = os.path.join(folder, "temp")
    conf = """
daemon off;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log {folder}/access.log;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
    default_type text/plain;
    server {{
        {listen}
        server_name localhost;
        {tls}
        root {root};
        location = /redirect {{ return 302 /present.txt; }}
        location = /long-header {{ add_header X-Long-Value "{long_value}"; return 200 "long\\n"; }}
    }}
}}
""".format(folder=folder, temp=temp, listen=listen, tls=tls, root=root, long_value=long_value)
    os.makedirs(temp, exist_ok=True)
    with open(os.path.join(folder, "nginx.conf"), "w") as f:
        f.write(conf)
    if args.mode == "bench":
        measure_curl(folder, args.port)
    os.execv("/usr/sbin/nginx", ["nginx", "-c", os.path.join(folder, "nginx.conf"), "-p", folder])


if __name__ == "__main__":
    main()
