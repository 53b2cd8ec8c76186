#!/usr/bin/python3
"""lumox classes --json lists the built-ins and the host classes of the build, with their members.

    classes-test.py LUMOX [EMULATOR...]
"""
import json
import subprocess
import sys

# Globals and members every build offers (member: kind), a sample of each kind of entry.
EXPECTED = {
    "StringStream": {"compress": "method", "eof": "read-only", "length": "read/write", "readFromFile": "method"},
    "FileStream": {},
    "Stream": {"pos": "read/write", "readLine": "method", "close": "method"},
    "Encryption": {"md5": "method", "blowfishEncode": "method"},
    "Struct": {"fromPointer": "method", "align": "read/write", "structSize": "read-only"},
    "StructArray": {},
    "Dll": {"registerFunction": "method", "getPointerValue": "method"},
    "DllParam": {},
    "Array": {"push": "method", "length": "read/write"},
    "String": {"charAt": "method", "length": "read-only"},
    "RegExp": {"exec": "method", "lastIndex": "read/write"},
    "Date": {"getTime": "method"},
    "Math": {"abs": "method"},
    "Number": {"MAX_VALUE": "constant"},
    "Object": {}, "Function": {}, "Boolean": {},
    "parseInt": {}, "trace": {}, "eval": {},
    "$STREAM_IN": {},
}


def main():
    command = sys.argv[2:] + sys.argv[1:2]  # the emulator's words (Wine) first, then the tool
    result = subprocess.run(command + ["classes", "--json"], capture_output=True, text=True)
    if result.returncode != 0:
        print(f"FAIL: exit {result.returncode}: {result.stderr}")
        return 1
    entries = {entry["name"]: entry for entry in json.loads(result.stdout)}
    failures = 0
    for name, members in EXPECTED.items():
        if name not in entries:
            print(f"FAIL: {name} is not listed")
            failures += 1
            continue
        listed = {m["name"]: m["kind"] for m in entries[name]["members"]}
        if entries[name].get("sameAs"):
            listed = {m["name"]: m["kind"] for m in entries[entries[name]["sameAs"]]["members"]}
        for member, kind in members.items():
            if listed.get(member) != kind:
                print(f"FAIL: {name}.{member} is {listed.get(member)}, want {kind}")
                failures += 1
    if entries.get("FileStream", {}).get("sameAs") != "Stream":
        print("FAIL: FileStream is not listed as the same class as Stream")
        failures += 1
    text = subprocess.run(command + ["classes"], capture_output=True, text=True)
    if text.returncode != 0 or "StringStream class: [object StringStream]" not in text.stdout:
        print(f"FAIL: the text form: exit {text.returncode}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
