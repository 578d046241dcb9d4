#!/usr/bin/env python3
"""The language server against an editor's budget, on large scripts.

    bench/velkls_budget.py build/velkls [--quick] [--only ROW,...]

A client in a thread of its own reads everything the server sends and stamps
each message with the time it arrived, so that requests and notifications go
out as an editor sends them, without waiting for the replies. Rows:

- outline: a fresh server opens the 30,000- and the 200,000-message script and
  is asked for the outline (documentSymbol) and the folding ranges, each right
  after a one-character change (the diagnostics of the change come first, and
  are in the time) and again of the same text; then the server's peak
  resident memory (VmHWM) against the script's size.
- typing: on the 30,000 messages, words of five keystrokes 60 ms apart, each
  keystroke a didChange and a code action at the cursor, then a pause in which
  the folding ranges are asked for after 200 ms and the outline after 350 ms;
  keystroke -> diagnostics is the time from a change to the first diagnostics
  of its version or a later one.
- burst: 1,000 one-character changes sent back to back, then a hover; the
  final diagnostics after the last change, and the text checked by hovers.
- actions: the 30,000 messages with every string left open; code actions on a
  200-line selection and on the whole document; every fix is applied as an
  editor would, and the script it gives must have no report left.

Goals: outline <= 50 ms (30,000) and <= 400 ms (200,000), folding <= 20 ms,
peak memory <= 8 x the script; typing p90 <= 50 ms; burst <= 200 ms; code
actions <= 200 ms.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

TIMEOUT = 120.0


class Client:
    def __init__(self, program):
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1
        self.lock = threading.Condition()
        self.messages = []  # (arrival time, message)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.wlock = threading.Lock()

    def _read(self):
        out = self.proc.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if line == b"":
                    with self.lock:
                        self.messages.append((time.perf_counter(), None))
                        self.lock.notify_all()
                    return
                if line == b"\r\n":
                    break
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":")[1])
            body = out.read(length)
            # A message has arrived when its last byte has: parsing it is the client's time.
            arrived = time.perf_counter()
            message = json.loads(body)
            with self.lock:
                self.messages.append((arrived, message))
                self.lock.notify_all()

    def send(self, message):
        body = json.dumps(message).encode()
        with self.wlock:
            self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
            self.proc.stdin.flush()
        return time.perf_counter()

    def request(self, method, params):
        rid = self.next_id
        self.next_id += 1
        sent = self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params})
        return rid, sent

    def notify(self, method, params):
        return self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def wait_for(self, test, start=0):
        """The first message from index `start` on that passes `test`: (index, time, message)."""
        deadline = time.perf_counter() + TIMEOUT
        with self.lock:
            i = start
            while True:
                while i < len(self.messages):
                    at, message = self.messages[i]
                    if message is None:
                        sys.exit("the server ended")
                    if test(message):
                        return i, at, message
                    i += 1
                left = deadline - time.perf_counter()
                if left <= 0:
                    return None
                self.lock.wait(left)

    def reply(self, rid):
        found = self.wait_for(lambda m: m.get("id") == rid and "method" not in m)
        if found is None:
            return None, None
        return found[1], found[2]

    def call(self, method, params):
        rid, sent = self.request(method, params)
        at, message = self.reply(rid)
        if message is None:
            return None, None
        return (at - sent) * 1000, message

    def diagnostics_of(self, uri, version, start=0):
        def test(m):
            if m.get("method") != "textDocument/publishDiagnostics":
                return False
            p = m["params"]
            return p["uri"] == uri and p.get("version", -1) >= version
        return self.wait_for(test, start)

    def peak_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        try:
            self.request("shutdown", None)
            self.notify("exit", None)
            self.proc.wait(timeout=30)
        except Exception:
            self.proc.kill()


def start(program, text, uri):
    client = Client(program)
    client.call("initialize", {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}})
    client.notify("initialized", {})
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "velkrc", "version": 1, "text": text}})
    if client.diagnostics_of(uri, 1) is None:
        sys.exit("no diagnostics after opening")
    return client


def entry_line(n):
    """0-based line of message n (from 1) in a gen.write_messages script."""
    section, local = divmod(n - 1, gen.MESSAGES_PER_SECTION)
    return 2 + section * (gen.MESSAGES_PER_SECTION + 3) + 2 + local


def count_symbols(symbols):
    return sum(1 + count_symbols(s.get("children", [])) for s in symbols)


def row(name, size, values, runs):
    shown = ["%.2f" % v for v in values]
    return "| %s | %d | %s | %s | %s | %d |" % (
        name, size, shown[0] if values else "-", shown[1] if values else "-",
        shown[2] if values else "-", runs)


def summary(values):
    if not values:
        return []
    ordered = sorted(values)
    return [statistics.median(ordered), ordered[int(0.9 * (len(ordered) - 1))], ordered[0]]


def outline_rows(program, work, counts, rounds, rows, goals):
    for count in counts:
        path = os.path.join(work, "m%d.rc" % count)
        size, _ = gen.write_messages(path, count)
        with open(path, encoding="ascii") as f:
            text = f.read()
        uri = "file://" + path
        client = start(program, text, uri)
        times = {"textDocument/documentSymbol": [], "textDocument/foldingRange": []}
        after_change = {"textDocument/documentSymbol": [], "textDocument/foldingRange": []}
        want = count + (count + gen.MESSAGES_PER_SECTION - 1) // gen.MESSAGES_PER_SECTION
        version = 1
        line = entry_line(1)
        for r in range(rounds):
            for method in times:
                # Right after a one-character change (its diagnostics come
                # first), then asked again of the same text.
                version += 1
                client.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri, "version": version},
                    "contentChanges": [{"range": {"start": {"line": line, "character": 6},
                                                  "end": {"line": line, "character": 7}},
                                        "text": "ab"[version % 2]}]})
                for into in (after_change, times):
                    spent, message = client.call(method, {"textDocument": {"uri": uri}})
                    if message is None or "result" not in message:
                        sys.exit("%s gave no result" % method)
                    into[method].append(spent)
                    if method.endswith("documentSymbol") and count_symbols(message["result"]) != want:
                        # Each section and each of its messages.
                        sys.exit("the outline holds %d symbols, not %d"
                                 % (count_symbols(message["result"]), want))
        peak = client.peak_kib()
        client.close()
        symbols = summary(times["textDocument/documentSymbol"])
        folding = summary(times["textDocument/foldingRange"])
        symbols_changed = summary(after_change["textDocument/documentSymbol"])
        folding_changed = summary(after_change["textDocument/foldingRange"])
        rows.append(row("documentSymbol, %d messages, right after a change" % count, size,
                        symbols_changed, rounds))
        rows.append(row("documentSymbol, %d messages, asked again" % count, size, symbols, rounds))
        rows.append(row("foldingRange, %d messages, right after a change" % count, size,
                        folding_changed, rounds))
        rows.append(row("foldingRange, %d messages, asked again" % count, size, folding, rounds))
        ratio = peak * 1024 / size
        rows.append("| peak memory, %d messages: %d KiB | %d | %.2f x the script | | | |"
                    % (count, peak, size, ratio))
        if count == 30000:
            goals.append(("documentSymbol median, 30,000 messages, right after a change", 50,
                          symbols_changed[0], "ms"))
            goals.append(("documentSymbol median, 30,000 messages, asked again", 50, symbols[0], "ms"))
            goals.append(("foldingRange median, 30,000 messages, right after a change", 20,
                          folding_changed[0], "ms"))
            goals.append(("foldingRange median, 30,000 messages, asked again", 20, folding[0], "ms"))
        else:
            goals.append(("documentSymbol median, %d messages, right after a change" % count, 400,
                          symbols_changed[0], "ms"))
            goals.append(("documentSymbol median, %d messages, asked again" % count, 400,
                          symbols[0], "ms"))
        goals.append(("peak memory / script, %d messages" % count, 8, ratio, "x"))


def typing_row(program, work, words, rows, goals):
    path = os.path.join(work, "typing.rc")
    size, _ = gen.write_messages(path, 30000)
    with open(path, encoding="ascii") as f:
        text = f.read()
    uri = "file://" + path
    client = start(program, text, uri)
    version = 1
    latencies = []
    pending = []  # (version, time sent)
    idle_requests = []  # (what, (id, time sent))
    # The typist types into message 15,000's text, one word after another.
    line = entry_line(15000)
    column = 8
    for w in range(words):
        for k in range(5):
            version += 1
            sent = client.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": version},
                "contentChanges": [{"range": {"start": {"line": line, "character": column},
                                              "end": {"line": line, "character": column}},
                                    "text": "abcde"[k]}]})
            column += 1
            pending.append((version, sent))
            client.request("textDocument/codeAction", {
                "textDocument": {"uri": uri},
                "range": {"start": {"line": line, "character": column},
                          "end": {"line": line, "character": column}},
                "context": {"diagnostics": []}})
            time.sleep(0.06)
        time.sleep(0.2)
        idle_requests.append(("folding", client.request("textDocument/foldingRange",
                                                        {"textDocument": {"uri": uri}})))
        time.sleep(0.15)
        idle_requests.append(("outline", client.request("textDocument/documentSymbol",
                                                        {"textDocument": {"uri": uri}})))
        time.sleep(0.3)
        # Each word stands on a line of its own, so that the text stays short.
        if (w + 1) % 20 == 0:
            line = entry_line(15000 + (w + 1) // 20)
            column = 8
    for v, sent in pending:
        found = client.diagnostics_of(uri, v)
        if found is None:
            sys.exit("no diagnostics for version %d" % v)
        latencies.append((found[1] - sent) * 1000)
    idle = {"folding": [], "outline": []}
    for what, (rid, sent) in idle_requests:
        at, _ = client.reply(rid)
        idle[what].append((at - sent) * 1000)
    client.close()
    values = summary(latencies)
    rows.append("| typing, keystroke -> diagnostics (median, p90, min) | %d | %.2f | %.2f | %.2f | %d |"
                % (size, values[0], values[1], values[2], len(latencies)))
    for what, name in (("folding", "typing, foldingRange 200 ms after the last keystroke"),
                       ("outline", "typing, documentSymbol 350 ms after the last keystroke")):
        v = summary(idle[what])
        rows.append("| %s | %d | %.2f | %.2f | %.2f | %d |" % (name, size, v[0], v[1], v[2],
                                                              len(idle[what])))
    goals.append(("typing: keystroke -> diagnostics, 90th percentile", 50, values[1], "ms"))
    goals.append(("typing: documentSymbol after 350 ms idle, median", 50,
                  summary(idle["outline"])[0], "ms"))
    goals.append(("typing: foldingRange after 200 ms idle, median", 20,
                  summary(idle["folding"])[0], "ms"))


def burst_row(program, work, rows, goals):
    path = os.path.join(work, "burst.rc")
    size, _ = gen.write_messages(path, 30000)
    with open(path, encoding="ascii") as f:
        text = f.read()
    uri = "file://" + path
    client = start(program, text, uri)
    version = 1
    letters = "abcdefghijklmnopqrstuvwxyz"
    # Change k types letter k % 26 behind the ones before it, 100 to a message
    # text, in messages 1 to 10.
    for k in range(1000):
        version += 1
        line = entry_line(1 + k // 100)
        column = 4 + len(str(1 + k // 100)) + k % 100
        last = client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"range": {"start": {"line": line, "character": column},
                                          "end": {"line": line, "character": column}},
                                "text": letters[k % 26]}]})
    rid, hover_sent = client.request("textDocument/hover", {
        "textDocument": {"uri": uri}, "position": {"line": entry_line(1), "character": 2}})
    found = client.diagnostics_of(uri, version)
    if found is None:
        sys.exit("no final diagnostics after the burst")
    final_ms = (found[1] - last) * 1000
    hover_at, hover = client.reply(rid)
    hover_ms = (hover_at - hover_sent) * 1000
    for n in range(1, 11):
        typed = "".join(letters[k % 26] for k in range((n - 1) * 100, n * 100))
        want = '"%s%s"' % (typed, gen.message_text(n))
        _, message = client.call("textDocument/hover", {
            "textDocument": {"uri": uri}, "position": {"line": entry_line(n), "character": 2}})
        value = message["result"]["contents"]["value"]
        if want not in value:
            sys.exit("message %d after the burst: %s" % (n, value[:200]))
    client.close()
    rows.append("| burst of 1,000 changes: last change -> final diagnostics | %d | %.2f | | | 1 |"
                % (size, final_ms))
    rows.append("| burst of 1,000 changes: hover sent behind them | %d | %.2f | | | 1 |"
                % (size, hover_ms))
    goals.append(("burst: last change -> final diagnostics", 200, final_ms, "ms"))


def apply_edits(text, edits):
    """Applies TextEdits in UTF-8 positions, as an editor would: last first."""
    lines = text.split("\n")
    starts = [0]
    for ln in lines[:-1]:
        starts.append(starts[-1] + len(ln) + 1)

    def offset(pos):
        return starts[pos["line"]] + pos["character"]
    spans = sorted(((offset(e["range"]["start"]), offset(e["range"]["end"]), e["newText"])
                    for e in edits), reverse=True)
    for a, b, new in spans:
        text = text[:a] + new + text[b:]
    return text


def actions_row(program, work, rows, goals):
    path = os.path.join(work, "open.rc")
    size, _ = gen.write_messages(path, 30000)
    with open(path, encoding="ascii") as f:
        # Every text loses its closing quote.
        text = "\n".join(ln[:-1] if ln.endswith('"') else ln for ln in f.read().split("\n"))
    uri = "file://" + path
    client = start(program, text, uri)
    text_lines = text.split("\n")
    lines = len(text_lines) - 1
    for name, first, last in (("a 200-line selection", entry_line(10000), entry_line(10000) + 200),
                              ("the whole document", 0, lines)):
        spent, message = client.call("textDocument/codeAction", {
            "textDocument": {"uri": uri},
            "range": {"start": {"line": first, "character": 0},
                      "end": {"line": last, "character": 0}},
            "context": {"diagnostics": []}})
        if message is None:
            rows.append("| code actions, every string left open, %s | %d | no answer | | | |"
                        % (name, size))
            continue
        actions = message["result"]
        edits = [e for a in actions for e in a["edit"]["changes"][uri]]
        version = 2 if first else 4
        fixed = apply_edits(text, edits)
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version},
                                                  "contentChanges": [{"text": fixed}]})
        _, _, published = client.diagnostics_of(uri, version)
        left = [d for d in published["params"]["diagnostics"] if d["code"] == "STRING_NEWLINE"]
        # Every string of the range was fixed; outside it they stay open.
        fixed_lines = sum(1 for ln in text_lines[first:last] if ln.count('"') == 1)
        if len(actions) != fixed_lines or (first == 0 and left):
            sys.exit("%s: %d actions for %d open strings, %d reports left"
                     % (name, len(actions), fixed_lines, len(left)))
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version + 1},
                                                  "contentChanges": [{"text": text}]})
        client.diagnostics_of(uri, version + 1)
        rows.append("| code actions, every string left open, %s (%d actions) | %d | %.2f | | | 1 |"
                    % (name, len(actions), size, spent))
        goals.append(("code actions on %s" % name, 200, spent, "ms"))
    client.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("velkls")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", default="outline,typing,burst,actions")
    args = parser.parse_args()
    only = args.only.split(",")
    program = os.path.abspath(args.velkls)
    rows, goals = [], []
    with tempfile.TemporaryDirectory() as work:
        if "outline" in only:
            outline_rows(program, work, (30000, 200000), 3 if args.quick else 10, rows, goals)
        if "typing" in only:
            typing_row(program, work, 10 if args.quick else 40, rows, goals)
        if "burst" in only:
            burst_row(program, work, rows, goals)
        if "actions" in only:
            actions_row(program, work, rows, goals)
    print("| case | script bytes | median ms | p90 ms | min ms | runs |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print(r)
    print()
    print("| goal | limit | measured | |")
    print("|---|---|---|---|")
    for name, limit, value, unit in goals:
        print("| %s | %g %s | %.2f %s | %s |" % (name, limit, unit, value, unit,
                                              "met" if value <= limit else "not met"))


if __name__ == "__main__":
    main()
