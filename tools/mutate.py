#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Mutation campaign over the product code.

Makes small faults (mutants) in the sources of the rooms, one at a time,
rebuilds incrementally, runs the whole test suite and records whether a test
noticed. Each worker has its own copy of the tree and its own build folder
below the work folder, so the developer's tree and build are never touched and
several mutants can be tried at once (--jobs). Mutants listed in
tools/mutants-equivalent.txt change no behaviour and are left out of the
score; build breaks are not counted either.

  tools/mutate.py [--seed S] [--sample N] [--jobs J] [ROOM...]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, asdict

ROOMS = ["platform", "imaging", "document", "database", "ui", "app", "cli"]
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
EQUIVALENT_LIST = os.path.join(HERE, "mutants-equivalent.txt")

# --- Finding the places to mutate -------------------------------------------


@dataclass
class Mutant:
    file: str  # relative to the source root
    line: int  # 1-based
    op: str
    before: str  # the line as it stands
    after: str  # the line mutated
    key: str = ""  # stable: file, the lines' text, operator, mutated text
    room: str = ""

    def make_key(self, context):
        """`context`: the two lines before, which tell apart the same text
        on two lines of a file."""
        h = hashlib.sha1(
            "\0".join([*(c.strip() for c in context), self.before.strip(), self.op,
                       self.after.strip()]).encode()
        ).hexdigest()[:12]
        self.key = f"{self.file}:{h}"
        self.room = self.file.split("/", 1)[0]


def ident(m):
    """What a result is filed under: the mutant as it was applied, by its key
    (the mutated text alone would not do: every dropped statement reads `{}`,
    so after a change of the code another statement on the same line number
    would be taken for it) and its line (two lines may share a key)."""
    if isinstance(m, dict):
        return f"{m['line']}:{m['key']}"
    return f"{m.line}:{m.key}"


def blank_strings(line):
    """The line with the insides of string and character literals and any
    trailing // comment blanked out, the same length, so that positions found
    in it hold in the original."""
    out = []
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c in "\"'":
            quote = c
            out.append(c)
            i += 1
            while i < n and line[i] != quote:
                if line[i] == "\\" and i + 1 < n:
                    out.append("__")
                    i += 2
                    continue
                out.append("_")
                i += 1
            if i < n:
                out.append(quote)
                i += 1
            continue
        if line.startswith("//", i):
            out.append(" " * (n - i))
            break
        out.append(c)
        i += 1
    return "".join(out)


SKIP_LINE = re.compile(
    r"^\s*(#|//|\*|/\*|static_assert|Q_OBJECT|Q_DECLARE|Q_PROPERTY|namespace\b|using\b|"
    r"template\b|class\b|struct\b|enum\b|public:|private:|protected:|signals:|slots:|"
    r"\}|\{|case\b.*:$|default:)"
)

