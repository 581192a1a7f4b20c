"""The Dask runner against one glyphtally --count run over the same list: byte for byte the
same rows, messages and exit status, on the runner's own local cluster and on a real one (a
dask-scheduler and two dask-worker processes on 127.0.0.1), also when workers are lost on the
way; and what it leaves behind when it gives up.

usage: dask_runner_test.py GLYPHTALLY RUNNER      (exits 77, skipped, without python3-distributed)
"""

from __future__ import annotations

import os
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Optional

SKIPPED = 77
# A run that has not ended by then hangs; the whole test is stopped before ctest's limit.
HANG_GUARD_SECONDS = 120
TEST_GUARD_SECONDS = 270
# How long the runner waits without a worker in the tests where all of them are lost.
WORKER_WAIT_SECONDS = 4


@dataclass
class Case:
    name: str
    count: list[str]  # options of both the single run and the runner
    runner: list[str] = field(default_factory=list)  # options of the runner alone
    merge: list[str] = field(default_factory=list)  # output options of both
    locale: Optional[str] = "C.UTF-8"  # None: no locale variable at all, as under cron or CI
    own_cluster: bool = False
    unreadable: bool = False  # a path that cannot be read joins the list
    listed: bool = False  # the runner takes part of the list through --files-from


def write(path: Path, data: bytes) -> Path:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return path


def make_corpus(root: Path) -> list[str]:
    """A list of files and folders whose order matters to the rows: ties broken by first
    occurrence, a tree listed breadth-first and ignoring case, names beyond U+FFFF beside
    names from U+E000 up (UTF-16 and code points order them differently), files the walk
    leaves out."""
    tree = root / "tree"
    write(tree / "b.txt", "ba ab\n".encode())
    write(tree / "A.txt", "zy yz\n".encode())
    write(tree / "a.TXT", "Ωω ωΩ\n".encode())
    write(tree / "\U0001f600.txt", b"b\n")
    write(tree / "\uff41.txt", b"a\n")
    write(tree / "\ue000.txt", b"private\n")
    write(tree / "\ufb01.txt", "ﬁ ligature\n".encode())
    write(tree / "\U00010400.txt", "\U00010428 deseret\n".encode())
    write(tree / "~skipped.txt", b"never counted\n")
    write(tree / ".hidden", b"never counted\n")
    os.chmod(write(tree / ".kept", b"kept: read-only hidden\n"), 0o444)
    write(tree / "Sub" / "deep" / "d.txt", "deep \U0001f600 \u00e9\n".encode())
    write(tree / "Sub" / "s.txt", "sub level one\n".encode())
    write(tree / "sub2" / "t.txt", "\u00e9t\u00e9 \u00e0 l'\u00e9cole\n".encode("cp1252"))
    write(tree / "sub2" / "noextension", "€ and „quotes“\n".encode("cp1252"))
    write(tree / "\u00c4rger.txt", "\u00c4rger \u00e4\n".encode())
    write(tree / "\u00dfx.txt", "\u00df\u00df x\n".encode())
    write(tree / "SSa.txt", "SS a\n".encode())
    os.symlink("..", tree / "sub2" / "loop")
    os.symlink("Sub", tree / "link to Sub")
    # Sub-folders the walk takes only under UTF-8 (€ is a control-range code in windows-1252)
    # or never (a control character).
    write(tree / "\u20acuro" / "f.txt", "euro \u20ac\n".encode())
    write(tree / "a\x01b" / "g.txt", b"never counted\n")
    write(tree / "empty" / "nothing", b"")
    for n in range(12):
        write(root / "many" / f"{n:02}.txt", ("xy" * n + "yx" * (12 - n) + f" {n}\n").encode())
    single = write(root / "single.txt", "ties: qpqp pq\r\n".encode())
    latin = write(root / "latin1.txt", "na\u00efve caf\u00e9 \u00c6sir\n".encode("cp1252"))
    bom = write(root / "bom.txt", "\ufeffBOM \u4e2d\u6587 \u00e9\n".encode("utf-16-le"))
    write(root / "-dash.txt", b"dash -\n")
    return [str(single), str(tree), str(latin), str(root / "many") + "/", str(bom), str(tree / "Sub"), str(single)]


