#!/usr/bin/env python3
"""Times Twinseek's comparison against the duplicate finders that Debian packages.

Run from the repository (a quick run at 5% scale, then the full trees):

    python3 bench/compare_bench.py --scale 0.05
    python3 bench/compare_bench.py

For each tree of bench/make_trees.py (written under --out, never inside the repository) it
runs jdupes, rdfind, fdupes, duff and rmlint natively and Twinseek's main window under Wine,
interleaved, --runs times each, and prints one table: the best and median wall time, the peak
memory (GNU time's maximum resident set), Twinseek's ratio to the fastest peer, and the
window's ratio to a floor measured in the same runs (a probe that only lists the folders and
opens, reads whole and closes each file through the same file layer). The window's and the
floor's times are their own (the comparison alone, without Wine's start).

Under Wine both the program and the Wine server are pinned to one CPU (--cpu): Wine's server
calls across CPUs cost several times more than on one.

Twinseek's pairs must equal jdupes' pairs (its groups expanded into unordered pairs); when
they do not, the script names the tree and a few differing pairs and exits with status 1.

--native-engine CMD adds a natively built comparison engine: it is run as
`CMD FOLDER_LINES_FILE PAIRS_FILE`, with one Unix folder per line, and must write its pairs
either as lines "LEFT<TAB>RIGHT" of paths or in the window bench's indexed form ("#paths K",
K paths, "#pairs N", N lines "I<TAB>J"), or as classes of identical files like the peers'
groups ("#paths K", K paths, "#classes N", N lines "I<TAB>J<TAB>..." of two or more indices),
which are expanded into their pairs. It is timed like the peers and checked like the window.

Missing peers and GNU time are installed with apt-get. The Windows executables are built in
--build-dir (the project's usual build) unless --no-build; --no-wine leaves Twinseek out.
"""

import argparse
import hashlib
import json
import os
import platform
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_trees  # noqa: E402

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
GNU_TIME = "/usr/bin/time"
PEERS = ["jdupes", "rdfind", "fdupes", "duff", "rmlint"]
WINDOW = "Twinseek window"
FLOOR = "Wine floor"
NATIVE = "native engine"


# ---------------------------------------------------------------------------------------------
# Running and timing


@dataclass
class Run:
    seconds: float | None = None  # the tool's time; None when it failed
    rss_mib: float | None = None  # GNU time's maximum resident set
    output: str = ""  # the file that holds what the tool found
    log: str = ""  # the file that holds what the tool said on its error output
    error: str = ""
    extra: dict = field(default_factory=dict)  # figures a tool printed about itself


def resident_mib(pid: int) -> float:
    """The resident memory of a process and all its descendants."""
    total = 0.0
    try:
        with open(f"/proc/{pid}/status", encoding="utf-8") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1]) / 1024
        with open(f"/proc/{pid}/task/{pid}/children", encoding="utf-8") as f:
            children = [int(c) for c in f.read().split()]
    except (OSError, ValueError):
        return total
    return total + sum(resident_mib(child) for child in children)


def wait_within(process, start, timeout, rss_limit_mib) -> tuple[int | None, str, float]:
    """Waits for the process; an error text instead when it overstays or outgrows the limit.
    Returns its exit code, the error text and the moment it ended.

    A thread of its own waits for the exit without a timeout, so that the moment is taken as the
    process ends: Popen.wait with a timeout polls at intervals that double up to 50 ms, which
    would put every time on that grid (a run of 17 ms would read 31.5 ms, one of 120 ms 163.5)."""
    ended = threading.Event()
    exit_code = []

    def wait_for_exit():
        exit_code.append(process.wait())
        exit_code.append(time.perf_counter())
        ended.set()

    threading.Thread(target=wait_for_exit, daemon=True).start()
    while not ended.wait(0.1):
        if timeout is not None and time.perf_counter() - start > timeout:
            return None, f"timeout after {timeout:.0f} s", time.perf_counter()
        if rss_limit_mib is not None and resident_mib(process.pid) > rss_limit_mib:
            return None, f"over {rss_limit_mib:.0f} MiB", time.perf_counter()
    return exit_code[0], "", exit_code[1]


