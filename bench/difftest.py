#!/usr/bin/env python3
"""Differential test: runs two builds of velkrc and velkc over the same
randomly generated scripts and compares everything a user can see: the exit
status, stdout, stderr and every file left in the folder, byte for byte.

    bench/difftest.py OLD_DIR NEW_DIR [--count N] [--seed S] [--jobs J] [--keep DIR]

OLD_DIR and NEW_DIR each hold a `velkrc` and a `velkc` program (a build
folder, or a copy of the programs of an older build). A script that makes
the two disagree is written to --keep (default: a temporary folder) with the
runs that differ; the seed of each script is printed, so that

    bench/difftest.py OLD NEW --seed S --count 1

reproduces it. The scripts mix every section kind with comments in every
place, CR LF and lone CR, escapes, NUL and Ctrl-Z bytes, texts past the
kept length, long numbers, keywords in any case, interleaved color and
velkcol statements past 64 KiB of output, and random faults; some are larger
than the reader's 64 KiB buffer, so that every kind of symbol meets a refill.
"""

import argparse
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Each run: the program and its arguments; "{s}" is the script's name.
RUNS = [
    ("velkrc", ["-c", "{s}"]),
    ("velkrc", ["-l", "{s}"]),
    ("velkc", ["--stats", "{s}"]),
    ("velkc", ["--highest", "{s}"]),
]

KEYWORDS = ["begin", "end", "output", "message", "menu", "mainmenu", "menuitem", "linein",
            "prompt", "default", "format", "palettergb", "rgb", "color", "velkcol", "wincol"]