def environment(work: Path, locale: Optional[str]) -> dict[str, str]:
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    if locale:
        env["LC_ALL"] = locale
    env.update(
        HOME=str(work / "home"),
        XDG_CONFIG_HOME=str(work / "config"),
        TMPDIR=str(work / "tmp"),
        DASK_TEMPORARY_DIRECTORY=str(work / "dask"),
        PYTHONWARNINGS="ignore",
    )
    for name in ("home", "config", "tmp", "dask"):
        (work / name).mkdir(exist_ok=True)
    return env


def run(command: list[str], env: dict[str, str], cwd: Optional[Path] = None) -> subprocess.CompletedProcess[bytes]:
    return subprocess.run(command, env=env, cwd=cwd, capture_output=True, timeout=HANG_GUARD_SECONDS)


def counter_lines(stderr: bytes) -> list[bytes]:
    """The counter's own messages, without what the runner or Dask say about themselves."""
    return [line for line in stderr.splitlines() if line.startswith(b"glyphtally:")]


def verdict(name: str, good: bool, result: subprocess.CompletedProcess[bytes], detail: str = "") -> int:
    """Prints how the check went; 1 when it failed."""
    print(f"{'ok  ' if good else 'FAIL'} {name}: exit {result.returncode}, {len(result.stdout)} bytes", flush=True)
    if not good:
        print(f"  runner said:\n{result.stderr.decode(errors='replace')}{detail}")
    return 0 if good else 1


def same_as(single: subprocess.CompletedProcess[bytes], shared: subprocess.CompletedProcess[bytes]) -> bool:
    return (
        bool(single.stdout)
        and shared.stdout == single.stdout
        and shared.returncode == single.returncode
        and counter_lines(shared.stderr) == counter_lines(single.stderr)
    )


def compared(
    name: str, single: subprocess.CompletedProcess[bytes], shared: subprocess.CompletedProcess[bytes], also: bool = True
) -> int:
    return verdict(
        name,
        same_as(single, shared) and also,
        shared,
        f"  single run: exit {single.returncode}\n{single.stderr.decode(errors='replace')}"
        f"  single rows:\n{single.stdout[:2000]!r}\n  runner rows:\n{shared.stdout[:2000]!r}\n",
    )


# The counter the workers run in the tests: the real one, which logs its calls and, as the
# control folder asks, holds its first shard (so that a test can kill the worker under it),
# takes a second over each shard, or hides a folder of the corpus from the shards (as a
# worker that does not see the files the listing saw would).
WRAPPER = """#!/usr/bin/python3
import os, subprocess, sys, time
counter, control = {counter!r}, {control!r}
arguments = sys.argv[1:]
with open(os.path.join(control, "calls"), "a") as log:
    log.write(" ".join(arguments[:1] + arguments[-2:]) + "\\n")
def taken(name):
    try:
        os.rename(os.path.join(control, name), os.path.join(control, name + ".taken"))
        return True
    except OSError:
        return False
if arguments[:1] == ["--count"] and arguments[-1] == "-" and taken("hold"):
    with open(os.path.join(control, "held.new"), "w") as held:
        held.write(f"{{os.getpid()}} {{os.getppid()}}")
    os.rename(os.path.join(control, "held.new"), os.path.join(control, "held"))
    time.sleep(100)
if arguments[:1] == ["--count"] and arguments[-1] == "-" and os.path.exists(os.path.join(control, "slow")):
    time.sleep(1)
if arguments[:1] == ["--count"] and arguments[-1] == "-" and taken("hide"):
    with open(os.path.join(control, "hide.taken")) as hide:
        hidden = hide.read()
    os.rename(hidden, hidden + ".hidden")
os.execv(counter, [counter, *arguments])
"""


