"""Reads and writes messages with Python's email package, for the cross-checks of the mail tests.

describe PATH      prints the decoded subject and from (hex), then one line per leaf part:
                   content type|filename|content id|decoded payload (hex); multipart levels as
                   "multipart/x" lines, depth by leading spaces.
make KIND PATH     writes a message of one kind (see MAKERS).
"""
import email
import email.header
import email.policy
import sys
from email.mime.application import MIMEApplication
from email.mime.image import MIMEImage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText


def header_bytes(value):
    if value is None:
        return "-"
    out = b""
    for chunk, _charset in email.header.decode_header(value):
        out += chunk if isinstance(chunk, bytes) else chunk.encode("latin-1")
    return out.hex()


def describe(path):
    with open(path, "rb") as f:
        msg = email.message_from_bytes(f.read())
    print("subject:" + header_bytes(msg["Subject"]))
    print("from:" + header_bytes(msg["From"]))
    print("defects:%d" % len(msg.defects))

    def walk(part, depth):
        if part.is_multipart():
            print(" " * depth + part.get_content_type())
            for sub in part.get_payload():
                walk(sub, depth + 1)
            return
        payload = part.get_payload(decode=True) or b""
        print(" " * depth + "|".join([part.get_content_type(), part.get_filename() or "",
                                     (part["Content-ID"] or "").strip("<>"), payload.hex()]))

    walk(msg, 0)


def message_mixed():
    m = MIMEMultipart("mixed")
    m.attach(MIMEText("plain body\n", "plain", "iso-8859-1"))
    m.attach(MIMEApplication(bytes(range(256)), Name="data.bin"))
    m["Content-Disposition"] = "inline"
    m.get_payload()[1]["Content-Disposition"] = 'attachment; filename="data.bin"'
    return m


def message_related():
    m = MIMEMultipart("related")
    alt = MIMEMultipart("alternative")
    alt.attach(MIMEText("text version", "plain", "iso-8859-1"))
    alt.attach(MIMEText('<img src="cid:pic1">', "html", "iso-8859-1"))
    m.attach(alt)
    img = MIMEImage(b"\x89PNG fake", "png", name="pic.png")
    img["Content-ID"] = "<pic1>"
    m.attach(img)
    return m


def message_alternative():
    m = MIMEMultipart("alternative")
    m.attach(MIMEText("caf\xe9 = cr\xe8me " * 10, "plain", "iso-8859-1"))  # quoted-printable
    m.attach(MIMEText("<p>html \xe9</p>", "html", "utf-8"))  # Base64
    return m


MAKERS = {
    "mixed": message_mixed,
    "related": message_related,
    "alternative": message_alternative,
}


def make(kind, path, line_end):
    m = MAKERS[kind]()
    m["From"] = "=?iso-8859-1?q?J=E9r=F4me?= <jerome@example.com>"
    m["To"] = "first@example.com,\n second@example.com"
    m["Cc"] = "copy@example.com"
    m["Subject"] = email.header.Header("Subject \xe9t\xe9 " * 6, "iso-8859-1").encode()
    m["X-Priority"] = "2 (High)"
    data = m.as_bytes(policy=email.policy.compat32.clone(linesep=line_end))
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if sys.argv[1] == "describe":
        describe(sys.argv[2])
    else:
        make(sys.argv[2], sys.argv[3], "\r\n" if sys.argv[1] == "make-crlf" else "\n")
