#!/usr/bin/env python3
"""Benchmark of the language server on the 30,000-message script.

    bench/velkls.py build/velkls build/velkc [--rounds N]

Prints one table: the time from a one-character didChange to the diagnostics
it brings (median and minimum over the rounds), velkc --check on the same text
for comparison, a hover and the whole outline (both compile the script again),
and the memory velkls holds per open document (resident memory after opening 8
copies of the script, less before, divided by 8). Goal: a change within
2 x velkc --check.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

DOCUMENTS = 8


class Server:
    def __init__(self, program):
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1

    def send(self, message):
        body = json.dumps(message).encode()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.proc.stdout.readline()
            if line in (b"\r\n", b""):
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(self.proc.stdout.read(length))

    def request(self, method, params):
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        self.next_id += 1
        while True:
            reply = self.receive()
            if "id" in reply and "method" not in reply:
                return reply

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def diagnostics(self):
        while True:
            message = self.receive()
            if message.get("method") == "textDocument/publishDiagnostics":
                return message["params"]

    def rss_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.proc.wait(timeout=30)


def velkc_check_ms(velkc, script, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        subprocess.run([velkc, "--check", script], check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times), min(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("velkls")
    parser.add_argument("velkc")
    parser.add_argument("--rounds", type=int, default=40)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.rc")
        size, _ = gen.write_messages(script, 30000)
        with open(script, encoding="ascii") as f:
            text = f.read()
        server = Server(os.path.abspath(args.velkls))
        server.request("initialize", {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}})
        server.notify("initialized", {})
        uri = "file://" + script
        server.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "velkrc", "version": 1, "text": text}})
        server.diagnostics()
        # Line 5 (0-based 4) holds the first entry: 2 spaces, "1", a blank and
        # its text; the change turns the text's second letter over and back.
        times = []
        for version in range(2, args.rounds + 2):
            letter = "ab"[version % 2]
            start = time.perf_counter()
            server.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": version},
                "contentChanges": [{"range": {"start": {"line": 4, "character": 6},
                                              "end": {"line": 4, "character": 7}},
                                    "text": letter}]})
            published = server.diagnostics()
            times.append((time.perf_counter() - start) * 1000)
            # Each of the 20 message files is 98.4 % full: 20 warnings, no other report.
            if len(published["diagnostics"]) != 20:
                sys.exit("unexpected diagnostics after a change: %s" % published["diagnostics"][:3])
        before = server.rss_kib()
        for k in range(DOCUMENTS):
            server.notify("textDocument/didOpen", {"textDocument": {
                "uri": uri + ".%d" % k, "languageId": "velkrc", "version": 1, "text": text}})
            server.diagnostics()
        per_document = (server.rss_kib() - before) / DOCUMENTS
        # Requests that build the script's parts again: a hover on the first
        # entry's number, and the whole outline.
        def timed(method, params, rounds):
            spent = []
            for _ in range(rounds):
                start = time.perf_counter()
                reply = server.request(method, params)
                spent.append((time.perf_counter() - start) * 1000)
                if reply.get("result") is None:
                    sys.exit("%s gave no result: %s" % (method, str(reply)[:200]))
            return statistics.median(spent), min(spent), rounds
        hover = timed("textDocument/hover", {"textDocument": {"uri": uri},
                                             "position": {"line": 4, "character": 2}}, args.rounds)
        outline = timed("textDocument/documentSymbol", {"textDocument": {"uri": uri}},
                        max(3, args.rounds // 10))
        server.close()
        check_median, check_min = velkc_check_ms(args.velkc, script, args.rounds)
    change_median, change_min = statistics.median(times), min(times)
    print("| case | script bytes | median ms | min ms | runs |")
    print("|---|---|---|---|---|")
    print("| velkls one-character didChange to diagnostics, 30,000 messages | %d | %.2f | %.2f | %d |"
          % (size, change_median, change_min, len(times)))
    print("| velkc --check, 30,000 messages | %d | %.2f | %.2f | %d |"
          % (size, check_median, check_min, args.rounds))
    print("| velkls hover on an entry number, 30,000 messages | %d | %.2f | %.2f | %d |"
          % ((size,) + hover))
    print("| velkls outline (30,000 entries), 30,000 messages | %d | %.2f | %.2f | %d |"
          % ((size,) + outline))
    print()
    print("memory held per open document: %.0f KiB (script %d KiB)" % (per_document, size // 1024))
    ratio = change_median / check_median
    print("goal: change / velkc --check <= 2: %.2f / %.2f ms = %.2f %s"
          % (change_median, check_median, ratio, "met" if ratio <= 2 else "NOT met"))


if __name__ == "__main__":
    main()