def run_timed(argv, stdout_path, cwd, env=None, timeout=None, rss_limit_mib=None) -> Run:
    """Runs argv under GNU time, its output to stdout_path; the wall time is measured here."""
    rss_path = stdout_path + ".rss"
    err_path = stdout_path + ".err"
    command = [GNU_TIME, "-f", "%M", "-o", rss_path] + argv
    with open(stdout_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter()
        # A session of its own, so that a run that overstays is ended with all it started.
        process = subprocess.Popen(command, stdout=out, stderr=err, cwd=cwd, env=env,
                                   start_new_session=True)
        rc, error, end = wait_within(process, start, timeout, rss_limit_mib)
        seconds = end - start
        if error:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return Run(error=error, output=stdout_path, log=err_path)
    run = Run(seconds=seconds, output=stdout_path, log=err_path)
    try:
        with open(rss_path, encoding="utf-8") as f:
            run.rss_mib = int(f.read().split()[-1]) / 1024
    except (OSError, ValueError, IndexError):
        pass
    if rc != 0:
        with open(err_path, encoding="utf-8", errors="replace") as f:
            tail = f.read().strip().splitlines()[-3:]
        run.seconds = None
        run.error = f"exit {rc}" + (": " + " | ".join(tail) if tail else "")
    return run


def peer_command(peer: str, tree: str, work: str) -> tuple[list[str], str]:
    """The peer's command over one tree: recursive, hard links not pairs, nothing deleted,
    machine-readable output. Returns the command and the file its findings go to."""
    stdout = os.path.join(work, peer + ".out")
    if peer == "jdupes":  # -z: empty files pair, as in Twinseek; hard links do not by default
        return ["jdupes", "-r", "-q", "-z", "-j", tree], stdout
    if peer == "rdfind":
        results = os.path.join(work, "rdfind-results.txt")
        return ["rdfind", "-dryrun", "true", "-makeresultsfile", "true", "-outputname", results,
                "-removeidentinode", "true", "-deleteduplicates", "false",
                "-makehardlinks", "false", "-makesymlinks", "false", tree], results
    if peer == "fdupes":  # hard links do not pair unless -H
        return ["fdupes", "-r", "-q", tree], stdout
    if peer == "duff":  # -p: hard links do not pair
        return ["duff", "-r", "-p", "-q", tree], stdout
    if peer == "rmlint":  # -o replaces the default outputs, its removal script among them
        results = os.path.join(work, "rmlint.json")
        return ["rmlint", "-T", "df", "-L", "-o", "json:" + results, tree], results
    raise ValueError(peer)


def parse_figures(path: str) -> dict:
    """The "name=value" figures that the Windows bench programs print."""
    figures = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for word in f.read().split():
            name, _, value = word.partition("=")
            try:
                figures[name] = float(value)
            except ValueError:
                pass
    return figures


# ---------------------------------------------------------------------------------------------
# Setting up: packages, the build, the display and Wine


def ensure_packages() -> None:
    missing = [p for p in PEERS if shutil.which(p) is None]
    if not os.path.exists(GNU_TIME):
        missing.append("time")
    if shutil.which("taskset") is None:
        missing.append("util-linux")
    if not missing:
        return
    print("Installing:", " ".join(missing), flush=True)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update"], check=True, stdout=subprocess.DEVNULL, env=env)
    subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + missing, check=True,
                   stdout=subprocess.DEVNULL, env=env)


def build_windows_programs(build: str) -> None:
    script = ('source "$1/scripts/common.sh"; '
              "configure_and_build --target compare_window_bench read_floor_bench")
    subprocess.run(["bash", "-c", script, "_", ROOT], check=True,
                   env=dict(os.environ, TWINSEEK_BUILD=build))


