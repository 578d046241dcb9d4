#!/usr/bin/env python3
"""Benchmark of velkrc against the message compilers a user would otherwise
reach for, and against the floors of starting a process and reading the input.

Prints one table (median and minimum wall time, instructions, peak memory)
and the performance goals as ratios, all measured in this one run.

    bench/run.py path/to/velkrc [--quick] [--no-callgrind] [--keep]

Wall time comes from hyperfine where it is installed, else from a loop of its
own; instructions from valgrind's callgrind; peak memory from /usr/bin/time -v,
else from the child's resource usage. Inputs go to a temporary folder.
"""

import argparse
import json
import os
import platform
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

SCALING = [1000, 3000, 10000, 30000]
PEER_SIZES = [10, 3000, 30000]
# gencat takes seconds at 30,000 messages natively; under callgrind, minutes.
CALLGRIND_SKIP = {("gencat", 30000), ("gencat", 10000)}


class Case:
    def __init__(self, label, group, argv, workdir, script, script_bytes,
                 expected=None, tool=None, messages=None, output=None):
        self.label = label
        self.group = group
        self.argv = argv
        self.workdir = workdir
        self.script = script
        self.script_bytes = script_bytes
        self.expected = expected
        self.tool = tool
        self.messages = messages
        self.output = output
        self.median = self.minimum = None  # seconds
        self.runs = 0
        self.instructions = None
        self.peak_kib = None
        self.note = ""
        self.kind = None
        self.fails = False  # the program reports errors and exits 1, as it must here


# ---------------------------------------------------------------- inputs

# The script kinds, each as large as the 30,000-message script or, for the
# color pairs, 20,000 statements of each kind in one section.
KINDS = [
    ("menus", gen.write_menus, None),
    ("colors", gen.write_colors, None),
    ("comments", gen.write_comments, None),
    ("commented", gen.write_commented, 30000),
    ("colors interleaved", gen.write_interleaved, 20000),
    ("colors grouped", gen.write_grouped, 20000),
]
VELKC_MESSAGES = [10, 3000, 30000]
REPORTS = 10000000
SECTIONS = 1000


