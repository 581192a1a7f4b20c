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


def main() -> int:
    glyphtally, runner = sys.argv[1], sys.argv[2]
    try:
        import dask
        import distributed
    except ImportError as failure:
        print(f"SKIPPED: the Dask runner needs python3-distributed ({failure})")
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="glyphtally-dask-test-") as folder:
        work = Path(folder)
        entries = make_corpus(work / "corpus")
        listed = write(work / "list.txt", "\n".join(entries[3:]).encode() + b"\n")
        missing = str(work / "corpus" / "missing.txt")
        cases = [
            Case("one count, the runner's own cluster", [], ["--workers", "2"], own_cluster=True),
            Case("separate counts, five shards", ["--separate"], ["--shards", "5"]),
            Case("one count, a shard per few bytes, JSON", [], ["--shard-size", "40"], ["--format", "json"]),
            Case("separate counts, whole folders, csv", ["--separate"], ["--whole-folders"], ["--format", "csv"]),
            Case("one count in the C locale (windows-1252)", [], ["--shards", "3"], locale="C"),
            Case("separate counts in the C locale, UTF-8 out", ["--separate"], [], ["--encoding", "UTF-8"], "C"),
            Case("word mode, named code page", ["--word", "--codepage", "windows-1252"], ["--shards", "4"]),
            Case("separate counts with no locale set (windows-1252)", ["--separate"], ["--shards", "3"], locale=None),
        ]
        # The test's own cluster: its workers see the same settings and temporary folders.
        os.environ.update(environment(work, "C.UTF-8"))
        dask.config.set({"temporary-directory": str(work / "dask")})
        failures = 0
        cluster = distributed.LocalCluster(
            n_workers=2, threads_per_worker=1, dashboard_address=":0", silence_logs=logging.CRITICAL
        )
        with cluster:
            for case in cases:
                env = environment(work, case.locale)
                paths = entries + [missing] if case.name.startswith("one count, a shard") else entries
                single = run([glyphtally, "--count", *case.count, *case.merge, *paths], env)
                where = [] if case.own_cluster else ["--scheduler", cluster.scheduler_address]
                # Started as a program, the runner sees the locale as it was given.
                command = [runner, "--glyphtally", glyphtally, *where]
                command += [*case.runner, *case.count, *case.merge]
                if case.name.startswith("separate counts, five"):
                    command += [*entries[:3], "--list", str(listed)]
                else:
                    command += paths
                shared = run(command, env)
                same = (
                    shared.stdout == single.stdout
                    and shared.returncode == single.returncode
                    and counter_lines(shared.stderr) == counter_lines(single.stderr)
                )
                print(f"{'ok  ' if same else 'FAIL'} {case.name}: exit {shared.returncode}, {len(shared.stdout)} bytes")
                if not same or not single.stdout:
                    failures += 1
                    print(f"  single run: exit {single.returncode}\n{single.stderr.decode(errors='replace')}")
                    print(f"  runner: exit {shared.returncode}\n{shared.stderr.decode(errors='replace')}")
                    if shared.stdout != single.stdout:
                        print(f"  single rows:\n{single.stdout[:2000]!r}\n  runner rows:\n{shared.stdout[:2000]!r}")

            # Rows written over a file they count would destroy it: nothing is counted or written.
            counted = Path(entries[2])
            kept = counted.read_bytes()
            refused = run(
                [sys.executable, runner, "--glyphtally", glyphtally, "--scheduler", cluster.scheduler_address,
                 "--output", str(counted.parent / "tree" / ".." / counted.name), *entries],
                env,
            )
            untouched = refused.returncode == 2 and counted.read_bytes() == kept and b"one of the inputs" in refused.stderr
            print(f"{'ok  ' if untouched else 'FAIL'} the output file is an input: exit {refused.returncode}")
            failures += not untouched

            # A shard that cannot be counted at all is named with its files, and nothing is merged.
            env = environment(work, "C.UTF-8")
            broken = run(
                [sys.executable, runner, "--glyphtally", str(work / "no-such-program"), "--merger", glyphtally,
                 "--scheduler", cluster.scheduler_address, "--shards", "2", *entries],
                env,
            )
            named = broken.returncode != 0 and not broken.stdout and b"shard 1 (" in broken.stderr
            named = named and entries[0].encode() in broken.stderr
            print(f"{'ok  ' if named else 'FAIL'} a shard that fails: exit {broken.returncode}")
            if not named:
                failures += 1
                print(broken.stderr.decode(errors="replace"))

            # A usage error is the counter's on every shard: said once, with a single run's status.
            usage = ["--codepage", "no-such-page", *entries]
            single = run([glyphtally, "--count", *usage], env)
            shared = run([runner, "--glyphtally", glyphtally, "--scheduler", cluster.scheduler_address, *usage], env)
            once = shared.returncode == single.returncode == 2 and not shared.stdout
            once = once and counter_lines(shared.stderr) == counter_lines(single.stderr)
            print(f"{'ok  ' if once else 'FAIL'} a usage error: exit {shared.returncode}")
            if not once:
                failures += 1
                print(shared.stderr.decode(errors="replace"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
