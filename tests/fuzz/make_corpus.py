#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, taken from the end-to-end cases.

usage: make_corpus.py CASES_DIR OUT_DIR

Writes OUT_DIR/compile (every input file of a case), OUT_DIR/options (each
case's arguments, joined by NUL bytes behind a letter-set byte of 0) and
OUT_DIR/loader (every expected output file, and the inputs given to velkdump).
"""
import hashlib
import pathlib
import re
import sys

HEADER = re.compile(r"^--- (\S+)\s*(.*?)\s*(?:\(([^()]*)\))?\s*$")


def sections(text):
    """(kind, argument, modifiers, lines) for each section of a case file."""
    found = []
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the line feed that ends the file ends its last line
    for line in lines:
        if line.startswith("--- "):
            match = HEADER.match(line)
            kind, arg, mods = match.group(1), match.group(2), (match.group(3) or "").split()
            found.append((kind, arg, mods, []))
        elif found:
            found[-1][3].append(line)
    return found


def content(mods, lines):
    if "hex" in mods:
        data = bytearray()
        for line in lines:
            digits = re.sub(r"\s", "", line.split("#", 1)[0])
            data += bytes.fromhex(digits)
        return bytes(data)
    eol = "\r\n" if "crlf" in mods else "\n"
    text = eol.join(lines) + ("" if "noeol" in mods else eol)
    return text.encode("latin-1") if lines or "noeol" not in mods else b""


def save(folder, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    cases, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for case in sorted(cases.rglob("*.test")):
        found = sections(case.read_text(encoding="latin-1"))
        program = next((l[0] for k, a, m, l in found if k == "program" and l), "velkrc")
        program = next((a for k, a, m, l in found if k == "program" and a), program)
        for kind, arg, mods, lines in found:
            if kind == "file":
                save(out / ("loader" if program == "velkdump" else "compile"), content(mods, lines))
            elif kind == "output":
                save(out / "loader", content(mods, lines))
            elif kind == "args":
                save(out / "options", b"\0" + b"\0".join(l.encode("latin-1") for l in lines))


if __name__ == "__main__":
    main()