class Control:
    """The folder the wrapped counter reads its orders from."""

    def __init__(self, folder: Path, counter: str) -> None:
        self.folder = folder
        folder.mkdir()
        self.program = str(write(folder / "glyphtally", WRAPPER.format(counter=counter, control=str(folder)).encode()))
        os.chmod(self.program, 0o755)

    def order(self, name: str, text: str = "") -> None:
        for stale in self.folder.glob(name + "*"):
            stale.unlink()
        (self.folder / "held").unlink(missing_ok=True)
        write(self.folder / name, text.encode())

    def shard_counts(self) -> int:
        """How many shards were counted since the log was last cleared, which clears it."""
        log = self.folder / "calls"
        calls = log.read_text().splitlines() if log.exists() else []
        log.unlink(missing_ok=True)
        return sum(1 for call in calls if call.startswith("--count") and call.endswith("--files0-from -"))

    def held(self) -> tuple[int, int]:
        """The held counter's process and its worker's, once a shard is held."""
        deadline = time.monotonic() + HANG_GUARD_SECONDS
        while not (self.folder / "held").exists():
            if time.monotonic() > deadline:
                raise TimeoutError("no shard was held")
            time.sleep(0.05)
        counter, worker = (self.folder / "held").read_text().split()
        return int(counter), int(worker)


def alive(pid: int) -> bool:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie waiting for its parent has ended too.
    with open(f"/proc/{pid}/stat") as status:
        return status.read().rsplit(")", 1)[1].split()[0] != "Z"


