"""Python's email package on the benchmark's message: bench_mail.py generate|parse|decode PATH ATTACHMENT.

Prints the best of three times in seconds."""
import email
import email.policy
import sys
import time
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText


def generate(attachment):
    m = MIMEMultipart("mixed")
    m["From"] = "bench@example.com"
    m["To"] = "reader@example.com"
    m["Subject"] = "benchmark"
    m.attach(MIMEText("a short text\n", "plain", "iso-8859-1"))
    part = MIMEApplication(attachment, Name="data.bin")
    part["Content-Disposition"] = 'attachment; filename="data.bin"'
    m.attach(part)
    return m.as_bytes(policy=email.policy.compat32.clone(linesep="\r\n"))


def main():
    what, path, attachment_path = sys.argv[1:4]
    with open(attachment_path, "rb") as f:
        attachment = f.read()
    with open(path, "rb") as f:
        message = f.read()
    best = 1e30
    for _ in range(3):
        start = time.perf_counter()
        if what == "generate":
            generate(attachment)
        else:
            parsed = email.message_from_bytes(message)
            if what == "decode":
                for part in parsed.walk():
                    if not part.is_multipart():
                        part.get_payload(decode=True)
        best = min(best, time.perf_counter() - start)
    print(best)


main()