class WineSession:
    """A private Wine prefix whose server runs pinned to one CPU, on a display."""

    def __init__(self, build: str, cpu: str):
        self.build = build
        self.cpu = cpu
        self.prefix = os.path.join(build, "bench-wineprefix")
        self.log = os.path.join(build, "logs", "bench-wine.log")
        self.xvfb_pid = None
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")

    def _quiet(self, argv) -> None:
        with open(self.log, "ab") as log:
            subprocess.run(argv, env=self.env, stdout=log, stderr=log)

    def start(self) -> None:
        os.makedirs(os.path.dirname(self.log), exist_ok=True)
        if not self.env.get("DISPLAY"):
            # The project's own display start; the virtual display outlives the shell.
            script = 'source "$1/scripts/common.sh"; ensure_display; echo "$DISPLAY $XVFB_PID"'
            out = subprocess.run(["bash", "-c", script, "_", ROOT], check=True, text=True,
                                 stdout=subprocess.PIPE,
                                 env=dict(os.environ, TWINSEEK_BUILD=self.build)).stdout.split()
            self.env["DISPLAY"], self.xvfb_pid = out[0], int(out[1])
        # A server left over from an interrupted run may not be pinned.
        self._quiet([WINESERVER, "-k"])
        self._quiet([WINESERVER, "-w"])
        if not os.path.isfile(os.path.join(self.prefix, "system.reg")):
            print(f"Creating the Wine prefix {self.prefix}", flush=True)
            self._quiet([WINE, "wineboot", "-i"])
            # No window manager: Wine would otherwise wait for one at every hidden window.
            self._quiet([WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                         "/d", "N", "/f"])
            self._quiet([WINESERVER, "-w"])
        self._quiet(["taskset", "-c", self.cpu, WINESERVER, "-p"])
        self._quiet(["taskset", "-c", self.cpu, WINE, "wineboot"])

    def stop(self) -> None:
        self._quiet([WINESERVER, "-k"])
        if self.xvfb_pid:
            os.kill(self.xvfb_pid, signal.SIGTERM)
            self.xvfb_pid = None

    def command(self, exe: str, *args: str) -> list[str]:
        return ["taskset", "-c", self.cpu, WINE, exe] + list(args)


def wine_path(path: str) -> str:
    """The path through Wine's drive Z:, which maps the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_path(path: str) -> str:
    if len(path) >= 2 and path[1] == ":" and path[0] in "Zz":
        path = path[2:].replace("\\", "/")
    return os.path.normpath(path)


# ---------------------------------------------------------------------------------------------
# Pairs: jdupes' groups, the rows of Twinseek, and the check that they agree


def jdupes_groups(path: str) -> list[list[str]]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return [[os.path.normpath(entry["filePath"]) for entry in match["fileList"]]
            for match in data.get("matchSets", [])]


def read_pairs(path: str):
    """Yields the unordered pairs of a rows file, as Unix paths, in any of its forms."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        first = f.readline().rstrip("\r\n")
        if first.startswith("#paths "):
            paths = [unix_path(f.readline().rstrip("\r\n")) for _ in range(int(first.split()[1]))]
            header = f.readline().split()
            if header[:1] == ["#classes"]:
                yield from class_pairs(path, f, paths, int(header[1]))
                return
            if header[:1] != ["#pairs"]:
                raise ValueError(f"{path}: no #pairs or #classes line after the paths")
            count = 0
            for line in f:
                left, right = line.split("\t")
                count += 1
                yield paths[int(left)], paths[int(right)]
            if count != int(header[1]):
                raise ValueError(f"{path}: {count} pairs listed, {header[1]} announced")
            return
        line = first
        while line:
            left, right = line.split("\t")
            yield unix_path(left), unix_path(right)
            line = f.readline().rstrip("\r\n")


def class_pairs(path: str, f, paths, announced: int):
    """Yields every unordered pair of each class line "I<TAB>J<TAB>..." of record indices."""
    count = 0
    for line in f:
        members = [paths[int(i)] for i in line.split("\t")]
        if len(members) < 2:
            raise ValueError(f"{path}: a class of fewer than two files")
        count += 1
        for i, left in enumerate(members):
            for right in members[i + 1:]:
                yield left, right
    if count != announced:
        raise ValueError(f"{path}: {count} classes listed, {announced} announced")


