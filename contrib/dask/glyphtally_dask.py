#!/usr/bin/env -S PYTHONCOERCECLOCALE=0 /usr/bin/python3
"""Counts the characters of a corpus on a Dask cluster with glyphtally.

The counter itself lists the files (`glyphtally --list-files`, on a worker), so their order is
the counter's; the list is cut into shards of consecutive files, each shard is counted on a
worker by `glyphtally --count --partial`, and the partial counts are merged here, in shard
order, by `glyphtally --merge`, which prints exactly what one `glyphtally --count` over the
whole list prints. Without --scheduler or --scheduler-file the shards run on a LocalCluster
on this machine.

usage: glyphtally_dask.py [OPTION]... [--] PATH...   (or the paths in --files-from FILE)
"""

from __future__ import annotations

import argparse
import contextlib
import hashlib
import io
import logging
import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import uuid
import zlib
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Any, Iterator, NoReturn, Optional, Sequence

if TYPE_CHECKING:
    import distributed

PROGRAM = "glyphtally_dask"

# The locale decides how the counter reads text files and names folders, so the listing and
# the shards run in the locale this command runs in, as one glyphtally run started here
# would. (The first line keeps Python from turning an unset or C locale into C.UTF-8.)
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")

# The counter's options the runner hands on, by name: to the listing (what decides which
# files a count reads), to each shard's count, and to the merge here.
LISTING_OPTIONS = ("--codepage",)
COUNT_OPTIONS = ("--separate", "--word", "--codepage", "--jobs")
MERGE_OPTIONS = ("--format", "--encoding", "--output")

# A partial's name in --work-dir is the digest of what decides its bytes (see partial_name);
# a change to what goes into the digest changes this.
MANIFEST_VERSION = b"glyphtally_dask partial 1"

# How often a wait looks at its bounds and a worker's counter at its task.
POLL_SECONDS = 0.5
# Without a terminal, a progress line this often at most: enough for a batch job's log.
LOG_PROGRESS_SECONDS = 60.0


class RunFailure(Exception):
    """Ends the run with a message and exit status 1."""


class Terminated(BaseException):
    """SIGTERM or SIGHUP: the run unwinds, removing what it made, and exits with 128 + N."""

    def __init__(self, number: int) -> None:
        super().__init__(number)
        self.number = number


# --- The command line ------------------------------------------------------------------------


def usage_error(message: str) -> NoReturn:
    print(f"{PROGRAM}: {message}", file=sys.stderr)
    print(f"Try '{os.path.basename(sys.argv[0])} --help' for more information.", file=sys.stderr)
    sys.exit(2)


class Parser(argparse.ArgumentParser):
    def error(self, message: str) -> NoReturn:
        # argparse says "argument --shards: ..."; the counter names the argument first.
        message = re.sub(r"^argument ", "", message)
        if unknown := re.match(r"unrecognized arguments: (\S+)", message):
            message = f"unknown option '{unknown[1]}'"
            if not unknown[1].startswith("--"):
                message += "; a path beginning with '-' goes after '--'"
        usage_error(message)


def parse_size(text: str) -> int:
    """Bytes, or with K, M, G or T (powers of 1024, "MiB" and "MB" alike)."""
    found = re.fullmatch(r"(\d+)\s*([KMGT]?)(i?B)?", text.strip(), re.IGNORECASE)
    if not found or int(found[1]) == 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a size (such as 256M)")
    return int(found[1]) << (10 * " KMGT".index(found[2].upper() or " "))


def positive(text: str) -> int:
    if not text.isdigit() or int(text) <= 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a positive number")
    return int(text)


def seconds(text: str) -> float:
    try:
        value = float(text)
    except ValueError:
        value = 0
    if not value > 0:
        raise argparse.ArgumentTypeError(f"'{text}' is not a number of seconds above 0")
    return value


