"""The Dask runner against one glyphtally --count run over the same list: byte for byte the
same rows, messages and exit status, on a local cluster of two worker processes.

usage: dask_runner_test.py GLYPHTALLY RUNNER      (exits 77, skipped, without python3-distributed)
"""

from __future__ import annotations

import logging
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path
from typing import Optional

SKIPPED = 77
HANG_GUARD_SECONDS = 240


@dataclass
class Case:
    name: str
    count: list[str]  # options of both the single run and the runner
    runner: list[str] = field(default_factory=list)  # options of the runner alone
    merge: list[str] = field(default_factory=list)  # output options of both
    locale: Optional[str] = "C.UTF-8"  # None: no locale variable at all, as under cron or CI
    own_cluster: bool = False
    unreadable: bool = False  # a path that cannot be read joins the list
    listed: bool = False  # the runner takes part of the list through --list


def write(path: Path, data: bytes) -> Path:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return path


def make_corpus(root: Path) -> list[str]:
    """A list of files and folders whose order matters to the rows: ties broken by first
    occurrence, a tree listed breadth-first and ignoring case, files the walk leaves out."""
    tree = root / "tree"
    write(tree / "b.txt", "ba ab\n".encode())
    write(tree / "A.txt", "zy yz\n".encode())
    write(tree / "a.TXT", "Ωω ωΩ\n".encode())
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


def run(command: list[str], env: dict[str, str]) -> subprocess.CompletedProcess[bytes]:
    return subprocess.run(command, env=env, capture_output=True, timeout=HANG_GUARD_SECONDS)


def counter_lines(stderr: bytes) -> list[bytes]:
    """The counter's own messages, without what Dask may say about itself."""
    return [line for line in stderr.splitlines() if line.startswith(b"glyphtally:")]


def verdict(name: str, good: bool, result: subprocess.CompletedProcess[bytes], detail: str = "") -> int:
    """Prints how the check went; 1 when it failed."""
    print(f"{'ok  ' if good else 'FAIL'} {name}: exit {result.returncode}, {len(result.stdout)} bytes")
    if not good:
        print(f"  runner said:\n{result.stderr.decode(errors='replace')}{detail}")
    return 0 if good else 1


def compare_with_single_runs(cases: list[Case], work: Path, entries: list[str], glyphtally: str, runner: str,
                             address: str) -> int:
    listed = write(work / "list.txt", "\n".join(entries[3:]).encode() + b"\n")
    failures = 0
    for case in cases:
        env = environment(work, case.locale)
        paths = entries + [str(work / "corpus" / "missing.txt")] if case.unreadable else entries
        single = run([glyphtally, "--count", *case.count, *case.merge, *paths], env)
        where = [] if case.own_cluster else ["--scheduler", address]
        # Started as a program, the runner sees the locale as it was given.
        command = [runner, "--glyphtally", glyphtally, *where, *case.runner, *case.count, *case.merge]
        command += [*entries[:3], "--list", str(listed)] if case.listed else paths
        shared = run(command, env)
        same = (
            bool(single.stdout)
            and shared.stdout == single.stdout
            and shared.returncode == single.returncode
            and counter_lines(shared.stderr) == counter_lines(single.stderr)
        )
        failures += verdict(
            case.name,
            same,
            shared,
            f"  single run: exit {single.returncode}\n{single.stderr.decode(errors='replace')}"
            f"  single rows:\n{single.stdout[:2000]!r}\n  runner rows:\n{shared.stdout[:2000]!r}\n",
        )
    return failures


def check_refusals(work: Path, entries: list[str], glyphtally: str, runner: str, address: str) -> int:
    env = environment(work, "C.UTF-8")
    failures = 0

    # Rows written over a file they count would destroy it: nothing is counted or written.
    counted = Path(entries[2])
    kept = counted.read_bytes()
    output = str(counted.parent / "tree" / ".." / counted.name)
    refused = run([runner, "--glyphtally", glyphtally, "--scheduler", address, "--output", output, *entries], env)
    untouched = refused.returncode == 2 and counted.read_bytes() == kept and b"one of the inputs" in refused.stderr
    failures += verdict("the output file is an input", untouched, refused)

    # A shard that cannot be counted at all is named with its files, and nothing is merged.
    missing = str(work / "no-such-program")
    command = [runner, "--glyphtally", missing, "--merger", glyphtally, "--scheduler", address, "--shards", "2"]
    broken = run([*command, *entries], env)
    named = broken.returncode == 1 and not broken.stdout and b"shard 1 (" + entries[0].encode() in broken.stderr
    failures += verdict("a shard that fails", named, broken)

    # A usage error is the counter's on every shard: said once, with a single run's status.
    usage = ["--codepage", "no-such-page", *entries]
    single = run([glyphtally, "--count", *usage], env)
    shared = run([runner, "--glyphtally", glyphtally, "--scheduler", address, *usage], env)
    once = shared.returncode == single.returncode == 2 and not shared.stdout
    once = once and counter_lines(shared.stderr) == counter_lines(single.stderr)
    failures += verdict("a usage error", once, shared)
    return failures


def main() -> int:
    glyphtally, runner = sys.argv[1], sys.argv[2]
    try:
        import dask
        import distributed
    except ImportError as failure:
        print(f"SKIPPED: the Dask runner needs python3-distributed ({failure})")
        return SKIPPED

    cases = [
        Case("one count, the runner's own cluster", [], ["--workers", "2"], own_cluster=True),
        Case("separate counts, five shards", ["--separate"], ["--shards", "5"], listed=True),
        Case("one count, a shard per few bytes, JSON", [], ["--shard-size", "40"], ["--format", "json"],
             unreadable=True),
        Case("separate counts, whole folders, csv", ["--separate"], ["--whole-folders"], ["--format", "csv"]),
        Case("one count in the C locale (windows-1252)", [], ["--shards", "3"], locale="C"),
        Case("separate counts in the C locale, UTF-8 out", ["--separate"], [], ["--encoding", "UTF-8"], "C"),
        Case("word mode, named code page", ["--word", "--codepage", "windows-1252"], ["--shards", "4"]),
        Case("separate counts with no locale set (windows-1252)", ["--separate"], ["--shards", "3"], locale=None),
    ]
    with tempfile.TemporaryDirectory(prefix="glyphtally-dask-test-") as folder:
        work = Path(folder)
        entries = make_corpus(work / "corpus")
        # The test's own cluster: its workers see the same settings and temporary folders.
        os.environ.update(environment(work, "C.UTF-8"))
        dask.config.set({"temporary-directory": str(work / "dask")})
        cluster = distributed.LocalCluster(
            n_workers=2, threads_per_worker=1, dashboard_address=":0", silence_logs=logging.CRITICAL
        )
        with cluster:
            address = cluster.scheduler_address
            failures = compare_with_single_runs(cases, work, entries, glyphtally, runner, address)
            failures += check_refusals(work, entries, glyphtally, runner, address)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