def pair_count(groups) -> int:
    return sum(len(g) * (len(g) - 1) // 2 for g in groups)


def check_pairs(tree: str, tool: str, groups, pairs) -> list[str]:
    """Compares a tool's pairs with the pairs of jdupes' groups; returns the differences as text.

    Each group keeps one bit per unordered pair of its members, so that a group of 10,000 files
    (49,995,000 pairs) takes 12.5 MB rather than a set of pairs of strings."""
    place = {}
    for g, members in enumerate(groups):
        for i, path in enumerate(members):
            place[path] = (g, i)
    seen = [bytearray((len(m) * len(m) + 7) // 8) for m in groups]
    extra, repeated = [], []
    n_extra = n_repeated = 0
    for left, right in pairs:
        a, b = place.get(left), place.get(right)
        if a is None or b is None or a[0] != b[0] or a[1] == b[1]:
            n_extra += 1
            if len(extra) < 5:
                extra.append((left, right))
            continue
        k = len(groups[a[0]])
        i, j = min(a[1], b[1]), max(a[1], b[1])
        bit = i * k + j
        bits = seen[a[0]]
        if bits[bit >> 3] & (1 << (bit & 7)):
            n_repeated += 1
            if len(repeated) < 5:
                repeated.append((left, right))
        bits[bit >> 3] |= 1 << (bit & 7)
    missing, n_missing = [], 0
    for g, members in enumerate(groups):
        k = len(members)
        found = int.from_bytes(seen[g], "little").bit_count()
        if found == k * (k - 1) // 2:
            continue
        n_missing += k * (k - 1) // 2 - found
        for i in range(k):
            for j in range(i + 1, k):
                bit = i * k + j
                if len(missing) < 5 and not seen[g][bit >> 3] & (1 << (bit & 7)):
                    missing.append((members[i], members[j]))
    problems = []
    for what, count, sample in (("pairs that jdupes does not find", n_extra, extra),
                                ("pairs listed more than once", n_repeated, repeated),
                                ("jdupes' pairs missing", n_missing, missing)):
        if count:
            problems.append(f"{tree}: {tool}: {count} {what}, for example:")
            problems += [f"    {left}  <->  {right}" for left, right in sample]
    return problems


def file_digest(path: str) -> str:
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


# ---------------------------------------------------------------------------------------------
# One tree


@dataclass
class TreeResult:
    name: str
    files: int = 0
    pairs: int = 0
    runs: dict = field(default_factory=dict)  # tool -> [Run]
    problems: list = field(default_factory=list)


def folder_lines(tree: str) -> list[str]:
    """Every folder of the tree, itself first: the folder list needs a line for each."""
    folders = []
    for folder, subfolders, _ in os.walk(tree):
        subfolders.sort()
        folders.append(os.path.normpath(folder))
    return folders


def warm_cache(tree: str) -> int:
    files = 0
    for folder, _, names in os.walk(tree):
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                while f.read(1 << 20):
                    pass
            files += 1
    return files


def write_lines(path: str, lines) -> None:
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))


def bench_tree(name, tree, work_root, args, wine, exes) -> TreeResult:
    result = TreeResult(name)
    work = os.path.join(work_root, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    lines = folder_lines(tree)
    unix_lines = os.path.join(work, "folders-unix.txt")
    wine_lines = os.path.join(work, "folders-wine.txt")
    write_lines(unix_lines, lines)
    write_lines(wine_lines, [wine_path(line) for line in lines])
    result.files = warm_cache(tree)

    tools = list(PEERS)
    if args.native_engine:
        tools.append(NATIVE)
    if wine:
        tools += [WINDOW, FLOOR]
    for tool in tools:
        result.runs[tool] = []
    for r in range(args.runs):
        for tool in tools:
            run_dir = os.path.join(work, f"run{r + 1}")
            os.makedirs(run_dir, exist_ok=True)
            print(f"  {name} run {r + 1}: {tool}", flush=True)
            if tool in PEERS:
                argv, found = peer_command(tool, tree, run_dir)
                run = run_timed(argv, os.path.join(run_dir, tool + ".out"), run_dir,
                                timeout=args.timeout)
                run.output = found
            elif tool == NATIVE:
                pairs = os.path.join(run_dir, "native-pairs.txt")
                argv = shlex.split(args.native_engine) + [unix_lines, pairs]
                run = run_timed(argv, os.path.join(run_dir, "native.out"), run_dir,
                                timeout=args.timeout)
                run.output = pairs
            else:
                rows = os.path.join(run_dir, "window-rows.txt")
                if tool == WINDOW:
                    argv = wine.command(exes["window"], wine_path(wine_lines), wine_path(rows))
                else:
                    argv = wine.command(exes["floor"], wine_path(wine_lines))
                stdout = os.path.join(run_dir, ("window" if tool == WINDOW else "floor") + ".out")
                run = run_timed(argv, stdout, run_dir, env=wine.env, timeout=args.timeout,
                                rss_limit_mib=args.wine_memory_limit)
                run.extra = parse_figures(stdout) if run.seconds is not None else {}
                if "seconds" in run.extra:
                    run.seconds = run.extra["seconds"]  # the program's own, without Wine's start
                elif run.seconds is not None:
                    run.seconds, run.error = None, "printed no time"
                run.output = rows
            result.runs[tool].append(run)

    jdupes = result.runs["jdupes"][0]
    if jdupes.seconds is None:
        result.problems.append(f"{name}: jdupes failed ({jdupes.error}); the pairs are unchecked")
        return result
    groups = jdupes_groups(jdupes.output)
    result.pairs = pair_count(groups)
    for tool in (WINDOW, NATIVE):
        runs = result.runs.get(tool, [])
        if not runs:
            continue
        if any(run.seconds is None for run in runs):
            failed = next(run for run in runs if run.seconds is None)
            result.problems.append(f"{name}: {tool} failed ({failed.error}), so its pairs are "
                                   f"unchecked; see {failed.log}")
            continue
        try:
            result.problems += check_pairs(name, tool, groups, read_pairs(runs[0].output))
        except (OSError, ValueError) as e:
            result.problems.append(f"{name}: {tool}: unreadable pairs: {e}")
        first = file_digest(runs[0].output)
        for i, run in enumerate(runs[1:], 2):
            if file_digest(run.output) != first:
                result.problems.append(f"{name}: {tool}: run {i} listed other rows than run 1")
    return result


# ---------------------------------------------------------------------------------------------
# The table


def best(runs):
    times = [r.seconds for r in runs if r.seconds is not None]
    return min(times) if times else None


def seconds_text(seconds: float) -> str:
    return f"{seconds:.3f}" if seconds < 0.9995 else f"{seconds:.2f}"


def cell(runs, with_idle=False) -> str:
    failed = [r for r in runs if r.seconds is None]
    if failed:
        return failed[0].error.split(":")[0]
    times = [r.seconds for r in runs]
    rss = max((r.rss_mib for r in runs if r.rss_mib is not None), default=None)
    text = f"{seconds_text(min(times))} / {seconds_text(statistics.median(times))} s"
    if rss is not None:
        text += f", {rss:.0f} MiB"
    if with_idle:
        idle = [r.extra.get("idle_mib") for r in runs if r.extra.get("idle_mib") is not None]
        if idle:
            text += f" (idle {min(idle):.0f})"
    return text


def ratio(a, b) -> str:
    return f"{a / b:.1f}" if a is not None and b else "-"


def print_table(results, args, has_wine) -> None:
    header = ["tree", "files", "pairs"]
    if has_wine:
        header += [WINDOW, FLOOR, "window / floor"]
    if args.native_engine:
        header.append(NATIVE)
    header += PEERS
    if has_wine:
        header.append("window / fastest peer")
    if args.native_engine:
        header.append("native / fastest peer")
    print()
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for res in results:
        peer_best = {p: best(res.runs[p]) for p in PEERS if best(res.runs[p]) is not None}
        fastest = min(peer_best, key=peer_best.get) if peer_best else None
        fastest_time = peer_best.get(fastest) if fastest else None
        row = [res.name + (" (CHECK FAILED)" if res.problems else ""), f"{res.files:,}",
               f"{res.pairs:,}"]
        if has_wine:
            window, floor = best(res.runs[WINDOW]), best(res.runs[FLOOR])
            row += [cell(res.runs[WINDOW], with_idle=True), cell(res.runs[FLOOR]),
                    ratio(window, floor)]
        if args.native_engine:
            row.append(cell(res.runs[NATIVE]))
        row += [cell(res.runs[p]) for p in PEERS]
        if has_wine:
            row.append(ratio(best(res.runs[WINDOW]), fastest_time) + (f" ({fastest})" if fastest else ""))
        if args.native_engine:
            row.append(ratio(best(res.runs[NATIVE]), fastest_time))
        print("| " + " | ".join(row) + " |")
    print()
    print("Cells: best / median wall time of", args.runs, "interleaved runs, and the peak "
          "resident memory (GNU time). Twinseek's times are the comparison's own, without "
          "Wine's start; its idle figure is the working set before the comparison.")
    cpu_model = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            cpu_model = next((line.split(":", 1)[1].strip() for line in f
                              if line.startswith("model name")), "")
    except OSError:
        pass
    print(f"Machine: {cpu_model or platform.processor()}, {os.cpu_count()} CPUs, "
          f"{platform.system()} {platform.release()}; scale {args.scale}, seed {args.seed}"
          + (f"; Wine pinned to CPU {args.cpu}" if has_wine else "") + ".")


# ---------------------------------------------------------------------------------------------


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="/tmp/twinseek-bench",
                        help="folder for the trees and the tools' outputs (outside the repository)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scale", type=float, default=1.0,
                        help="shrinks the trees for quick runs, e.g. 0.05")
    parser.add_argument("--trees", default=",".join(make_trees.DEFAULT_TREES))
    parser.add_argument("--with-t6", action="store_true",
                        help="adds T6, one folder of 10,000 identical files")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=1800, help="seconds per run")
    parser.add_argument("--wine-memory-limit", type=float, default=4096, metavar="MIB",
                        help="ends a run under Wine that holds more (the window's rows of T6 "
                             "would take some 12 GB today)")
    parser.add_argument("--cpu", default="1", help="the CPU that Wine's processes are pinned to")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--no-wine", action="store_true", help="times the peers only")
    parser.add_argument("--native-engine", metavar="CMD",
                        help="a native comparison engine: CMD FOLDER_LINES_FILE PAIRS_FILE")
    args = parser.parse_args()

    make_trees.check_out_folder(args.out)
    names = make_trees.tree_names(args.trees, args.with_t6)
    ensure_packages()
    build = os.path.abspath(args.build_dir)
    exes = {"window": os.path.join(build, "bench", "compare_window_bench.exe"),
            "floor": os.path.join(build, "bench", "read_floor_bench.exe")}
    if not args.no_wine and not args.no_build:
        build_windows_programs(build)

    trees_folder = os.path.join(args.out, "trees")
    work_root = os.path.join(args.out, "work")
    wine = None if args.no_wine else WineSession(build, args.cpu)
    results = []
    try:
        if wine:
            wine.start()
        for name in names:
            shape = make_trees.scaled(make_trees.TREES[name], args.scale)
            print(f"{name}: writing or reusing the tree", flush=True)
            tree = make_trees.write_tree(trees_folder, shape, args.seed)
            results.append(bench_tree(name, tree, work_root, args, wine, exes))
    finally:
        if wine:
            wine.stop()
    print_table(results, args, wine is not None)
    problems = [p for res in results for p in res.problems]
    if problems:
        print("\nPAIR CHECK FAILED:", file=sys.stderr)
        for line in problems:
            print(line, file=sys.stderr)
        return 1
    checked = [WINDOW] if wine else []
    if args.native_engine:
        checked.append(NATIVE)
    if checked:
        print(f"Pairs checked: {' and '.join(checked)} equal jdupes' pairs on every tree.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