def parse_arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = Parser(
        prog=PROGRAM,
        description="Counts characters over files and folders on a Dask cluster, with the output "
        "of one glyphtally --count run over the same list.",
        epilog="The options of the counter mean what they mean to glyphtally --count and --merge. A path beginning "
        "with '-' goes after '--'. README.md beside this script tells more.",
    )
    add = parser.add_argument
    add("paths", nargs="*", metavar="PATH", help="files and folders every worker can read")
    add(
        "--files-from", "--list", metavar="FILE", help="add the paths in FILE, one a line (UTF-8; - for standard input)"
    )
    add("--files0-from", metavar="FILE", help="add the paths in FILE, each ended by NUL (- for standard input)")

    cluster = parser.add_argument_group("the cluster")
    cluster.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler, such as tcp://host:8786")
    cluster.add_argument(
        "--scheduler-file", metavar="FILE", help="the scheduler's file (dask-scheduler --scheduler-file)"
    )
    cluster.add_argument("--tls-ca-file", metavar="FILE", help="the CA certificate of a TLS cluster")
    cluster.add_argument("--tls-cert", metavar="FILE", help="this client's certificate on a TLS cluster")
    cluster.add_argument("--tls-key", metavar="FILE", help="its private key, unless --tls-cert holds it")
    cluster.add_argument(
        "--workers", type=positive, default=2, metavar="N", help="worker processes of the local cluster (2)"
    )
    cluster.add_argument(
        "--worker-wait",
        type=seconds,
        default=60.0,
        metavar="SECONDS",
        help="give up once no worker has been connected for this long (60)",
    )
    cluster.add_argument(
        "--time-limit", type=seconds, metavar="SECONDS", help="give up once the run has taken this long"
    )
    cluster.add_argument(
        "--retries", type=int, default=2, metavar="N", help="run a shard whose task failed again, N times (2)"
    )

    shards = parser.add_argument_group("the shards")
    shards.add_argument("--shards", type=positive, metavar="N", help="cut the list into this many shards")
    shards.add_argument("--shard-size", type=parse_size, metavar="SIZE", help="bytes of files per shard, such as 256M")
    shards.add_argument(
        "--whole-folders",
        action="store_true",
        help="send each folder to one worker as it is, instead of its files over several",
    )
    shards.add_argument(
        "--work-dir",
        metavar="FOLDER",
        help="where the workers write the partial counts, on storage this machine reads too; kept, and reused by a "
        "later run for every shard whose files and options are unchanged",
    )

    counter = parser.add_argument_group("the counter")
    counter.add_argument("--glyphtally", default="glyphtally", metavar="PATH", help="the counter on the workers")
    counter.add_argument("--merger", metavar="PATH", help="the counter here, for the merge (default: --glyphtally)")
    counter.add_argument("--separate", action="store_true", help="give a separate count for each file")
    counter.add_argument("--word", action="store_true", help="read the files as documents")
    counter.add_argument("--codepage", metavar="NAME", help="read every text file in code page NAME")
    counter.add_argument("--jobs", type=positive, metavar="N", help="threads of each shard's count")
    counter.add_argument("--format", choices=("tsv", "csv", "json"), help="how the merge writes the rows")
    counter.add_argument("--encoding", metavar="NAME", help="the encoding the merge writes tsv and csv in")
    counter.add_argument("--output", metavar="FILE", help="where the merge writes the rows")
    arguments = parser.parse_args(argv)
    if arguments.shards and arguments.shard_size:
        parser.error("--shards and --shard-size cannot be used together")
    if arguments.scheduler and arguments.scheduler_file:
        parser.error("--scheduler and --scheduler-file cannot be used together")
    if arguments.retries < 0:
        parser.error(f"--retries: '{arguments.retries}' is not a number from 0 up")
    return arguments


def forwarded(arguments: argparse.Namespace, names: Sequence[str]) -> list[str]:
    """The options of names given on this command line, as the counter takes them."""
    options: list[str] = []
    for name in names:
        value = getattr(arguments, name[2:].replace("-", "_"))
        if value is True:
            options.append(name)
        elif value is not None and value is not False:
            options += [name, str(value)]
    return options


def read_path_list(name: str, separator: str) -> list[str]:
    try:
        with contextlib.ExitStack() as closing:
            stream = (
                io.TextIOWrapper(sys.stdin.buffer, encoding="utf-8", errors="surrogateescape", newline="")
                if name == "-"
                else closing.enter_context(open(name, encoding="utf-8", errors="surrogateescape", newline=""))
            )
            text = stream.read()
    except OSError as failure:
        raise RunFailure(f"{name}: {failure.strerror}") from failure
    entries = text.split(separator)
    if separator == "\n":
        entries = [entry.removesuffix("\r") for entry in entries]
    return [entry for entry in entries if entry]


def read_entries(arguments: argparse.Namespace) -> list[str]:
    """The PATHs, then the paths of the lists."""
    entries = list(arguments.paths)
    if arguments.files_from:
        entries += read_path_list(arguments.files_from, "\n")
    if arguments.files0_from:
        entries += read_path_list(arguments.files0_from, "\0")
    if "-" in entries:
        usage_error("'-': standard input cannot be counted on a cluster; save it where the workers can read it")
    if not entries:
        usage_error("no files or folders to count")
    return entries


