#!/usr/bin/env python3
"""Seeds for the language server's features target, from the script seeds.

usage: make_features_corpus.py SCRIPT_SEEDS_DIR OUT_DIR

The target reads three bytes of choices (encoding, edit, request, place) and
then a small script: each script seed of at most 1 KiB gets three such bytes
in front, varied from seed to seed so that every request is asked.
"""
import pathlib
import sys


def main():
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    small = sorted(p for p in source.iterdir() if p.is_file() and p.stat().st_size <= 1024)
    for n, seed in enumerate(small):
        choices = bytes([n % 256, n * 7 % 128, n * 13 % 40])
        (out / seed.name).write_bytes(choices + seed.read_bytes())


if __name__ == "__main__":
    main()