def ends_within(pid: int, seconds: float) -> bool:
    deadline = time.monotonic() + seconds
    while alive(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class RealCluster:
    """A dask-scheduler and dask-worker processes on 127.0.0.1, started as on a real cluster,
    each a process of its own that a test can kill."""

    def __init__(self, work: Path, env: dict[str, str]) -> None:
        self.work, self.env = work, env
        self.file = work / "scheduler.json"
        self.processes: list[subprocess.Popen[bytes]] = []
        try:
            self.start(["dask-scheduler", "--scheduler-file", str(self.file), "--host", "127.0.0.1", "--port", "0",
                        "--no-dashboard"])  # fmt: skip
            self.workers = [self.start_worker() for _ in range(2)]
            self.wait_for_workers(2)
        except BaseException:
            self.stop()
            raise

    def start(self, command: list[str]) -> subprocess.Popen[bytes]:
        log = open(self.work / f"cluster-{len(self.processes)}.log", "wb")
        process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def start_worker(self) -> subprocess.Popen[bytes]:
        deadline = time.monotonic() + HANG_GUARD_SECONDS
        while not self.file.exists() and time.monotonic() < deadline:
            time.sleep(0.1)
        worker = ["dask-worker", "--scheduler-file", str(self.file), "--host", "127.0.0.1", "--nthreads", "1"]
        return self.start([*worker, "--no-nanny", "--no-dashboard", "--local-directory", str(self.work / "dask")])

    def wait_for_workers(self, n: int) -> None:
        import distributed

        with distributed.Client(scheduler_file=str(self.file), timeout=HANG_GUARD_SECONDS) as client:
            client.wait_for_workers(n, timeout=HANG_GUARD_SECONDS)
            # Nothing lost remains in the scheduler's view when the next run starts.
            deadline = time.monotonic() + HANG_GUARD_SECONDS
            while len(client.scheduler_info()["workers"]) != n and time.monotonic() < deadline:
                time.sleep(0.1)

    def stop(self) -> None:
        for process in self.processes:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def compare_with_single_runs(
    cases: list[Case], work: Path, entries: list[str], glyphtally: str, runner: str, cluster: list[str]
) -> int:
    listed = write(work / "list.txt", "\n".join(entries[3:]).encode() + b"\n")
    failures = 0
    for case in cases:
        env = environment(work, case.locale)
        paths = entries + [str(work / "corpus" / "missing.txt")] if case.unreadable else entries
        single = run([glyphtally, "--count", *case.count, *case.merge, *paths], env)
        where = [] if case.own_cluster else cluster
        # Started as a program, the runner sees the locale as it was given.
        command = [runner, "--glyphtally", glyphtally, *where, *case.runner, *case.count, *case.merge]
        command += [*entries[:3], "--files-from", str(listed)] if case.listed else paths
        failures += compared(case.name, single, run(command, env))
    return failures


def check_refusals(work: Path, entries: list[str], glyphtally: str, runner: str, cluster: list[str]) -> int:
    env = environment(work, "C.UTF-8")
    failures = 0

    # Rows written over a file they count would destroy it: nothing is counted or written.
    counted = Path(entries[2])
    kept = counted.read_bytes()
    output = str(counted.parent / "tree" / ".." / counted.name)
    refused = run([runner, "--glyphtally", glyphtally, *cluster, "--output", output, *entries], env)
    untouched = refused.returncode == 2 and counted.read_bytes() == kept and b"one of the inputs" in refused.stderr
    failures += verdict("the output file is an input", untouched, refused)

    # A counter that is not there is named, and nothing is merged.
    missing = str(work / "no-such-program")
    broken = run([runner, "--glyphtally", missing, "--merger", glyphtally, *cluster, *entries], env)
    named = broken.returncode == 1 and not broken.stdout and f"{missing}: no such program".encode() in broken.stderr
    failures += verdict("no counter on the workers", named, broken)

    # A usage error is the counter's: said once, with a single run's status.
    usage = ["--codepage", "no-such-page", *entries]
    single = run([glyphtally, "--count", *usage], env)
    shared = run([runner, "--glyphtally", glyphtally, *cluster, *usage], env)
    once = shared.returncode == single.returncode == 2 and not shared.stdout
    once = once and counter_lines(shared.stderr) == counter_lines(single.stderr)
    failures += verdict("a usage error of the counter", once, shared)

    # The runner's own usage errors name the argument they reject.
    for arguments, named_in_message in (
        (["--shards", "0", "x"], b"--shards: '0' is not a positive number"),
        (["-dash.txt"], b"unknown option '-dash.txt'; a path beginning with '-' goes after '--'"),
        (["-"], b"'-': standard input cannot be counted on a cluster"),
        (["--files-from", str(work / "no-list.txt")], b"no-list.txt: No such file or directory"),
    ):
        refused = run([runner, *arguments], env)
        expected = 1 if arguments[0] == "--files-from" else 2
        good = refused.returncode == expected and named_in_message in refused.stderr
        failures += verdict(f"the runner refuses {' '.join(arguments)}", good, refused)
    return failures


@dataclass
class OnCluster:
    """What the checks on the real cluster share."""

    work: Path
    entries: list[str]
    glyphtally: str
    runner: str
    env: dict[str, str]
    control: Control
    real: RealCluster

    @property
    def cluster(self) -> list[str]:
        return ["--scheduler-file", str(self.real.file)]

    @property
    def wrapped(self) -> list[str]:
        """The runner, with the wrapped counter on the workers."""
        return [self.runner, "--glyphtally", self.control.program, "--merger", self.glyphtally, *self.cluster]

    @property
    def corpus(self) -> Path:
        return self.work / "corpus"

    def single(self, *arguments: str) -> subprocess.CompletedProcess[bytes]:
        return run([self.glyphtally, "--count", *arguments], self.env)

    def start(self, command: list[str], **settings: object) -> subprocess.Popen[bytes]:
        return subprocess.Popen(
            command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **{"env": self.env, **settings}
        )


def finished(process: subprocess.Popen[bytes]) -> subprocess.CompletedProcess[bytes]:
    output, errors = process.communicate(timeout=HANG_GUARD_SECONDS)
    return subprocess.CompletedProcess(process.args, process.returncode, output, errors)


def check_relative_paths(on: OnCluster) -> int:
    """The workers read relative paths where the runner started, and the rows name them as
    given; a name like an option goes after '--'."""
    relative = ["tree", "many/", "single.txt", "--", "-dash.txt", "./tree//Sub"]
    single = run([on.glyphtally, "--count", "--separate", *relative], on.env, cwd=on.corpus)
    command = [on.runner, "--glyphtally", on.glyphtally, *on.cluster, "--separate", "--shards", "4", *relative]
    return compared("relative paths, separate counts", single, run(command, on.env, cwd=on.corpus))


def check_two_runs_at_once(on: OnCluster) -> int:
    """Two runs on one cluster, their shards side by side, each get their own rows."""
    on.control.order("slow")
    runs = [["--separate", str(on.corpus / "tree")], [str(on.corpus / "many"), str(on.corpus / "single.txt")]]
    started = [on.start([*on.wrapped, "--shards", "3", *arguments]) for arguments in runs]
    failures = 0
    for n, (arguments, process) in enumerate(zip(runs, started)):
        failures += compared(f"two runs at once, run {n + 1}", on.single(*arguments), finished(process))
    (on.control.folder / "slow").unlink()
    return failures


def check_work_folder(on: OnCluster) -> int:
    """Partial counts written by the workers into a work folder, kept, and reused by a re-run
    for every shard whose files are unchanged."""
    folder = on.work / "shared"
    command = [*on.wrapped, "--work-dir", str(folder), "--separate", "--shards", "4", *on.entries]
    before = on.single("--separate", *on.entries)
    on.control.shard_counts()
    first = run(command, on.env)
    counted_first = on.control.shard_counts()
    again = run(command, on.env)
    counted_again = on.control.shard_counts()
    # One file grows: its shard alone is counted again.
    changed = Path(on.entries[2])
    changed.write_bytes(changed.read_bytes() + b"grown\n")
    changed_single = on.single("--separate", *on.entries)
    after = run(command, on.env)
    counted_after = on.control.shard_counts()
    print(f"     shards counted: {counted_first}, then {counted_again}, then {counted_after}")
    failures = compared("a work folder, first run", before, first, counted_first > 1)
    failures += compared("a work folder, a re-run with nothing changed", before, again, counted_again == 0)
    failures += compared("a work folder, one file changed", changed_single, after, counted_after == 1)
    kept = [path.name for path in folder.iterdir()]
    named = all(len(name) == 64 + len(".partial") for name in kept)
    return failures + verdict("a work folder keeps only named partial counts", named, after, f"  kept: {kept}\n")


def check_unseen_files(on: OnCluster) -> int:
    """Workers that do not see the files the listing saw say so, and nothing is merged."""
    hidden = on.corpus / "many"
    on.control.order("hide", str(hidden))
    unseen = run([*on.wrapped, "--shards", "2", str(hidden)], on.env)
    os.rename(str(hidden) + ".hidden", hidden)
    said = b"check that the workers see the same paths" in unseen.stderr
    return verdict("workers that do not see the files", unseen.returncode == 1 and not unseen.stdout and said, unseen)


def check_lost_worker(on: OnCluster) -> int:
    """A worker killed under a shard: the shard is counted again on the other, and the
    counter it was running does not outlive it."""
    on.control.order("hold")
    single = on.single("--separate", *on.entries)
    process = on.start([*on.wrapped, "--separate", "--shards", "3", *on.entries])
    counter, worker = on.control.held()
    os.kill(worker, signal.SIGKILL)
    failures = compared("a worker killed under a shard", single, finished(process), ends_within(counter, 10))
    on.real.workers.append(on.real.start_worker())
    on.real.wait_for_workers(2)
    return failures


def check_stopped_runner(on: OnCluster) -> int:
    """SIGTERM: the runner removes its temporary folder and the counters of its shards stop."""
    temporary = on.work / "runner-tmp"
    temporary.mkdir()
    on.control.order("hold")
    process = on.start([*on.wrapped, "--shards", "3", *on.entries], env={**on.env, "TMPDIR": str(temporary)})
    counter, _ = on.control.held()
    process.send_signal(signal.SIGTERM)
    stopped = finished(process)
    left = list(temporary.iterdir())
    good = stopped.returncode == 128 + signal.SIGTERM and not left and ends_within(counter, 10)
    return verdict("the runner stopped by SIGTERM", good, stopped, f"  left: {left}\n")


def check_every_worker_lost(on: OnCluster) -> int:
    """Every worker lost: a clear message and exit 1 once --worker-wait has passed."""
    on.control.order("hold")
    started_at = time.monotonic()
    process = on.start([*on.wrapped, "--worker-wait", str(WORKER_WAIT_SECONDS), "--shards", "3", *on.entries])
    counter, _ = on.control.held()
    for worker in on.real.workers:
        if worker.poll() is None:
            worker.kill()
    lost = finished(process)
    took = time.monotonic() - started_at
    good = lost.returncode == 1 and not lost.stdout and b"no worker has been connected" in lost.stderr
    good = good and took < WORKER_WAIT_SECONDS + 30 and ends_within(counter, 10)
    return verdict(f"every worker lost (ended after {took:.1f} s)", good, lost)


def check_on_real_cluster(work: Path, entries: list[str], glyphtally: str, runner: str) -> int:
    env = environment(work, "C.UTF-8")
    control = Control(work / "control", glyphtally)
    on = OnCluster(work, entries, glyphtally, runner, env, control, RealCluster(work, env))
    try:
        cases = [
            Case("separate counts, five shards", ["--separate"], ["--shards", "5"], listed=True),
            Case("one count, a shard per few bytes, JSON", [], ["--shard-size", "40"], ["--format", "json"],
                 unreadable=True),
            Case("separate counts, whole folders, csv", ["--separate"], ["--whole-folders"], ["--format", "csv"]),
            Case("one count in the C locale (windows-1252)", [], ["--shards", "3"], locale="C"),
            Case("separate counts in the C locale, UTF-8 out", ["--separate"], [], ["--encoding", "UTF-8"], "C"),
            Case("word mode, named code page", ["--word", "--codepage", "windows-1252"], ["--shards", "4"]),
            Case("separate counts with no locale set (windows-1252)", ["--separate"], ["--shards", "3"], locale=None),
        ]  # fmt: skip
        failures = compare_with_single_runs(cases, work, entries, glyphtally, runner, on.cluster)
        failures += check_refusals(work, entries, glyphtally, runner, on.cluster)
        checks = [check_relative_paths, check_two_runs_at_once, check_work_folder, check_unseen_files]
        # The last loses every worker.
        checks += [check_lost_worker, check_stopped_runner, check_every_worker_lost]
        for check in checks:
            failures += check(on)
    finally:
        on.real.stop()
    return failures


def main() -> int:
    glyphtally, runner = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        import distributed  # noqa: F401
    except ImportError as failure:
        print(f"SKIPPED: the Dask runner needs python3-distributed ({failure})")
        return SKIPPED

    def hung(_number: int, _frame: object) -> None:
        raise TimeoutError(f"the test took longer than {TEST_GUARD_SECONDS} s")

    signal.signal(signal.SIGALRM, hung)
    signal.alarm(TEST_GUARD_SECONDS)
    with tempfile.TemporaryDirectory(prefix="glyphtally-dask-test-") as folder:
        work = Path(folder)
        entries = make_corpus(work / "corpus")
        os.environ.update(environment(work, "C.UTF-8"))
        # The runner's own local cluster.
        failures = compare_with_single_runs(
            [Case("one count, the runner's own cluster", [], ["--workers", "2"], own_cluster=True)],
            work,
            entries,
            glyphtally,
            runner,
            [],
        )
        failures += check_on_real_cluster(work, entries, glyphtally, runner)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