def locale_environment() -> dict[str, Optional[str]]:
    return {name: os.environ.get(name) for name in LOCALE_VARIABLES}


# --- On the workers: the counter, run and watched -------------------------------------------
# These functions travel to the workers with the tasks; they take and return plain data,
# which Dask sends many times faster than objects of classes defined in this script.


def worker_name() -> str:
    try:
        import distributed

        return f"worker {distributed.get_worker().address}"
    except (ImportError, ValueError):
        return "this machine"


def task_abandoned() -> bool:
    """True once Dask has let go of the task running in this thread: the runner cancelled it,
    gave up or went away."""
    try:
        import distributed
        from distributed.worker import thread_state

        worker = distributed.get_worker()
        key = thread_state.key
    except (ImportError, ValueError, AttributeError):
        return False
    task = getattr(worker, "state", worker).tasks.get(key)
    return task is None or task.state in ("cancelled", "released", "forgotten")


class CounterStopped(Exception):
    """The counter was stopped because its task was given up."""


def run_counter(
    program: str, arguments: Sequence[str], feed: Optional[bytes], cwd: str, environment: dict[str, Optional[str]]
) -> subprocess.CompletedProcess[bytes]:
    """Runs the counter here with feed on its standard input, in the folder the runner started
    in. It is stopped as soon as Dask lets go of the task, and dies with the worker (setpriv
    --pdeathsig), so that no counter outlives the run it was started for."""
    if shutil.which(program) is None:
        raise FileNotFoundError(f"{program}: no such program on {worker_name()}")
    env = dict(os.environ)
    for name, value in environment.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    command = [program, *arguments]
    if setpriv := shutil.which("setpriv"):
        command = [setpriv, "--pdeathsig", "KILL", "--", *command]
    with subprocess.Popen(
        command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, env=env
    ) as process:
        while True:
            try:
                output, errors = process.communicate(feed, timeout=POLL_SECONDS)
                break
            except subprocess.TimeoutExpired:
                # The feed is given once; later calls go on with what is left of it.
                feed = None
                if task_abandoned():
                    process.kill()
                    process.wait()
                    raise CounterStopped(f"{program} stopped: its task was given up")
    if process.returncode < 0:
        # Killed from outside (out of memory, a signal): a failure of the task, which Dask retries.
        raise RuntimeError(f"{program} was killed by signal {-process.returncode} on {worker_name()}")
    return subprocess.CompletedProcess(command, process.returncode, output, errors)


def nul_ended(paths: Sequence[str]) -> bytes:
    return b"".join(os.fsencode(path) + b"\0" for path in paths)


def file_state(cwd: str, path: str) -> tuple[int, int]:
    """The file's size and modification time in nanoseconds; (-1, -1) when it is not there."""
    try:
        info = os.stat(os.path.join(cwd, path))
    except (OSError, ValueError):
        return -1, -1
    return info.st_size, info.st_mtime_ns


def paths_not_seen(cwd: str, work_dir: Optional[str]) -> Optional[str]:
    """Why this worker cannot see the paths the runner gave, if it cannot."""
    for folder, role in ((cwd, "the folder the runner started in"), (work_dir, "the work folder")):
        if folder and not os.path.isdir(folder):
            return f"{folder} ({role}) is not there on {worker_name()}; check that the workers see the same paths"
    return None


def list_files(job: dict[str, Any]) -> dict[str, Any]:
    """Runs on a worker: the files a count of the entries reads, in its order, each with its
    size and time; with whole folders, the files of each folder entry too; for --work-dir, the
    counter's version and the header of an empty partial count made with the run's options."""
    if unseen := paths_not_seen(job["cwd"], None):
        return {"unseen": unseen}
    program, cwd, environment = job["program"], job["cwd"], job["environment"]

    def listed(entries: Sequence[str]) -> tuple[int, bytes, list[str]]:
        done = run_counter(
            program, ["--list-files", *job["listing"], "--files0-from", "-"], nul_ended(entries), cwd, environment
        )
        return done.returncode, done.stderr, [os.fsdecode(name) for name in done.stdout.split(b"\0")[:-1]]

    status, messages, files = listed(job["entries"])
    result: dict[str, Any] = {"status": status, "messages": messages, "files": files}
    if not files:
        return result
    result["states"] = [file_state(cwd, path) for path in files]
    if job["whole_folders"]:
        units = []
        for entry in job["entries"]:
            inside = listed([entry])[2] if os.path.isdir(os.path.join(cwd, entry)) else [entry]
            units.append((inside, [file_state(cwd, path) for path in inside]))
        result["units"] = units
    if job["keyed"]:
        result["version"] = run_counter(program, ["--version"], b"", cwd, environment).stdout
        empty = run_counter(
            program, ["--count", *job["count"], "--partial", "--files0-from", os.devnull], b"", cwd, environment
        )
        result["header"] = partial_header(empty.stdout)
        # What keeps the count from starting (a setting it cannot use) is said as a count says it.
        if empty.returncode != 0 or result["header"] is None:
            result.update(status=max(1, empty.returncode), messages=messages + empty.stderr, files=[])
    return result