class Gen:
    """Writes one script as a list of byte pieces."""

    def __init__(self, rnd):
        self.r = rnd
        self.out = []
        self.crlf = rnd.random() < 0.25
        self.comment_rate = rnd.choice([0.0, 0.02, 0.1, 0.5])
        self.fault_rate = rnd.choice([0.0, 0.0, 0.0, 0.002, 0.02])

    # -- pieces

    def nl(self):
        return b"\r\n" if self.crlf and self.r.random() < 0.9 else b"\n"

    def comment(self):
        r = self.r
        body = bytearray()
        for _ in range(r.choice([0, 1, 3, 10, 40, 200])):
            c = r.random()
            if c < 0.6:
                body += bytes([r.randint(0x20, 0x7e)])
            elif c < 0.7:
                body += self.nl()
            elif c < 0.8:
                body += b"*"
            elif c < 0.85:
                body += b"/"
            elif c < 0.9:
                body += b"**"
            else:
                body += bytes([r.randint(0, 255)])
        body = body.replace(b"*/", b"* /")
        return b"/*" + bytes(body) + b"*/"

    def sep(self):
        r = self.r
        pieces = []
        for _ in range(r.choice([1, 1, 1, 2, 3])):
            c = r.random()
            if c < 0.5:
                pieces.append(b" ")
            elif c < 0.65:
                pieces.append(self.nl())
            elif c < 0.75:
                pieces.append(b"\t")
            elif c < 0.8:
                pieces.append(b" " * r.randint(2, 80))
            elif c < 0.85:
                pieces.append(self.nl() + b"  ")
            else:
                pieces.append(b" ")
            if r.random() < self.comment_rate:
                pieces.append(self.comment())
        return b"".join(pieces)

    def word(self, w):
        r = self.r
        if r.random() < 0.1:
            w = "".join(ch.upper() if r.random() < 0.5 else ch for ch in w)
        b = w.encode()
        if r.random() < self.comment_rate * 0.2 and len(b) > 1:
            # A comment inside a word joins its two halves.
            cut = r.randint(1, len(b) - 1)
            b = b[:cut] + self.comment() + b[cut:]
        return b

    def number(self, lo=0, hi=60):
        r = self.r
        c = r.random()
        if c < 0.85:
            v = r.randint(lo, hi)
        elif c < 0.9:
            v = r.choice([0, 1, 255, 256, 1000, 16383, 16384, 32767, 32768, 65535, 65536, 70000])
        elif c < 0.95:
            return (r.choice(["-", "+"]) + str(r.randint(0, 300))).encode()
        else:
            return ("9" * r.randint(5, 600)).encode()
        s = str(v)
        if r.random() < 0.05:
            s = "0" * r.randint(1, 5) + s
        return s.encode()

    def string(self, long_rate=0.02):
        r = self.r
        c = r.random()
        if c < long_rate:
            n = r.choice([300, 510, 511, 512, 513, 600, 2000])
        elif c < 0.3:
            n = r.randint(0, 8)
        else:
            n = r.randint(5, 60)
        body = bytearray()
        while len(body) < n:
            c = r.random()
            if c < 0.9:
                body += bytes([r.choice(b"abcdefghijklmnopqrstuvwxyz ABCDEFXYZ0123456789.,:;!?()")])
            elif c < 0.95:
                body += r.choice([b"\\n", b"\\t", b"\\\\", b"\\\"", b"\\'", b"\\a", b"\\x4",
                                  b"\\x41", b"\\xg", b"\\101", b"\\7", b"\\777", b"\\400",
                                  b"\\q rest of line", b"\\" + self.nl(), b"\\0"])
            elif c < 0.96:
                body += b"\x00"
            elif c < 0.97:
                body += bytes([r.randint(128, 255)])
            elif c < 0.98:
                body += b"\r"
            elif c < 0.99:
                body += self.comment()
            else:
                body += b"/"
        if r.random() < 0.01:
            return b'"' + bytes(body) + self.nl()  # a string cut by its newline
        return b'"' + bytes(body) + b'"'

    def fault(self):
        r = self.r
        return r.choice([
            lambda: self.word(r.choice(KEYWORDS)),
            lambda: self.string(),
            lambda: self.number(),
            lambda: b"junkword",
            lambda: bytes([r.choice(b"@#$%^&=[]{};,.")]),
            lambda: b"\x00",
            lambda: b"\x1a" if r.random() < 0.2 else b"x",
            lambda: b"\r",
            lambda: b"",
        ])()

    def emit(self, *tokens):
        for t in tokens:
            if self.r.random() < self.fault_rate:
                c = self.r.random()
                if c < 0.4:
                    continue  # a symbol missing
                if c < 0.7:
                    t = self.fault()  # a symbol of the wrong kind
                else:
                    self.out.append(self.fault() + self.sep())  # a symbol too many
            self.out.append(t)
            self.out.append(self.sep())

    def name(self, ext):
        return self.word("f%d.%s" % (self.r.randint(0, 3), ext))

    # -- sections

    def messages(self):
        r = self.r
        self.emit(b"begin", self.word("message"), self.word("output"), self.name("msg"))
        count = r.choice([0, 1, 3, 20, 200, 1500, 1600])
        hi = max(count + 5, 10)
        order = list(range(1, count + 1))
        if r.random() < 0.5:
            r.shuffle(order)
        for n in order:
            num = str(n).encode() if r.random() < 0.97 else self.number(0, hi)
            self.emit(num, self.string())
        self.emit(self.word("end"), self.word("message"))

    def menus(self):
        r = self.r
        self.emit(b"begin", self.word("menu"), self.word("output"), self.name("mnu"))
        count = r.choice([0, 1, 5, 50, 400])
        for n in range(1, count + 1):
            num = str(n).encode() if r.random() < 0.95 else self.number(0, count + 3)
            if r.random() < 0.6:
                self.emit(self.word("mainmenu"), self.string(0.05), num, self.word("begin"))
                for v in range(r.choice([0, 1, 3, 8, 260 if r.random() < 0.05 else 2])):
                    self.emit(self.word("menuitem"), self.string(0.05), self.number(0, 300))
                self.emit(self.word("end"))
            else:
                self.emit(self.word("linein"), num, self.word("prompt"), self.string(0.05),
                          self.number(0, 300), self.number(0, 300), self.word("default"),
                          self.string(0.05), self.word("format"), self.string(0.05))
        self.emit(self.word("end"), self.word("menu"))

    def colors(self):
        r = self.r
        self.emit(b"begin", self.word("color"), self.word("output"), self.name("col"))
        shape = r.random()
        if shape < 0.15:
            # Alternating statements past 64 KiB of output.
            count = r.choice([6600, 7000, 8000])
        else:
            count = r.choice([0, 1, 10, 100, 2000])
        for i in range(count):
            if shape < 0.15 or r.random() < 0.5:
                kind = r.random()
                if kind < 0.4:
                    self.emit(self.word("color"), self.number(0, 9999), self.word("rgb"),
                              self.number(0, 255), self.number(0, 255), self.number(0, 255))
                elif kind < 0.7:
                    self.emit(self.word("color"), self.number(0, 9999), self.word("palettergb"),
                              self.number(0, 63), self.number(0, 63), self.number(0, 63))
                else:
                    self.emit(self.word("color"), self.number(0, 9999), self.word("wincol"),
                              self.number(0, 15))
            if shape < 0.15 or r.random() < 0.5:
                self.emit(self.word("velkcol"), self.number(0, 99), self.number(0, 9))
        self.emit(self.word("end"), self.word("color"))

    def script(self):
        r = self.r
        if r.random() < 0.3:
            self.out.append(self.comment() + self.nl())
        self.emit(self.word("begin"))
        for _ in range(r.choice([1, 1, 2, 3, 5])):
            r.choice([self.messages, self.menus, self.colors])()
        if r.random() < 0.95:
            self.emit(self.word("end"))
        if r.random() < 0.1:
            self.out.append(self.fault())
        data = b"".join(self.out)
        if r.random() < 0.05 and data:
            # A cut at any byte: strings, comments and sections left open.
            data = data[:r.randint(0, len(data))]
        return data