COMPARISON = re.compile(r"(?<=\s)(==|!=|<=|>=|<|>)(?=\s)")
FLIP = {"==": "!=", "!=": "==", "<": ">", ">": "<", "<=": ">=", ">=": "<="}
BOUNDARY = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
PLUS_MINUS_ONE = re.compile(r"\s([+-])\s1\b(?![.xX\d])")
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+)(?![\w.'])")
BOOLEAN = re.compile(r"\b(true|false)\b")
# Numbers that place, size or draw controls and icons: a pixel more or less
# there is a look, not a behaviour, so they are not mutated.
LAYOUT = re.compile(
    r"\b(setGeometry|move|resize|setFixed\w*|setMinimum\w*|setMaximumSize|setContentsMargins|"
    r"setSpacing|QPoint|QPointF|QPolygon|QRect|QRectF|QSize|QColor|draw\w+|fill\w*|adjusted|"
    r"makeLabel|label|setBrush|setPen|addSpacing|setColumnStretch|setRowStretch)\s*\("
)
PURE_VIRTUAL = re.compile(r"\)\s*(const\s*)?(override\s*)?=\s*0\s*;")
# A statement that is a call or an assignment on its own line: dropping it
# keeps the code compiling (a declaration would not).
STATEMENT = re.compile(
    r"^(\s*)((?:[A-Za-z_][\w]*(?:::|\.|->))*[A-Za-z_][\w]*(?:\[[^\]]*\])?"
    r"(?:\s*[-+*/|&^]?=\s*.+|\s*\(.*\)|\+\+|--)(?:\.[\w]+\(.*\))*);\s*$"
)
DECLARATION_START = re.compile(
    r"^\s*(return|throw|break|continue|goto|else|co_return|delete|new)\b"
)


def condition_span(line, keyword):
    """The start and end (exclusive) of the parenthesised condition after
    `keyword` when it closes on the same line."""
    m = re.search(r"\b" + keyword + r"\s*\(", line)
    if not m:
        return None
    start = m.end() - 1
    depth = 0
    for i in range(start, len(line)):
        if line[i] == "(":
            depth += 1
        elif line[i] == ")":
            depth -= 1
            if depth == 0:
                return start + 1, i
    return None


def mutants_of_line(path, number, line):
    if SKIP_LINE.match(line) or not line.strip():
        return []
    masked = blank_strings(line)
    if masked.strip().endswith("\\"):
        return []
    found = []

    def add(op, start, end, text):
        found.append(Mutant(path, number, op, line, line[:start] + text + line[end:]))

    for m in COMPARISON.finditer(masked):
        op = m.group(1)
        add("flip-comparison", m.start(1), m.end(1), FLIP[op])
        if op in BOUNDARY:
            add("off-by-one", m.start(1), m.end(1), BOUNDARY[op])
    for m in PLUS_MINUS_ONE.finditer(masked):
        add("off-by-one", m.start(), m.end(), "")
    for m in BOOLEAN.finditer(masked):
        add("swap-constant", m.start(), m.end(), "false" if m.group(1) == "true" else "true")
    numbers = [] if PURE_VIRTUAL.search(masked) else list(NUMBER.finditer(masked))
    if LAYOUT.search(masked) and path.startswith(("ui/", "app/")):
        numbers = []
    for m in numbers:
        text = m.group(1)
        octal = len(text) > 1 and text.startswith("0") and text.isdigit()
        value = int(text, 8) if octal else int(text, 0)
        if octal:
            replacement = "0" + format(value + 1, "o")  # C writes octal with a leading 0
        else:
            replacement = str(value + 1) if not text.lower().startswith("0x") else hex(value + 1)
        if value == 1:
            replacement = "0"
        add("swap-constant", m.start(1), m.end(1), replacement)
    for keyword in ("if", "while"):
        span = condition_span(masked, keyword)
        if span:
            start, end = span
            cond = line[start:end]
            add("negate-condition", start, end, f"!({cond})")
            # A check that never fires.
            add("drop-check", start, end, "false" if keyword == "if" else cond)
            parts = split_top_level(masked[start:end], "&&") or split_top_level(
                masked[start:end], "||"
            )
            if parts:
                # Drop one operand of a conjunction or disjunction.
                for a, b in parts:
                    kept = (cond[:a] + cond[b:]).strip()
                    add("drop-check", start, end, kept)
    if not DECLARATION_START.match(line):
        m = STATEMENT.match(masked)
        if m and not re.match(r"^\s*(const\s+)?(auto|int|bool|char|QString|std::)\b", line):
            add("drop-statement", len(m.group(1)), len(line.rstrip()), "{}")
    # The drop-check of a `while` condition is the line itself; leave it out.
    return [f for f in found if f.after != line]


def split_top_level(cond, op):
    """Ranges (relative to cond) to cut out to drop one operand of a top-level
    `op` chain: the operand and the operator beside it."""
    depth = 0
    cuts = []
    i = 0
    while i < len(cond):
        c = cond[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and cond.startswith(op, i):
            cuts.append(i)
            i += len(op)
            continue
        i += 1
    if not cuts:
        return []
    bounds = [0] + cuts + [len(cond)]
    ranges = []
    for k in range(len(bounds) - 1):
        a = bounds[k]
        b = bounds[k + 1]
        if k == 0:
            ranges.append((0, b + len(op)))  # the first operand and its operator
        else:
            ranges.append((a, b))  # the operator and the operand after it
    return ranges


def product_files(rooms):
    files = []
    listed = subprocess.run(
        ["git", "-C", SOURCE, "ls-files", "--cached", "--others", "--exclude-standard"],
        check=True,
        capture_output=True,
        text=True,
    ).stdout.split()
    for f in sorted(listed):
        room = f.split("/", 1)[0]
        if room in rooms and f.endswith((".cpp", ".h")):
            files.append(f)
    return files


def all_mutants(rooms):
    result = []
    sizes = {}
    for f in product_files(rooms):
        with open(os.path.join(SOURCE, f), encoding="utf-8") as handle:
            lines = handle.read().split("\n")
        sizes[f.split("/", 1)[0]] = sizes.get(f.split("/", 1)[0], 0) + len(lines)
        in_block_comment = False
        for n, line in enumerate(lines, 1):
            if in_block_comment:
                if "*/" in line:
                    in_block_comment = False
                continue
            if line.lstrip().startswith("/*") and "*/" not in line:
                in_block_comment = True
                continue
            for m in mutants_of_line(f, n, line):
                m.make_key(lines[max(0, n - 3) : n - 1])
                result.append(m)
    # One mutant per key (the same text twice on a line is one fault).
    unique = {}
    for m in result:
        unique.setdefault(ident(m), m)
    return list(unique.values()), sizes


def sample(mutants, sizes, n, seed):
    rng = random.Random(seed)
    by_room = {}
    for m in mutants:
        by_room.setdefault(m.room, []).append(m)
    total = sum(sizes[r] for r in by_room)
    # Largest remainders, so the quotas add up to n exactly.
    quotas = {r: n * sizes[r] / total for r in by_room}
    counts = {r: min(int(q), len(by_room[r])) for r, q in quotas.items()}
    rest = sorted(by_room, key=lambda r: (quotas[r] - int(quotas[r])), reverse=True)
    for r in rest:
        if sum(counts.values()) >= n:
            break
        if counts[r] < len(by_room[r]):
            counts[r] += 1
    chosen = []
    for r in sorted(by_room):
        chosen += rng.sample(by_room[r], counts[r])
    return chosen


def read_equivalent():
    equivalent = {}
    if not os.path.exists(EQUIVALENT_LIST):
        return equivalent
    with open(EQUIVALENT_LIST, encoding="utf-8") as handle:
        for line in handle:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, _, reason = line.partition(" ")
            equivalent[key] = reason.strip()
    return equivalent


# --- Running them -----------------------------------------------------------


def kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Worker:
    """A copy of the tree with its own build folder."""

    def __init__(self, root, index, build_jobs, test_timeout):
        self.src = os.path.join(root, f"tree{index}")
        self.build = os.path.join(root, f"build{index}")
        # The tests' temporary files: a test killed for a mutant cannot
        # remove its own, so they are kept here and emptied after each run.
        self.tmp = os.path.join(root, f"tmp{index}")
        self.build_jobs = build_jobs
        self.test_timeout = test_timeout
        self.pending = None  # (path, original bytes) while a mutant is applied
        self.seconds = {}  # how long each test program ran last
        self.children = set()
        self.lock = threading.Lock()

    def sync(self):
        """Makes the copy hold exactly the files of the source tree; a file
        left mutated by an interrupted run is put right here too."""
        listed = subprocess.run(
            ["git", "-C", SOURCE, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True,
            capture_output=True,
            text=True,
        ).stdout.split("\n")
        for f in filter(None, listed):
            src = os.path.join(SOURCE, f)
            dst = os.path.join(self.src, f)
            if not os.path.isfile(src) or os.path.islink(src):
                continue
            with open(src, "rb") as handle:
                data = handle.read()
            if os.path.exists(dst):
                with open(dst, "rb") as handle:
                    if handle.read() == data:
                        continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            with open(dst, "wb") as handle:
                handle.write(data)
            shutil.copymode(src, dst)

    def configure(self, log):
        if os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            return
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        linker = ["-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"] if shutil.which("ld.lld") else []
        # Optimised as the ordinary build, without debug information, which
        # only slows the many links of every rebuild.
        subprocess.run(
            ["cmake", "-S", self.src, "-B", self.build, *generator,
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG",
             "-DBUILD_TESTING=ON", "-DVESTERKIT_BUILD_BENCHMARKS=OFF",
             *linker],
            check=True, stdout=log, stderr=subprocess.STDOUT)

    def start(self, command, **kwargs):
        """A child in its own process group, which kill() ends."""
        p = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True, **kwargs)
        with self.lock:
            self.children.add(p)
        return p

    def finish(self, p, timeout):
        """Its output and whether it ended in time."""
        try:
            out, _ = p.communicate(timeout=timeout)
            in_time = True
        except subprocess.TimeoutExpired:
            kill_group(p)
            out, _ = p.communicate()
            in_time = False
        with self.lock:
            self.children.discard(p)
        return out.decode(errors="replace"), in_time

    def kill(self):
        with self.lock:
            for p in self.children:
                kill_group(p)

    def compile(self, timeout):
        p = self.start(["cmake", "--build", self.build, "--parallel", str(self.build_jobs)])
        out, in_time = self.finish(p, timeout)
        return in_time and p.returncode == 0, out if in_time else "build timed out"

    def programs(self):
        """The suite as CTest knows it, one run per program: a GoogleTest
        program runs all its cases at once (much quicker than one process for
        each), every other test runs as CTest would run it."""
        listed = subprocess.run(
            ["ctest", "--test-dir", self.build, "-N", "--show-only=json-v1"],
            check=True, capture_output=True, text=True, timeout=self.test_timeout)
        runs = {}
        for t in json.loads(listed.stdout)["tests"]:
            command = t.get("command") or []
            props = {p["name"]: p["value"] for p in t.get("properties", [])}
            env = dict(os.environ, TMPDIR=self.tmp)
            for assignment in props.get("ENVIRONMENT", []):
                name, _, value = assignment.partition("=")
                env[name] = value
            folder = props.get("WORKING_DIRECTORY", self.build)
            if any(a.startswith("--gtest_filter=") for a in command):
                runs.setdefault(command[0], (command[0], [command[0],
                                "--gtest_also_run_disabled_tests"], env, folder, True))
            else:
                runs[t["name"]] = (t["name"], command, env, folder, False)
        return list(runs.values())

    def test(self):
        """'passed', or ('failed'|'timeout', first failing test). Stops at the
        first program that fails."""
        # A test program that fails while its cases are listed (a mutant can
        # make it abort there) is a failing test too.
        # A listing that fails once may be the machine (memory, load) rather
        # than the mutant: only a second failure counts.
        for attempt in (1, 2):
            try:
                programs = self.programs()
                break
            except subprocess.TimeoutExpired:
                outcome = "timeout", "listing the tests"
            except subprocess.CalledProcessError as e:
                why = (e.stderr or "").strip().splitlines()[-1:] or [f"exit {e.returncode}"]
                outcome = "failed", f"listing the tests ({why[0][:120]})"
            except ValueError as e:
                outcome = "failed", f"listing the tests ({str(e)[:120]})"
        else:
            return outcome
        shutil.rmtree(self.tmp, ignore_errors=True)
        os.makedirs(self.tmp)
        # The longest first, so the runs end together.
        programs.sort(key=lambda p: -self.seconds.get(p[0], 0))
        failures = []
        lock = threading.Lock()
        running = set()
        stopped = threading.Event()

        def one(program):
            name, command, env, folder, is_gtest = program
            if stopped.is_set():
                return
            started = time.monotonic()
            p = self.start(command, env=env, cwd=folder)
            with lock:
                running.add(p)
            text, in_time = self.finish(p, self.test_timeout)
            timed_out = not in_time
            with lock:
                running.discard(p)
            self.seconds[name] = time.monotonic() - started
            if stopped.is_set() and p.returncode and p.returncode < 0:
                return  # killed because another failed first
            if timed_out or p.returncode != 0:
                first = re.search(r"^\[  FAILED  \] ([^\s,]+\.[^\s,]+)", text, re.M)
                label = first.group(1) if first and is_gtest else os.path.basename(name)
                with lock:
                    failures.append(("timeout" if timed_out else "failed", label))
                    stopped.set()
                    for other in running:
                        kill_group(other)

        with concurrent.futures.ThreadPoolExecutor(self.build_jobs) as pool:
            list(pool.map(one, programs))
        if not failures:
            return "passed", ""
        return failures[0]

    def apply(self, m):
        """False when the line the mutant was made from is no longer there."""
        path = os.path.join(self.src, m.file)
        if not os.path.exists(path):
            return False
        with open(path, "rb") as handle:
            original = handle.read()
        lines = original.decode("utf-8").split("\n")
        # The line may have moved since the mutant was drawn: the line of the
        # same text after the same two lines (the mutant's key), else the only
        # line of that text. Two or more such lines and none with the key: the
        # mutant as drawn is gone.
        same = [i for i, line in enumerate(lines) if line == m.before]
        keyed = []
        for i in same:
            probe = Mutant(m.file, i + 1, m.op, m.before, m.after)
            probe.make_key(lines[max(0, i - 2) : i])
            if probe.key == m.key:
                keyed.append(i)
        if keyed:
            at = min(keyed, key=lambda i: abs(i - (m.line - 1)))
        elif len(same) == 1:
            at = same[0]
        else:
            return False
        lines[at] = m.after
        self.pending = (path, original)
        with open(path, "wb") as handle:
            handle.write("\n".join(lines).encode("utf-8"))
        return True

    def restore(self):
        if self.pending:
            path, original = self.pending
            with open(path, "wb") as handle:
                handle.write(original)
            self.pending = None

    def run(self, m, build_timeout):
        started = time.monotonic()
        if not self.apply(m):
            return "code removed", "", 0.0
        try:
            ok, log = self.compile(build_timeout)
            if not ok:
                status, first = "build break", ""
            else:
                outcome, first = self.test()
                status = {"passed": "survived", "failed": "killed", "timeout": "timeout"}[outcome]
        finally:
            self.restore()
            shutil.rmtree(self.tmp, ignore_errors=True)
        return status, first, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rooms", nargs="*", metavar="ROOM", help="rooms to mutate (all)")
    parser.add_argument("--seed", type=int, default=1, help="which mutants are drawn (1)")
    parser.add_argument("--sample", type=int, default=0, metavar="N",
                        help="draw N mutants in proportion to each room's size (all)")
    parser.add_argument("--jobs", type=int, default=1, help="mutants tried at once (1)")
    parser.add_argument("--build-jobs", type=int, default=2,
                        help="compile and test jobs of each worker (2)")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds a test may run before it counts as hanging (120)")
    parser.add_argument("--work", default=os.path.join(SOURCE, "build-mutate"),
                        help="where the copies, their builds and the results go")
    parser.add_argument("--files", metavar="REGEX",
                        help="only the files whose path (e.g. ui/Tbackdialog.cpp) matches")
    parser.add_argument("--list", action="store_true", help="only list the mutants drawn")
    parser.add_argument("--retry-survivors", action="store_true",
                        help="try again the mutants that survived before (after new tests)")
    parser.add_argument("--report", action="store_true",
                        help="only write the table from the results so far")
    args = parser.parse_args()
    rooms = args.rooms or ROOMS
    unknown = [r for r in rooms if r not in ROOMS]
    if unknown:
        parser.error("no such room: " + ", ".join(unknown) + " (rooms: " + " ".join(ROOMS) + ")")

    mutants, sizes = all_mutants(rooms)
    if args.files:
        chosen = re.compile(args.files)
        mutants = [m for m in mutants if chosen.search(m.file)]
    mutants.sort(key=lambda m: (m.file, m.line, m.op, m.after))
    if args.sample:
        mutants = sample(mutants, sizes, args.sample, args.seed)
    else:
        random.Random(args.seed).shuffle(mutants)
    if args.list:
        for m in mutants:
            print(f"{m.key}\t{m.file}:{m.line}\t{m.op}\t{m.after.strip()}")
        return 0

    os.makedirs(args.work, exist_ok=True)
    tag = f"seed{args.seed}-" + ("all" if not args.sample else f"sample{args.sample}") + (
        "" if not args.rooms else "-" + "-".join(args.rooms)) + (
        "" if not args.files else "-files" + hashlib.sha1(args.files.encode()).hexdigest()[:8])
    results_path = os.path.join(args.work, f"results-{tag}.jsonl")
    table_path = os.path.join(args.work, f"results-{tag}.md")
    done = {}
    if os.path.exists(results_path):
        with open(results_path, encoding="utf-8") as handle:
            for line in handle:
                if line.strip():
                    r = json.loads(line)
                    done[ident(r)] = r
    if args.report:
        write_table(mutants, done, table_path)
        print(table_path)
        return 0

    equivalent = read_equivalent()

    def wanted(m):
        """A plain run tries what was not tried; a retry only the survivors
        (mutants drawn anew from changed code wait for a plain run)."""
        r = done.get(ident(m))
        if args.retry_survivors:
            return r is not None and r["status"] == "survived" and m.key not in equivalent
        return r is None

    todo = [m for m in mutants if wanted(m)]
    if args.retry_survivors:
        # The survivors as they were drawn, also those whose line has changed
        # since (a line removed as dead code counts as removed).
        drawn = {ident(m) for m in mutants}
        for r in done.values():
            if (r["status"] == "survived" and ident(r) not in drawn and
                    r["key"] not in equivalent):
                m = Mutant(r["file"], r["line"], r["op"], r["before"], r["after"], r["key"])
                m.room = r["room"]
                todo.append(m)
                mutants.append(m)
    print(f"{len(mutants)} mutants, {len(done)} already tried, {len(todo)} to try "
          f"with {args.jobs} workers", flush=True)

    workers = [Worker(args.work, i, args.build_jobs, args.timeout) for i in range(args.jobs)]
    stop = threading.Event()

    def interrupted(signum, frame):
        stop.set()
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    lock = threading.Lock()
    # Each worker's own queue, grouped by file, so that restoring a file and
    # the next mutant of it cost one compile.
    queues = [[] for _ in workers]
    by_file = {}
    for m in todo:
        by_file.setdefault(m.file, []).append(m)
    for i, f in enumerate(sorted(by_file, key=lambda f: -len(by_file[f]))):
        min(queues, key=len).extend(by_file[f])

    def prepare(w):
        with open(os.path.join(args.work, f"setup{workers.index(w)}.log"), "w") as log:
            w.sync()
            w.configure(log)
            ok, out = w.compile(3600)
            log.write(out)
            if not ok:
                raise RuntimeError(f"the unmutated copy {w.src} does not build; see {log.name}")
            outcome, first = w.test()
            if outcome != "passed":
                raise RuntimeError(f"the unmutated suite fails in {w.build}: {first}")

    tried = [0]

    def work(w, queue):
        for m in queue:
            if stop.is_set():
                return
            status, first, seconds = w.run(m, 1800)
            if stop.is_set():
                return  # cut short: the result says nothing
            r = asdict(m)
            r.update(status=status, first_failure=first, seconds=round(seconds, 1))
            with lock:
                done[ident(m)] = r
                tried[0] += 1
                with open(results_path, "a", encoding="utf-8") as handle:
                    handle.write(json.dumps(r) + "\n")
                print(f"[{tried[0]}/{len(todo)}] {status:11} {m.file}:{m.line} {m.op} "
                      f"{first} ({seconds:.0f} s)", flush=True)

    started = time.monotonic()
    pool = concurrent.futures.ThreadPoolExecutor(len(workers))
    try:
        futures = [pool.submit(prepare, w) for w in workers]
        wait_all(futures)
        print(f"copies ready after {time.monotonic() - started:.0f} s", flush=True)
        wait_all([pool.submit(work, w, q) for w, q in zip(workers, queues)])
    except KeyboardInterrupt:
        print("interrupted: restoring the copies", file=sys.stderr)
    finally:
        stop.set()
        for w in workers:
            w.kill()
        pool.shutdown(wait=True)
        for w in workers:
            w.restore()
    write_table(mutants, done, table_path)
    print(f"{time.monotonic() - started:.0f} s; table: {table_path}")
    return 0


def wait_all(futures):
    """Waits in short steps, so that Ctrl+C reaches the main thread."""
    for f in futures:
        while True:
            try:
                f.result(timeout=0.5)
                break
            except concurrent.futures.TimeoutError:
                pass


def write_table(mutants, done, path):
    equivalent = read_equivalent()
    rows = []
    per_room = {}
    for m in mutants:
        r = done.get(ident(m))
        if not r:
            continue
        status = r["status"]
        if status == "survived" and m.key in equivalent:
            status = "equivalent"
        s = per_room.setdefault(m.room, dict.fromkeys(
            ["mutants", "killed", "survived", "equivalent", "timeout", "build break",
             "code removed"], 0))
        s["mutants"] += 1
        s[status] += 1
        rows.append((m, status, r.get("first_failure", "").rstrip(",")))
    with open(path, "w", encoding="utf-8") as out:
        out.write("| room | mutants | killed | survived | equivalent | timeouts | build breaks "
                  "| code removed | score |\n|---|---|---|---|---|---|---|---|---|\n")
        total = dict.fromkeys(["mutants", "killed", "survived", "equivalent", "timeout",
                               "build break", "code removed"], 0)
        for room in ROOMS + ["all"]:
            s = total if room == "all" else per_room.get(room)
            if not s:
                continue
            if room != "all":
                for k in total:
                    total[k] += s[k]
            caught = s["killed"] + s["timeout"]
            scored = caught + s["survived"]
            score = f"{100 * caught / scored:.1f} %" if scored else "-"
            out.write(f"| {room} | {s['mutants']} | {s['killed']} | {s['survived']} | "
                      f"{s['equivalent']} | {s['timeout']} | {s['build break']} | "
                      f"{s['code removed']} | {score} |\n")
        out.write("\nScore: (killed + timeouts) / (killed + timeouts + survived); "
                  "equivalent mutants, build breaks and mutants of code removed since (dead "
                  "code) are left out.\n\n")
        out.write("| mutant | file:line | operator | result | first failing test | mutated line |\n"
                  "|---|---|---|---|---|---|\n")
        for m, status, first in sorted(rows, key=lambda x: (x[0].file, x[0].line, x[0].op)):
            mutated = m.after.strip().replace("|", "\\|")
            out.write(f"| {m.key.split(':')[1]} | {m.file}:{m.line} | {m.op} | {status} | "
                      f"{first} | `{mutated}` |\n")
    with open(path, encoding="utf-8") as table:
        print("".join(table.readlines()[: 2 + len(ROOMS) + 2]))


if __name__ == "__main__":
    sys.exit(main())