# The partial count's layout (docs/partial-format.md): magic, version, then records of kind,
# length, payload and CRC-32; the header record comes first and the end record last.
PARTIAL_START = 12
END_RECORD_BYTES = 1 + 4 + 8 + 4


def record_at(data: bytes, offset: int) -> Optional[tuple[int, int]]:
    """The kind and end of the record at offset, when its checksum holds."""
    if len(data) < offset + 5:
        return None
    kind, length = struct.unpack_from("<BI", data, offset)
    end = offset + 5 + length + 4
    if len(data) < end or zlib.crc32(data[offset : end - 4]) != struct.unpack_from("<I", data, end - 4)[0]:
        return None
    return kind, end


def partial_header(data: bytes) -> Optional[bytes]:
    """The magic, version and header record: what decides how the files were counted."""
    record = record_at(data, PARTIAL_START)
    return data[: record[1]] if record and record[0] == ord("H") else None


def partial_is_whole(head: bytes, tail: bytes) -> bool:
    """A partial count ends with its end record; one cut short does not."""
    record = record_at(tail[-END_RECORD_BYTES:], 0)
    return partial_header(head) is not None and record is not None and record[0] == ord("E")


def shard_refused(reason: str) -> dict[str, Any]:
    return {"returncode": 1, "messages": b"", "failure": reason}


def count_shard(job: dict[str, Any]) -> dict[str, Any]:
    """Runs on a worker: the shard's partial count, returned as bytes, or with a work folder
    written there by the counter, under the name its digest gives when this worker sees the
    files as the listing saw them (else under the run's own name, merged and then removed)."""
    cwd, work_dir = job["cwd"], job["work_dir"]
    if unseen := paths_not_seen(cwd, work_dir):
        return shard_refused(unseen)
    before = [file_state(cwd, path) for path in job["files"]]
    output = ["--output", os.path.join(work_dir, job["temporary"])] if work_dir else []
    done = run_counter(
        job["program"],
        ["--count", *job["count"], "--partial", *output, "--files0-from", "-"],
        nul_ended(job["paths"]),
        cwd,
        job["environment"],
    )
    after = [file_state(cwd, path) for path in job["files"]]
    seen = [state for state in job["states"] if state[0] >= 0]
    if seen and all(state[0] < 0 for state in after):
        return shard_refused(
            f"none of its {len(seen)} files is there on {worker_name()}; check that the workers see the same paths"
        )
    result = {"returncode": done.returncode, "messages": done.stderr, "failure": None}
    if not work_dir:
        data = done.stdout
        whole = partial_is_whole(data[:4096], data[-END_RECORD_BYTES:])
        result["partial"] = data if whole else None
    else:
        temporary = os.path.join(work_dir, job["temporary"])
        whole = False
        with contextlib.suppress(OSError), open(temporary, "rb") as partial:
            head = partial.read(4096)
            partial.seek(max(0, os.fstat(partial.fileno()).st_size - END_RECORD_BYTES))
            whole = partial_is_whole(head, partial.read())
        settled = (
            whole
            and before == after == [tuple(state) for state in job["states"]]
            and partial_header(head) == job["header"]
        )
        if settled:
            os.replace(temporary, os.path.join(work_dir, job["name"]))
        result["partial"] = (job["name"] if settled else job["temporary"]) if whole else None
    if done.returncode not in (0, 1) or result["partial"] is None:
        result["failure"] = f"exit status {done.returncode}"
    return result


# --- Here: the cluster, the shards, the merge ------------------------------------------------