def make_cases(velkrc, velkc, root, velkfmt=None):
    cases = []

    def velk(tool, exe, label, group, writer, amount, messages=None, kind=None):
        work = os.path.join(root, label.replace(" ", "_"))
        os.makedirs(work)
        script = os.path.join(work, "script.rc")
        size, expected = writer(script, amount)
        argv = [exe, "-c", script] if tool == "velkrc" else [exe, script]
        c = Case(label, group, argv, work, script, size, expected=expected, tool=tool,
                 messages=messages)
        c.kind = kind or ("msg" if messages else None)
        cases.append(c)
        return size

    programs = [("velkrc", velkrc)] + ([("velkc", velkc)] if velkc else [])
    big = None
    for tool, exe in programs:
        sizes = [10] + (SCALING if tool == "velkrc" else VELKC_MESSAGES[1:])
        for n in sizes:
            size = velk(tool, exe, "%s msg %d" % (tool, n), "start" if n == 10 else "scaling",
                        gen.write_messages, n, n)
            if n == 30000:
                big = size
        for kind, writer, amount in KINDS:
            velk(tool, exe, "%s %s" % (tool, kind), "kinds", writer, amount or big, kind=kind)

    peers = [
        ("llvm-rc", gen.write_rc, "script.rc",
         lambda exe, s, w: [exe, "/no-preprocess", "/fo", os.path.join(w, "out.res"), s],
         "out.res"),
        ("msgfmt", gen.write_po, "script.po",
         lambda exe, s, w: [exe, "-o", os.path.join(w, "out.mo"), s], "out.mo"),
        ("gencat", gen.write_gencat, "script.msg",
         lambda exe, s, w: [exe, os.path.join(w, "out.cat"), s], "out.cat"),
    ]
    for name, writer, file_name, argv, output in peers:
        exe = shutil.which(name)
        for n in PEER_SIZES:
            label = "%s msg %d" % (name, n)
            if exe is None:
                c = Case(label, "peer", None, None, None, 0, tool=name, messages=n)
                c.note = "skipped: %s is not installed" % name
                cases.append(c)
                continue
            work = os.path.join(root, label.replace(" ", "_"))
            os.makedirs(work)
            script = os.path.join(work, file_name)
            size, _ = writer(script, n)
            cases.append(Case(label, "peer", argv(exe, script, work), work, script, size,
                              tool=name, messages=n, output=os.path.join(work, output)))

    # Ten million reports: 10 MB of '#', each a character no symbol begins with.
    work = os.path.join(root, "reports")
    os.makedirs(work)
    script = os.path.join(work, "script.rc")
    size = gen.write_stray_characters(script, REPORTS)
    c = Case("velkrc %s reports" % "{:,}".format(REPORTS), "reports", [velkrc, "-c", script],
             work, script, size, tool="velkrc")
    c.kind = "reports"
    cases.append(c)
    if velkc:
        # The same reports in velkc's form: place, severity and text, the source
        # line and a caret while the line is short enough to show. Framed, the
        # script has warnings only, so that velkc exits 0 as a timed case must.
        script = os.path.join(work, "framed.rc")
        size = gen.write_stray_characters(script, REPORTS, framed=True)
        c = Case("velkc %s reports" % "{:,}".format(REPORTS), "reports", [velkc, script],
                 work, script, size, tool="velkc")
        c.kind = "reports"
        cases.append(c)

    if velkc:
        # A fault in each of 1,000 sections, all reported, against the same
        # script without them: recovery costs little beside the reading.
        for faulty in (False, True):
            label = "velkc --check %s sections" % ("1,000 faulty" if faulty else "1,000 clean")
            work = os.path.join(root, label.replace(" ", "_").replace(",", ""))
            os.makedirs(work)
            script = os.path.join(work, "script.rc")
            size, _ = gen.write_sections(script, SECTIONS, faulty)
            c = Case(label, "recovery", [velkc, "--check", "--max-errors=0", script], work,
                     script, size, tool="velkc")
            c.kind = "faulty sections" if faulty else "clean sections"
            c.fails = faulty
            cases.append(c)
    msg30k = next(c for c in cases if c.messages == 30000 and c.tool == "velkrc")
    if velkfmt and velkc:
        # Laying out the 30,000-message script, beside a check that only compiles it.
        cases.append(Case("velkc --check msg 30000", "layout", [velkc, "--check", msg30k.script],
                          msg30k.workdir, msg30k.script, msg30k.script_bytes,
                          tool="velkc --check", messages=30000))
        cases.append(Case("velkfmt msg 30000", "layout", [velkfmt, msg30k.script],
                          msg30k.workdir, msg30k.script, msg30k.script_bytes,
                          tool="velkfmt", messages=30000))
    cases.append(Case("floor: /bin/true", "floor", ["/bin/true"], root, None, 0, tool="true"))
    cases.append(Case("floor: cat 30,000-message script", "floor",
                      [shutil.which("cat") or "/bin/cat", msg30k.script], root,
                      msg30k.script, msg30k.script_bytes, tool="cat"))
    return cases


# ---------------------------------------------------------------- checks