def make_script(seed):
    return Gen(random.Random(seed)).script()


def run_one(program_dir, program, args, script_bytes, work):
    os.makedirs(work)
    script = os.path.join(work, "s.rc")
    with open(script, "wb") as f:
        f.write(script_bytes)
    argv = [os.path.join(program_dir, program)] + [a.format(s="s.rc") for a in args]
    try:
        r = subprocess.run(argv, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60)
        result = [("status", str(r.returncode).encode()), ("stdout", r.stdout),
                  ("stderr", r.stderr)]
    except subprocess.TimeoutExpired:
        result = [("status", b"timeout")]
    files = []
    for root, dirs, names in os.walk(work):
        dirs.sort()
        for n in sorted(names):
            path = os.path.join(root, n)
            with open(path, "rb") as f:
                files.append(("file " + os.path.relpath(path, work), f.read()))
    shutil.rmtree(work)
    return result + files


def check(job):
    seed, old_dir, new_dir, tmp = job
    data = make_script(seed)
    differences = []
    for i, (program, args) in enumerate(RUNS):
        base = os.path.join(tmp, "%d-%d" % (seed, i))
        old = run_one(old_dir, program, args, data, base + "-old")
        new = run_one(new_dir, program, args, data, base + "-new")
        if old != new:
            differences.append((program, args, old, new))
    return seed, len(data), differences


def describe(old, new):
    lines = []
    old_d, new_d = dict(old), dict(new)
    for key in sorted(set(old_d) | set(new_d)):
        if old_d.get(key) != new_d.get(key):
            a, b = old_d.get(key), new_d.get(key)
            lines.append("  %s: old %s, new %s" % (
                key, "missing" if a is None else "%d bytes %r" % (len(a), a[:120]),
                "missing" if b is None else "%d bytes %r" % (len(b), b[:120])))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(prog="bench/difftest.py")
    ap.add_argument("old", help="folder with the reference velkrc and velkc")
    ap.add_argument("new", help="folder with the velkrc and velkc under test")
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1, help="seed of the first script")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", help="folder for the scripts that differ")
    args = ap.parse_args()
    for d in (args.old, args.new):
        for p in ("velkrc", "velkc"):
            if not os.access(os.path.join(d, p), os.X_OK):
                sys.exit("no %s in %s" % (p, d))
    old_dir, new_dir = os.path.abspath(args.old), os.path.abspath(args.new)
    tmp = tempfile.mkdtemp(prefix="velkrc-difftest-")
    keep = args.keep or tempfile.mkdtemp(prefix="velkrc-difftest-failed-")
    os.makedirs(keep, exist_ok=True)
    jobs = [(s, old_dir, new_dir, tmp) for s in range(args.seed, args.seed + args.count)]
    failed = 0
    total_bytes = 0
    with multiprocessing.Pool(args.jobs) as pool:
        for seed, size, differences in pool.imap_unordered(check, jobs, chunksize=4):
            total_bytes += size
            if not differences:
                continue
            failed += 1
            with open(os.path.join(keep, "%d.rc" % seed), "wb") as f:
                f.write(make_script(seed))
            for program, argv, old, new in differences:
                print("seed %d (%d bytes): %s %s differs" % (seed, size, program, " ".join(argv)))
                print(describe(old, new))
    shutil.rmtree(tmp, ignore_errors=True)
    print("%d scripts (%d bytes) x %d runs: %d differ%s" % (
        args.count, total_bytes, len(RUNS), failed,
        "; scripts kept in %s" % keep if failed else ""))
    if not failed and not args.keep:
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