def tls_security(arguments: argparse.Namespace) -> Optional["distributed.Security"]:
    """The TLS files named here; without any, Dask's configuration decides (the
    distributed.comm.tls settings, DASK_DISTRIBUTED__COMM__TLS__* in the environment)."""
    if not (arguments.tls_ca_file or arguments.tls_cert):
        if arguments.tls_key:
            usage_error("--tls-key: goes with --tls-cert")
        return None
    import distributed

    return distributed.Security(
        tls_ca_file=arguments.tls_ca_file,
        tls_client_cert=arguments.tls_cert,
        tls_client_key=arguments.tls_key,
        require_encryption=True,
    )


def connect(arguments: argparse.Namespace, closing: contextlib.ExitStack) -> tuple["distributed.Client", str]:
    """The client, and the cluster as messages name it."""
    import distributed

    wait = arguments.worker_wait
    if arguments.scheduler or arguments.scheduler_file:
        where = arguments.scheduler or f"the scheduler of {arguments.scheduler_file}"
        try:
            client = distributed.Client(
                arguments.scheduler,
                scheduler_file=arguments.scheduler_file,
                security=tls_security(arguments),
                timeout=wait,
            )
        except (OSError, TimeoutError) as failure:
            raise RunFailure(f"cannot reach {where} within {wait:g} s (--worker-wait): {failure}") from failure
        except (TypeError, ValueError) as failure:  # a TLS scheduler without TLS settings, a bad address
            raise RunFailure(f"cannot connect to {where}: {failure}") from failure
        closing.enter_context(client)
    else:
        cluster = distributed.LocalCluster(
            n_workers=arguments.workers,
            threads_per_worker=1,
            processes=True,
            dashboard_address=":0",
            silence_logs=logging.ERROR,
        )
        closing.enter_context(cluster)
        client = closing.enter_context(distributed.Client(cluster))
        where = "the local cluster"
    try:
        client.wait_for_workers(1, timeout=wait)
    except TimeoutError as failure:
        raise RunFailure(f"no worker joined {where} within {wait:g} s (--worker-wait)") from failure
    return client, where


class Bounds:
    """What every wait of the run is held to: a worker connected within --worker-wait, and the
    whole run within --time-limit."""

    def __init__(self, client: "distributed.Client", where: str, arguments: argparse.Namespace) -> None:
        self.client, self.where = client, where
        self.worker_wait, self.time_limit = arguments.worker_wait, arguments.time_limit
        self.started = self.last_worker = time.monotonic()

    def check(self) -> None:
        now = time.monotonic()
        if self.time_limit and now - self.started > self.time_limit:
            raise RunFailure(f"the run took longer than {self.time_limit:g} s (--time-limit); nothing was merged")
        # The client's copy of the scheduler's state, refreshed every few seconds.
        if self.client.status == "running" and self.client.scheduler_info().get("workers"):
            self.last_worker = now
        elif now - self.last_worker > self.worker_wait:
            raise RunFailure(
                f"no worker has been connected to {self.where} for {self.worker_wait:g} s (--worker-wait); "
                "nothing was merged"
            )

    def remaining(self) -> Optional[float]:
        return self.time_limit - (time.monotonic() - self.started) if self.time_limit else None


def completed(bounds: Bounds, futures: Sequence["distributed.Future"]) -> Iterator["distributed.Future"]:
    """The futures as they complete, the bounds checked meanwhile."""
    import distributed

    ready = distributed.as_completed(futures)
    while not ready.is_empty():
        if ready.has_ready():
            yield from ready.next_batch(block=False)
        else:
            bounds.check()
            time.sleep(0.05)


def result_of(bounds: Bounds, future: "distributed.Future") -> Any:
    """A completed task's result, which may still have to come from its worker (or, when the
    worker was lost meanwhile, be made again), the bounds checked meanwhile."""
    while True:
        try:
            return future.result(timeout=POLL_SECONDS)
        except TimeoutError:
            bounds.check()


@contextlib.contextmanager
def cancelled_unless_done(client: "distributed.Client", futures: list["distributed.Future"]) -> Iterator[None]:
    """Tasks left when the run gives up are cancelled: their counters are stopped on the workers."""
    try:
        yield
    finally:
        if pending := [future for future in futures if not future.done()]:
            with contextlib.suppress(Exception):
                client.cancel(pending, force=True)