def check_velkrc_output(case):
    """Runs the compile once and compares every output file with what the
    script's grammar says it must be. Returns a problem, or None."""
    for e in case.expected:
        path = os.path.join(case.workdir, e.name)
        if os.path.exists(path):
            os.remove(path)
    r = subprocess.run(case.argv, cwd=case.workdir, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
    if r.stderr:
        first = r.stderr.decode("latin-1").splitlines()[0] if r.stderr.strip() else "?"
        return "diagnostics on the error stream: %s" % first
    for e in case.expected:
        path = os.path.join(case.workdir, e.name)
        if not os.path.exists(path):
            return "%s not written" % e.name
        size = os.path.getsize(path)
        if size != e.size:
            return "%s is %d bytes, should be %d" % (e.name, size, e.size)
        with open(path, "rb") as f:
            head = f.read(2 * len(e.header))
        words = [head[i] | head[i + 1] << 8 for i in range(0, len(head), 2)]
        if words != e.header:
            return "%s header %s, should be %s" % (e.name, words, e.header)
    return None


def check_peer_output(case):
    if os.path.exists(case.output):
        os.remove(case.output)
    r = subprocess.run(case.argv, cwd=case.workdir, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    if r.returncode != 0:
        return "exit status %d: %s" % (r.returncode, r.stderr.decode("latin-1")[:80])
    if not os.path.exists(case.output) or os.path.getsize(case.output) == 0:
        return "wrote no output"
    return None


# ---------------------------------------------------------------- measuring

# Wall time is taken in rounds: every round runs every case a few times, so a
# burst of load from other work on the machine falls on all cases alike
# instead of spoiling one of them.
ROUNDS = 5
ROUND_SECONDS = 0.6  # per case and round


def time_hyperfine(case, runs, warmup):
    json_path = os.path.join(tempfile.gettempdir(), "velkrc-bench-%d.json" % os.getpid())
    cmd = ["hyperfine", "-N", "--style", "none", "--export-json", json_path] + (
        ["--ignore-failure"] if case.fails else []) + [
           "--warmup", str(warmup), "--runs", str(runs),
           " ".join(shlex.quote(a) for a in case.argv)]
    subprocess.run(cmd, cwd=case.workdir, check=True, stdout=subprocess.DEVNULL)
    with open(json_path) as f:
        times = json.load(f)["results"][0]["times"]
    os.remove(json_path)
    return times


def time_loop(case, runs, warmup):
    """hyperfine's stand-in."""
    times = []
    for i in range(warmup + runs):
        t0 = time.perf_counter()
        subprocess.run(case.argv, cwd=case.workdir, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        if i >= warmup:
            times.append(time.perf_counter() - t0)
    return times


def plan_runs(case, quick):
    """Runs per round, from one run's time: slow commands get one a round."""
    t0 = time.perf_counter()
    subprocess.run(case.argv, cwd=case.workdir, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    once = time.perf_counter() - t0
    budget = ROUND_SECONDS / (3 if quick else 1)
    case.runs_per_round = max(1, min(400, int(budget / max(once, 1e-4))))
    case.times = []


def time_round(case):
    runner = time_hyperfine if shutil.which("hyperfine") else time_loop
    warmup = 0 if case.runs_per_round == 1 else 3
    case.times += runner(case, case.runs_per_round, warmup)
    case.median = statistics.median(case.times)
    case.minimum = min(case.times)
    case.runs = len(case.times)


def measure_peak(case, runs=5):
    """Median over a few runs of the child's peak resident set, in KiB."""
    peaks = []
    gnu_time = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
    for _ in range(runs):
        if gnu_time:
            r = subprocess.run([gnu_time, "-v"] + case.argv, cwd=case.workdir,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            m = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
            if not m:
                return
            peaks.append(int(m.group(1)))
        else:
            p = subprocess.Popen(case.argv, cwd=case.workdir, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(p.pid, 0)
            peaks.append(usage.ru_maxrss)
    case.peak_kib = statistics.median(peaks)


def measure_instructions(case, out_dir):
    """Total instructions of one run under callgrind; keeps the profile."""
    profile = os.path.join(out_dir, "callgrind.%s.out" % re.sub(r"\W+", "_", case.label))
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile]
                       + case.argv, cwd=case.workdir, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    if (r.returncode != 0 and not case.fails) or not os.path.exists(profile):
        case.note = (case.note + "; " if case.note else "") + "callgrind failed"
        return None
    with open(profile, "rb") as f:
        for line in f:
            m = re.match(rb"(?:totals|summary): (\d+)", line)
            if m:
                case.instructions = int(m.group(1))
    return profile


# ---------------------------------------------------------------- report

def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, nproc %d, %s %s" % (cpu, os.cpu_count() or 0, platform.system(),
                                    platform.release())


def ms(seconds):
    return "-" if seconds is None else "%.2f" % (seconds * 1000)


def print_table(cases):
    head = ("case", "script bytes", "median ms", "min ms", "runs", "instructions",
            "instr/byte", "peak KiB")
    rows = []
    for c in cases:
        ipb = "-"
        if c.instructions is not None and c.script_bytes:
            ipb = "%.1f" % (c.instructions / c.script_bytes)
        rows.append((c.label, str(c.script_bytes or "-"), ms(c.median), ms(c.minimum),
                     str(c.runs or "-"),
                     "-" if c.instructions is None else "{:,}".format(c.instructions),
                     ipb, "-" if c.peak_kib is None else "%d" % c.peak_kib))
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(  # noqa: E731
        r[i].ljust(widths[i]) if i == 0 else r[i].rjust(widths[i]) for i in range(len(r))) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    notes = [(c.label, c.note) for c in cases if c.note]
    if notes:
        print()
        for label, note in notes:
            print("  %s: %s" % (label, note))


# Instructions per script byte, at most, for each script kind.
INSTRUCTION_GOALS = [("msg", 15), ("menus", 30), ("colors", 30), ("comments", 10),
                     ("commented", 15)]


def goals(cases):
    def find(tool, n=None, kind=None):
        return next((c for c in cases if c.tool == tool and c.median is not None
                     and (c.messages == n if n is not None else c.kind == kind)), None)

    true = next((c for c in cases if c.tool == "true"), None)
    peers = [find(t, 30000) for t in ("llvm-rc", "msgfmt", "gencat")]
    peers = [p for p in peers if p is not None]
    fastest = min(peers, key=lambda p: p.median) if peers else None
    results = []

    def goal(text, value, limit, detail):
        if value is None:
            results.append(("n/a ", text, detail))
        else:
            results.append(("PASS" if value <= limit else "FAIL",
                            text, "%.3f (limit %g)%s" % (value, limit, detail)))

    for tool in ("velkrc", "velkc"):
        v30, v3, v10 = find(tool, 30000), find(tool, 3000), find(tool, 10)
        if v30 is None:
            continue
        goal("%s 30,000 messages: median / fastest peer median" % tool,
             v30.median / fastest.median if fastest else None, 1 / 3,
             ": %s ms vs %s %s ms" % (ms(v30.median), fastest.tool, ms(fastest.median))
             if fastest else "no peer measured")
        for kind, limit in INSTRUCTION_GOALS:
            c = v30 if kind == "msg" else find(tool, kind=kind)
            ok = c is not None and c.instructions is not None
            goal("%s instructions per script byte, %s" % (
                tool, "30,000 messages" if kind == "msg" else kind),
                c.instructions / c.script_bytes if ok else None, limit,
                ": {:,} over {:,} bytes".format(c.instructions, c.script_bytes)
                if ok else "not counted")
        il, gr = find(tool, kind="colors interleaved"), find(tool, kind="colors grouped")
        ok = il is not None and gr is not None
        goal("%s interleaved color section median / grouped median" % tool,
             il.median / gr.median if ok else None, 1.5,
             ": %s ms vs %s ms%s" % (
                 ms(il.median), ms(gr.median),
                 "; instructions {:,} vs {:,}".format(il.instructions, gr.instructions)
                 if il.instructions and gr.instructions else "") if ok else "not measured")
        ok = v10 is not None and true is not None and true.median is not None
        goal("%s 10 messages: median / /bin/true median" % tool,
             v10.median / true.median if ok else None, 2,
             ": %s ms vs %s ms" % (ms(v10.median), ms(true.median)) if ok else "not measured")
        ok = v3 is not None
        goal("%s linear cost: 30,000-message median / 3,000-message median" % tool,
             v30.median / v3.median if ok else None, 11,
             ": %s ms vs %s ms" % (ms(v30.median), ms(v3.median)) if ok else "not measured")
        ok = v10 is not None and v30.peak_kib is not None and v10.peak_kib is not None
        goal("%s peak memory: 30,000-message peak - 10-message peak, KiB" % tool,
             v30.peak_kib - v10.peak_kib if ok else None, 256,
             ": %d KiB vs %d KiB" % (v30.peak_kib, v10.peak_kib) if ok else "not measured")

    rep = find("velkrc", kind="reports")
    goal("velkrc %s reports, both streams to /dev/null: median, s" % "{:,}".format(REPORTS),
         rep.median if rep else None, 0.5,
         ": %s ms" % ms(rep.median) if rep else "not measured")
    rep = find("velkc", kind="reports")
    if rep is not None:
        goal("velkc %s reports, both streams to /dev/null: median, s" % "{:,}".format(REPORTS),
             rep.median, 1.0, ": %s ms" % ms(rep.median))

    clean, faulty = find("velkc", kind="clean sections"), find("velkc", kind="faulty sections")
    if clean is not None and faulty is not None:
        goal("velkc --check, a fault in each of 1,000 sections / none: median",
             faulty.median / clean.median, 1.25,
             ": %s ms vs %s ms" % (ms(faulty.median), ms(clean.median)))

    r30, c30 = find("velkrc", 30000), find("velkc", 30000)
    if r30 is not None and c30 is not None:
        goal("velkc / velkrc, 30,000 messages, median", c30.median / r30.median, 1.1,
             ": %s ms vs %s ms" % (ms(c30.median), ms(r30.median)))
        worst = None
        for kind in ["msg"] + [k for k, _, _ in KINDS]:
            a = c30 if kind == "msg" else find("velkc", kind=kind)
            b = r30 if kind == "msg" else find("velkrc", kind=kind)
            if a is None or b is None or not a.instructions or not b.instructions:
                continue
            ratio = a.instructions / b.instructions
            if worst is None or ratio > worst[0]:
                worst = (ratio, kind)
        goal("velkc / velkrc instructions, largest over the script kinds",
             worst[0] if worst else None, 1.1,
             ": on %s" % worst[1] if worst else "not counted")
    f30, k30 = find("velkfmt", 30000), find("velkc --check", 30000)
    if f30 is not None and k30 is not None:
        goal("velkfmt / velkc --check, 30,000 messages, median", f30.median / k30.median, 2,
             ": %s ms vs %s ms" % (ms(f30.median), ms(k30.median)))
    print("Goals:")
    for verdict, text, detail in results:
        print("  %s  %s = %s" % (verdict, text, detail))
    return all(v != "FAIL" for v, _, _ in results)


def print_profile(profile, script_bytes, top=12):
    if not profile or not shutil.which("callgrind_annotate"):
        return
    r = subprocess.run(["callgrind_annotate", "--inclusive=no", profile],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    lines = r.stdout.decode("utf-8", "replace").splitlines()
    rows = []
    for line in lines:
        m = re.match(r"\s*([\d,]+)\s+\(\s*([\d.]+)%\)\s+(.*)", line)
        if m and "PROGRAM TOTALS" not in line:
            ir = int(m.group(1).replace(",", ""))
            rows.append((ir, m.group(2), m.group(3).strip()))
    if not rows:
        return
    print()
    print("Where the instructions go (callgrind, 30,000 messages, self cost):")
    for ir, share, name in rows[:top]:
        print("  %14s  %5s%%  %5.1f/byte  %s" % ("{:,}".format(ir), share,
                                                 ir / script_bytes, name[:90]))


# ---------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(prog="bench/run.sh")
    ap.add_argument("velkrc", help="the velkrc program to measure")
    ap.add_argument("--velkc", help="the velkc program to measure (default: velkc beside "
                    "velkrc, where there is one)")
    ap.add_argument("--quick", action="store_true", help="fewer runs")
    ap.add_argument("--no-callgrind", action="store_true", help="skip instruction counts")
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = ap.parse_args()

    velkrc = os.path.abspath(args.velkrc)
    if not os.access(velkrc, os.X_OK):
        sys.exit("not an executable: %s" % args.velkrc)
    velkc = args.velkc or os.path.join(os.path.dirname(velkrc), "velkc")
    velkc = os.path.abspath(velkc) if os.access(velkc, os.X_OK) else None
    if args.velkc and velkc is None:
        sys.exit("not an executable: %s" % args.velkc)
    velkfmt = os.path.join(os.path.dirname(velkrc), "velkfmt")
    velkfmt = velkfmt if os.access(velkfmt, os.X_OK) else None
    root = tempfile.mkdtemp(prefix="velkrc-bench-")
    try:
        cases = make_cases(velkrc, velkc, root, velkfmt)
        use_callgrind = not args.no_callgrind and shutil.which("valgrind")
        profile30k = None
        timed = []
        for c in cases:
            if c.argv is None:
                continue
            sys.stderr.write("checking %s\n" % c.label)
            problem = None
            if c.expected is not None:
                problem = check_velkrc_output(c)
            elif c.output is not None:
                problem = check_peer_output(c)
            if problem:
                c.note = "output wrong, not timed: " + problem
                continue
            measure_peak(c)
            if use_callgrind:
                if (c.tool, c.messages) in CALLGRIND_SKIP or c.kind == "reports":
                    c.note = "instructions not counted: too slow under callgrind"
                else:
                    profile = measure_instructions(c, root)
                    if c.tool == "velkrc" and c.messages == 30000:
                        profile30k = profile
            plan_runs(c, args.quick)
            timed.append(c)
        rounds = 2 if args.quick else ROUNDS
        for r in range(rounds):
            sys.stderr.write("timing, round %d of %d\n" % (r + 1, rounds))
            for c in timed:
                time_round(c)
        print("velkrc benchmark on %s" % machine())
        commit = subprocess.run(["git", "-C", os.path.dirname(os.path.abspath(__file__)),
                                 "log", "-1", "--format=%h %cs"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL).stdout.decode().strip()
        if commit:
            print("sources at commit %s" % commit)
        print("timer: %s, %d rounds over all cases; peak memory: %s; instructions: %s" % (
            "hyperfine" if shutil.which("hyperfine") else "own loop", rounds,
            "/usr/bin/time -v" if os.access("/usr/bin/time", os.X_OK) else "getrusage",
            "callgrind" if use_callgrind else "not counted"))
        print()
        print_table(cases)
        print()
        ok = goals(cases)
        v30 = next(c for c in cases if c.tool == "velkrc" and c.messages == 30000)
        print_profile(profile30k, v30.script_bytes)
        if args.keep:
            print("\ninputs and profiles kept in %s" % root)
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
