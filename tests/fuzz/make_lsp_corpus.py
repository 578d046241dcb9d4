#!/usr/bin/env python3
"""Seeds for the language server's message target, from the transcript tests.

usage: make_lsp_corpus.py TRANSCRIPTS_DIR OUT_DIR

Each transcript's client side (its "-->" messages framed with Content-Length,
and its "raw" bytes) becomes one seed, behind a 0 byte: the target reads such
an input as framed bytes. The same bytes without it are a seed too, read as
the choices from which the target builds its messages.
"""
import hashlib
import pathlib
import re
import sys


def unescape(text):
    return re.sub(rb"\\(x[0-9a-fA-F]{2}|.)", lambda m: {b"r": b"\r", b"n": b"\n", b"t": b"\t"}.get(
        m.group(1), bytes.fromhex(m.group(1)[1:].decode()) if m.group(1)[:1] == b"x" else m.group(1)), text)


def main():
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for path in sorted(source.glob("*.lsp")):
        data = bytearray()
        for line in path.read_bytes().split(b"\n"):
            if line.startswith(b"--> ") and b"@@repeat" not in line:
                body = line[4:]
                data += b"Content-Length: %d\r\n\r\n" % len(body) + body
            elif line.startswith(b"raw "):
                data += unescape(line[4:])
        for seed in (b"\x00" + bytes(data), bytes(data)[:4096]):
            if len(seed) > 1:
                (out / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


if __name__ == "__main__":
    main()