class Progress:
    """A line on standard error: shards counted and the bytes they hold. Kept up to date on a
    terminal; otherwise written now and then, for a batch job's log."""

    def __init__(self, shards: int, total: int, kept: Sequence[int]) -> None:
        self.shards, self.total, self.kept = shards, total, len(kept)
        self.done, self.bytes = len(kept), sum(kept)
        self.terminal = sys.stderr.isatty()
        self.shown = 0.0 if self.terminal else time.monotonic()

    def advance(self, weight: int) -> None:
        self.done += 1
        self.bytes += weight
        now = time.monotonic()
        last = self.terminal and self.done == self.shards
        if last or now - self.shown >= (0.2 if self.terminal else LOG_PROGRESS_SECONDS):
            self.shown = now
            kept = f" ({self.kept} kept from before)" if self.kept else ""
            line = f"{PROGRAM}: {self.done} of {self.shards} shards counted{kept}, {size_text(self.bytes)} of "
            line += size_text(self.total)
            sys.stderr.write(f"\r{line}\x1b[K" if self.terminal else line + "\n")
            sys.stderr.flush()

    def finish(self) -> None:
        if self.terminal and self.shown:
            sys.stderr.write("\n")


def size_text(size: float) -> str:
    for unit in ("bytes", "KiB", "MiB"):
        if size < 1024:
            return f"{size:.0f} {unit}" if unit == "bytes" else f"{size:.1f} {unit}"
        size /= 1024
    return f"{size:.1f} GiB"


@dataclass
class Unit:
    """One entry of a shard's list: a file, or a folder sent whole, with the files it holds."""

    path: str
    files: list[str]
    states: list[tuple[int, int]]

    @property
    def weight(self) -> int:
        return max(1, sum(max(0, size) for size, _ in self.states))


@dataclass
class Shard:
    units: list[Unit]
    name: Optional[str] = None  # the partial count's name in the work folder

    @property
    def paths(self) -> list[str]:
        return [unit.path for unit in self.units]

    @property
    def weight(self) -> int:
        return sum(unit.weight for unit in self.units)


@dataclass
class ShardOutcome:
    paths: list[str]
    partial: Optional[str] = None  # the file its partial count is in
    returncode: int = 0
    messages: bytes = b""
    failure: Optional[str] = None  # why it was not counted


def cut_into_shards(units: Sequence[Unit], shards: Optional[int], shard_size: Optional[int]) -> list[Shard]:
    """Consecutive runs of the list: as many shards as asked of nearly equal bytes, or of
    shard_size bytes each."""
    total = sum(unit.weight for unit in units)
    result: list[Shard] = []
    last, before = -1, 0
    for unit in units:
        middle = before + unit.weight // 2
        index = middle // shard_size if shard_size else middle * (shards or 1) // total
        if index != last:
            result.append(Shard([]))
            last = index
        result[-1].units.append(unit)
        before += unit.weight
    return result


def partial_name(listing: dict[str, Any], environment: dict[str, Optional[str]], shard: Shard) -> str:
    """The digest of what decides a shard's partial count: the counter's version, the header an
    empty partial count gets with the run's options (counting mode, run, code pages, the
    settings read), the locale, the shard's paths and the path, size and modification time of
    every file it holds."""
    digest = hashlib.sha256()
    parts = [MANIFEST_VERSION, listing["version"], listing["header"], repr(sorted(environment.items())).encode()]
    parts += [os.fsencode(path) for path in shard.paths]
    for unit in shard.units:
        parts += [
            os.fsencode(path) + f"\0{size}\0{time_ns}".encode()
            for path, (size, time_ns) in zip(unit.files, unit.states)
        ]
    for part in parts:
        digest.update(len(part).to_bytes(8, "little") + part)
    return digest.hexdigest() + ".partial"


def describe(paths: Sequence[str]) -> str:
    if len(paths) <= 3:
        return ", ".join(paths)
    return f"{paths[0]}, {paths[1]} … {paths[-1]} ({len(paths)} paths)"


def refuse_output_among_inputs(output: Optional[str], files: Sequence[str]) -> None:
    """Rows written over a file they count would destroy it, as the counter refuses too."""
    target = None
    with contextlib.suppress(OSError, ValueError):
        target = os.stat(output) if output else None
    if target is None or not stat.S_ISREG(target.st_mode):
        return
    for path in files:
        with contextlib.suppress(OSError, ValueError):
            info = os.stat(path)
            if (info.st_dev, info.st_ino) == (target.st_dev, target.st_ino):
                print(
                    f"{PROGRAM}: {output}: the output file is one of the inputs ({path}); nothing was counted or "
                    "written",
                    file=sys.stderr,
                )
                sys.exit(2)


