#!/usr/bin/python3
"""The layer check: each top folder uses only the folders beneath it.

    check_layers.py SOURCE_ROOT [LINKS_TSV]

engine/ uses nothing of the project above it, framework/ neither the engine nor anything above it,
hostlib/ only engine/ and framework/; shell/, tools/ and the test, bench and stand-in folders sit on
top. Checked for every project include ("folder/...") of every source and header, and, given the
link list that the build writes (layer-links.tsv), for every project target a target links.
Prints each breach and exits 1 when there is one.
"""
import os
import re
import sys

ALLOWED = {
    "engine": {"engine"},
    "framework": {"framework"},
    "hostlib": {"engine", "framework", "hostlib"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_.-]+)/')
SOURCES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")


def layer_of(relative):
    return relative.replace("\\", "/").split("/", 1)[0]


def include_breaches(root):
    for layer, allowed in ALLOWED.items():
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in files:
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        used = match.group(1)
                        if used in ALLOWED or used in ("shell", "tools", "standin", "tests", "bench", "examples"):
                            if used not in allowed:
                                yield f"{os.path.relpath(path, root)}:{number}: {layer}/ includes {used}/"


def link_breaches(root, links):
    with open(links, encoding="utf-8") as table:
        for row in table:
            parts = row.rstrip("\n").split("\t")
            if len(parts) != 4:
                continue
            target, folder, linked, linked_folder = parts
            layer = layer_of(os.path.relpath(folder, root))
            used = layer_of(os.path.relpath(linked_folder, root))
            if layer in ALLOWED and used not in ALLOWED[layer] and not used.startswith(".."):
                yield f"target {target} ({layer}/) links {linked} ({used}/)"


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    breaches = list(include_breaches(root))
    if len(sys.argv) == 3:
        breaches += link_breaches(root, sys.argv[2])
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