@dataclass
class Run:
    """One run: what every task needs to know, and where the partial counts go."""

    arguments: argparse.Namespace
    client: "distributed.Client"
    bounds: Bounds
    here: str  # a temporary folder of this machine's
    header: Optional[bytes] = None  # an empty partial count's, with the run's options (--work-dir)
    token: str = field(default_factory=lambda: uuid.uuid4().hex[:16])
    cwd: str = "/"  # where relative paths are read, on every worker
    environment: dict[str, Optional[str]] = field(default_factory=locale_environment)

    @property
    def program(self) -> str:
        # A relative path to the counter names it from here, not from a worker's folder.
        program = self.arguments.glyphtally
        return os.path.abspath(program) if os.sep in program else program

    @property
    def work_dir(self) -> Optional[str]:
        return os.path.abspath(self.arguments.work_dir) if self.arguments.work_dir else None

    def job(self, **fields: Any) -> dict[str, Any]:
        return {"program": self.program, "cwd": self.cwd, "environment": self.environment, **fields}

    def listing(self, entries: list[str]) -> dict[str, Any]:
        job = self.job(
            entries=entries,
            listing=forwarded(self.arguments, LISTING_OPTIONS),
            count=forwarded(self.arguments, COUNT_OPTIONS),
            whole_folders=self.arguments.whole_folders,
            keyed=self.work_dir is not None,
        )
        future = self.client.submit(
            list_files, job, key=f"glyphtally-list-{self.token}", retries=self.arguments.retries
        )
        with cancelled_unless_done(self.client, [future]):
            try:
                result = result_of(self.bounds, future)
            except RunFailure:
                raise
            except Exception as failure:
                raise RunFailure(f"the files could not be listed: {failure or type(failure).__name__}") from failure
        if "unseen" in result:
            raise RunFailure(f"the files could not be listed: {result['unseen']}")
        return result

    def count(self, shards: list[Shard]) -> list[ShardOutcome]:
        """Counts the shards not kept from before on the workers, as they come back."""
        kept = [self.kept(shard) for shard in shards]
        outcomes = [ShardOutcome(shard.paths, partial) if partial else None for shard, partial in zip(shards, kept)]
        counted = [n for n, partial in enumerate(kept) if not partial]
        progress = Progress(
            len(shards),
            sum(shard.weight for shard in shards),
            [shard.weight for shard, partial in zip(shards, kept) if partial],
        )
        futures = [
            self.client.submit(
                count_shard,
                self.job(
                    paths=shards[n].paths,
                    files=[path for unit in shards[n].units for path in unit.files],
                    states=[state for unit in shards[n].units for state in unit.states],
                    count=forwarded(self.arguments, COUNT_OPTIONS),
                    work_dir=self.work_dir,
                    name=shards[n].name,
                    temporary=f".{self.token}-{n:06}.partial",
                    header=self.header,
                ),
                key=f"glyphtally-shard-{self.token}-{n}",
                retries=self.arguments.retries,
            )
            for n in counted
        ]
        shard_of = {future.key: n for future, n in zip(futures, counted)}
        with cancelled_unless_done(self.client, futures):
            for future in completed(self.bounds, futures):
                n = shard_of[future.key]
                outcomes[n] = self.outcome(shards[n], n, future)
                progress.advance(shards[n].weight)
                future.release()
        progress.finish()
        return [outcome for outcome in outcomes if outcome]

    def kept(self, shard: Shard) -> Optional[str]:
        """The partial count a run before left for the shard in the work folder, if there is one."""
        if not (self.work_dir and shard.name):
            return None
        partial = os.path.join(self.work_dir, shard.name)
        return partial if os.path.isfile(partial) else None

    def outcome(self, shard: Shard, n: int, future: "distributed.Future") -> ShardOutcome:
        try:
            result = result_of(self.bounds, future)
        except RunFailure:
            raise
        except Exception as failure:  # a worker lost for good, the program missing, ...
            return ShardOutcome(shard.paths, returncode=1, failure=str(failure) or type(failure).__name__)
        partial = result.get("partial")
        if partial is not None and self.work_dir:
            partial = os.path.join(self.work_dir, partial)
        elif partial is not None:
            data, partial = partial, os.path.join(self.here, f"{n:06}.partial")
            with open(partial, "wb") as file:
                file.write(data)
        return ShardOutcome(shard.paths, partial, result["returncode"], result["messages"], result["failure"])

    def remove_temporaries(self) -> None:
        """The partial counts of this run that are not kept for later."""
        if self.work_dir:
            with contextlib.suppress(OSError):
                for name in os.listdir(self.work_dir):
                    if name.startswith(f".{self.token}-"):
                        with contextlib.suppress(OSError):
                            os.remove(os.path.join(self.work_dir, name))

    def merge(self, outcomes: Sequence[ShardOutcome]) -> int:
        merger = self.arguments.merger or self.arguments.glyphtally
        names = os.path.join(self.here, "partials")
        with open(names, "wb") as file:
            file.write(nul_ended([outcome.partial for outcome in outcomes if outcome.partial]))
        command = [merger, "--merge", *forwarded(self.arguments, MERGE_OPTIONS), "--files0-from", names]
        try:
            return subprocess.run(command, stdin=subprocess.DEVNULL, timeout=self.bounds.remaining()).returncode
        except subprocess.TimeoutExpired as failure:
            raise RunFailure(
                f"the merge took longer than --time-limit allows ({self.bounds.time_limit:g} s)"
            ) from failure


def units_of(listing: dict[str, Any], entries: Sequence[str]) -> list[Unit]:
    """What the shards are cut from: the listed files, or with whole folders the entries, each
    with its files (a folder without any, which adds nothing, left out)."""
    if "units" in listing:
        return [Unit(entry, files, states) for entry, (files, states) in zip(entries, listing["units"]) if files]
    return [Unit(path, [path], [state]) for path, state in zip(listing["files"], listing["states"])]


def report(outcomes: Sequence[ShardOutcome]) -> int:
    """Names each shard that was not counted, with what the counter said (once when every
    shard said the same, as a usage error does); 0 when all were counted, else the exit
    status: 2 for a usage error, as one run gives, else 1."""
    status = 0
    said = b""
    for n, outcome in enumerate(outcomes):
        if outcome.failure is None:
            continue
        if outcome.messages != said:
            sys.stderr.buffer.write(outcome.messages)
            sys.stderr.buffer.flush()
            said = outcome.messages
        print(
            f"{PROGRAM}: shard {n + 1} ({describe(outcome.paths)}) was not counted: {outcome.failure}", file=sys.stderr
        )
        status = max(status, 2 if outcome.returncode == 2 else 1)
    return status


def run(arguments: argparse.Namespace) -> int:
    entries = read_entries(arguments)
    if arguments.work_dir:
        os.makedirs(arguments.work_dir, exist_ok=True)
        # A cut that does not depend on the cluster's size, so that a re-run finds its shards.
        if not (arguments.shards or arguments.shard_size):
            arguments.shard_size = 256 << 20
    with tempfile.TemporaryDirectory(prefix="glyphtally-dask-") as here, contextlib.ExitStack() as closing:
        client, where = connect(arguments, closing)
        job = Run(arguments, client, Bounds(client, where, arguments), here)
        # Relative paths are read from where the runner started, which the workers must see
        # too; the rows name the files as given. Absolute ones need no such folder.
        if not all(os.path.isabs(entry) for entry in entries):
            job.cwd = os.getcwd()
        closing.callback(job.remove_temporaries)
        listing = job.listing(entries)
        # What the walk of the folders said, before anything is counted, as one run says it.
        sys.stderr.buffer.write(listing["messages"])
        sys.stderr.buffer.flush()
        if not listing["files"]:
            return listing["status"]
        refuse_output_among_inputs(arguments.output, listing["files"])
        units = units_of(listing, entries)
        if not (arguments.shards or arguments.shard_size):
            arguments.shards = 4 * sum(client.nthreads().values())
        shards = cut_into_shards(units, arguments.shards, arguments.shard_size)
        if job.work_dir:
            job.header = listing["header"]
            for shard in shards:
                shard.name = partial_name(listing, job.environment, shard)
        outcomes = job.count(shards)
        if status := report(outcomes):
            return status
        merged = job.merge(outcomes)
    # A file that could not be read was named and the rest counted, as one run does; so was a
    # folder that could not be walked.
    return max(merged, listing["status"])


def stop_on(number: int, _frame: Any) -> None:
    # A second signal ends the process at once.
    signal.signal(number, signal.SIG_DFL)
    raise Terminated(number)


def main() -> int:
    arguments = parse_arguments(sys.argv[1:])
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop_on)
    try:
        return run(arguments)
    except RunFailure as failure:
        print(f"{PROGRAM}: {failure}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
    except Terminated as terminated:
        return 128 + terminated.number
    except OSError as failure:
        print(f"{PROGRAM}: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
