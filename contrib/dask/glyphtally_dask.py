#!/usr/bin/env -S PYTHONCOERCECLOCALE=0 /usr/bin/python3
"""Counts the characters of a corpus on a Dask cluster with glyphtally.

The list of files and folders is cut into shards in list order; each shard is counted on a
worker by `glyphtally --count --partial`, and the partial counts are merged here, in shard
order, by `glyphtally --merge`, which prints exactly what one `glyphtally --count` over the
whole list prints. Without --scheduler the shards run on a LocalCluster on this machine.

usage: glyphtally_dask.py [options] PATH...   or   glyphtally_dask.py [options] --list FILE
"""

from __future__ import annotations

import argparse
import codecs
import contextlib
import io
import locale
import logging
import os
import re
import stat
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from typing import TYPE_CHECKING, Callable, Optional, Sequence

if TYPE_CHECKING:
    import distributed

PROGRAM = "glyphtally_dask"

# The locale decides how the counter reads text files and names folders, so the shards run
# in the locale this command runs in, as one glyphtally run started here would. (The first
# line keeps Python from turning an unset or C locale into C.UTF-8 on the way.)
LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG")

# A shard's paths travel on the counter's command line; staying far below the kernel's
# limit for arguments leaves room for the environment.
MAX_ARGUMENT_BYTES = 512 * 1024


# How long a scheduler may take to answer and to have a worker.
WAIT_SECONDS = 60


def locale_environment() -> dict[str, Optional[str]]:
    return {name: os.environ.get(name) for name in LOCALE_VARIABLES}


def parse_size(text: str) -> int:
    """Bytes, or with K, M, G or T (powers of 1024, "MiB" and "MB" alike)."""
    found = re.fullmatch(r"(\d+)\s*([KMGT]?)(i?B)?", text.strip(), re.IGNORECASE)
    if not found or int(found[1]) == 0:
        raise argparse.ArgumentTypeError(f"not a size: {text} (e.g. 256M)")
    return int(found[1]) << (10 * " KMGT".index(found[2].upper() or " "))


def positive(text: str) -> int:
    if not text.isdigit() or int(text) <= 0:
        raise argparse.ArgumentTypeError(f"not a positive number: {text}")
    return int(text)


def parse_arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Counts characters over files and folders on a Dask cluster, with the output "
        "of one glyphtally --count run over the same list.",
    )
    parser.add_argument("paths", nargs="*", metavar="PATH", help="files and folders every worker can read")
    parser.add_argument(
        "--list", metavar="FILE", help="a file naming one path per line (UTF-8; - for standard input), after the PATHs"
    )
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler, e.g. tcp://host:8786")
    parser.add_argument("--workers", type=positive, default=2, help="worker processes of the local cluster (2)")
    parser.add_argument("--shards", type=positive, help="cut the list into this many shards")
    parser.add_argument("--shard-size", type=parse_size, metavar="SIZE", help="bytes of files per shard, e.g. 256M")
    parser.add_argument(
        "--whole-folders",
        action="store_true",
        help="send each folder to one worker as it is, instead of its files over several",
    )
    parser.add_argument("--glyphtally", default="glyphtally", metavar="PATH", help="the counter on the workers")
    parser.add_argument("--merger", metavar="PATH", help="the counter here, for the merge (default: --glyphtally)")
    parser.add_argument("--separate", action="store_true")
    parser.add_argument("--word", action="store_true")
    parser.add_argument("--codepage", metavar="NAME")
    parser.add_argument("--jobs", type=positive, metavar="N", help="threads of each shard's count")
    parser.add_argument("--format", choices=("tsv", "csv", "json"))
    parser.add_argument("--encoding", metavar="NAME")
    parser.add_argument("--output", metavar="FILE")
    arguments = parser.parse_args(argv)
    if arguments.shards and arguments.shard_size:
        parser.error("--shards and --shard-size cannot be used together")
    return arguments


def read_list(arguments: argparse.Namespace) -> list[str]:
    entries = list(arguments.paths)
    if arguments.list:
        with contextlib.ExitStack() as closing:
            names = (
                io.TextIOWrapper(sys.stdin.buffer, encoding="utf-8", errors="surrogateescape")
                if arguments.list == "-"
                else closing.enter_context(open(arguments.list, encoding="utf-8", errors="surrogateescape"))
            )
            entries += [line.rstrip("\r\n") for line in names if line.rstrip("\r\n")]
    return entries


# The counter's own expansion of a folder, rebuilt here so that a folder's files can go to
# several workers in the order the counter would list them: folder by folder breadth-first,
# each folder's entries sorted ignoring case (ties by UTF-16 code units); sub-folders whose
# names the code page cannot hold, names beginning with "~" and hidden writable files left out;
# each real folder walked once.

MAX_PATH_LENGTH = 260


def utf16_length(text: str) -> int:
    return len(text.encode("utf-16-le", "surrogatepass")) // 2


def folded(character: str) -> str:
    folding = character.casefold()
    if len(folding) == 1:
        return folding
    lower = character.lower()
    return lower if len(lower) == 1 else character


def ignoring_case(name: str) -> tuple[list[int], bytes]:
    return [ord(folded(c)) for c in name], name.encode("utf-16-be", "surrogatepass")


def stat_or_none(path: str, follow: bool = True) -> Optional[os.stat_result]:
    try:
        return os.stat(path, follow_symlinks=follow)
    except (OSError, ValueError):
        return None


def is_directory(path: str) -> bool:
    own = stat_or_none(path, follow=False)
    if own is None:
        return False
    target = stat_or_none(path) if stat.S_ISLNK(own.st_mode) else own
    return stat.S_ISDIR((target or own).st_mode)


def listed_names(folder: str, wanted: Callable[[int], bool]) -> list[str]:
    """The entries of folder whose mode (links followed) is wanted, sorted; OSError if unlisted."""
    prefix = folder if folder.endswith("/") else folder + "/"
    names = []
    for name in os.listdir(folder):
        # A name that is not UTF-8 does not survive the counter's decoding and is passed over.
        if any("\udc80" <= c <= "\udcff" for c in name):
            continue
        info = stat_or_none(prefix + name)
        if info is not None and wanted(info.st_mode):
            names.append(name)
    names.sort(key=ignoring_case)
    return names


@dataclass
class FolderWalk:
    code_page: str  # a Python codec name; "utf-8" lets every name but control codes through
    known: set[tuple[int, int]]

    def takes_sub_folder(self, name: str) -> bool:
        if utf16_length(name) >= MAX_PATH_LENGTH:
            return False
        if codecs.lookup(self.code_page).name == "utf-8":
            return all(ord(c) >= 32 for c in name)
        for c in name:
            try:
                code = c.encode(self.code_page)
            except UnicodeError:
                return False
            if len(code) == 1 and (code[0] < 32 or 127 <= code[0] <= 159 or code[0] == ord("?")):
                return False
        return True

    def identity(self, path: str) -> Optional[tuple[int, int]]:
        info = stat_or_none(path)
        return (info.st_dev, info.st_ino) if info and stat.S_ISDIR(info.st_mode) else None

    def sub_directories(self, folders: list[str]) -> None:
        """Appends to folders (each ending in "/") every folder below them, level by level."""
        new: list[str] = []
        for path in list(folders):
            if not is_directory(path) or utf16_length(path) >= MAX_PATH_LENGTH:
                continue
            if (identity := self.identity(path)) is not None:
                self.known.add(identity)
            try:
                names = listed_names(path, stat.S_ISDIR)
            except OSError:
                folders.remove(path)
                continue
            for name in names:
                sub_folder = path + name + "/"
                if not self.takes_sub_folder(name):
                    continue
                identity = self.identity(sub_folder)
                if identity is None or identity not in self.known:
                    if identity is not None:
                        self.known.add(identity)
                    new.append(sub_folder)
        if new:
            self.sub_directories(new)
        folders += [path for path in new if is_directory(path)]


def collapse_separator_pairs(path: str) -> str:
    rest = path.lstrip("/")
    lead = "/" if len(rest) != len(path) else ""
    out, k = [], 0
    while k < len(rest):
        out.append(rest[k])
        k += 2 if rest[k] == "/" and rest[k + 1 : k + 2] == "/" else 1
    return lead + "".join(out)


def is_openable_file(path: str) -> bool:
    info = stat_or_none(path)
    return info is not None and not stat.S_ISDIR(info.st_mode)


def is_hidden_writable_file(path: str) -> bool:
    own = stat_or_none(path, follow=False)
    return (
        own is not None
        and stat.S_ISREG(own.st_mode)
        and os.path.basename(path).startswith(".")
        and bool(own.st_mode & stat.S_IWUSR)
    )


def files_in_tree(folder: str, code_page: str) -> list[str]:
    while len(folder) > 1 and folder.endswith("/"):
        folder = folder[:-1]
    folders = [folder + "/"]
    FolderWalk(code_page, set()).sub_directories(folders)
    files = []
    for listed in folders:
        path = listed[:-1]
        prefix = path if path.endswith("/") else path + "/"
        try:
            names = [n for n in listed_names(path, stat.S_ISREG) if is_openable_file(prefix + n)]
        except OSError:
            continue
        for name in names:
            built = path + "/" + name
            if not name.startswith("~") and is_openable_file(built) and not is_hidden_writable_file(built):
                files.append(collapse_separator_pairs(built))
    return files


def counter_code_page(named: Optional[str], environment: dict[str, Optional[str]]) -> str:
    """The code page the counter names folders in: the one asked for, else the character set
    of the locale the environment names, where the C locale, or one not installed here,
    counts as windows-1252."""
    if named:
        try:
            return codecs.lookup(named).name
        except LookupError:
            return "utf-8"
    name = next((environment[v] for v in LOCALE_VARIABLES if environment.get(v)), "C")
    before = locale.setlocale(locale.LC_CTYPE)
    try:
        locale.setlocale(locale.LC_CTYPE, name)
        page = codecs.lookup(locale.nl_langinfo(locale.CODESET)).name
    except (locale.Error, LookupError):
        page = "ascii"
    finally:
        locale.setlocale(locale.LC_CTYPE, before)
    return "cp1252" if page == "ascii" else page


@dataclass
class Unit:
    """One entry of a shard's command line: a file, or a folder sent whole."""

    path: str
    size: int


def expand_entries(
    entries: Sequence[str], code_page: Optional[str], environment: dict[str, Optional[str]], whole_folders: bool
) -> list[tuple[str, int]]:
    """The list as the counter would take it, each path with its size; runs where the files
    are. Plain pairs travel back through Dask many times faster than objects of a class
    defined in this script, which would carry the class along one by one."""
    page = counter_code_page(code_page, environment)
    units = []
    for entry in entries:
        if not is_directory(entry):
            info = stat_or_none(entry)
            units.append(Unit(entry, info.st_size if info else 0))
        else:
            files = [Unit(path, getattr(stat_or_none(path), "st_size", 0)) for path in files_in_tree(entry, page)]
            # A folder without files adds nothing; sent alone it would be a shard without any.
            if whole_folders and files:
                units.append(Unit(entry, sum(file.size for file in files)))
            elif not whole_folders:
                units += files
    return [(unit.path, unit.size) for unit in units]


def cut_into_shards(units: Sequence[Unit], shards: Optional[int], shard_size: Optional[int]) -> list[list[str]]:
    """Consecutive runs of the list: shards as many as asked of nearly equal bytes, or of
    shard_size bytes, each cut again where its paths would not fit on one command line."""
    total = sum(max(unit.size, 1) for unit in units)
    result: list[list[str]] = []
    last, before, arguments = -1, 0, 0
    for unit in units:
        weight = max(unit.size, 1)
        middle = before + weight // 2
        index = middle // shard_size if shard_size else middle * (shards or 1) // total
        length = len(os.fsencode(unit.path)) + 1
        if index != last or arguments + length > MAX_ARGUMENT_BYTES:
            result.append([])
            last, arguments = index, 0
        result[-1].append(unit.path)
        before += weight
        arguments += length
    return result


@dataclass
class ShardResult:
    returncode: int
    partial: bytes
    errors: bytes


def count_shard(
    program: str, options: Sequence[str], paths: Sequence[str], environment: dict[str, Optional[str]]
) -> ShardResult:
    """Runs on a worker: the shard's partial count, written to a temporary file of its own and
    returned as bytes, with what the counter said on standard error."""
    env = dict(os.environ)
    for name, value in environment.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    with tempfile.TemporaryDirectory(prefix="glyphtally-shard-") as folder:
        partial = os.path.join(folder, "shard.partial")
        done = subprocess.run(
            [program, "--count", *options, "--partial", "--output", partial, "--", *paths],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            env=env,
        )
        data = b""
        if os.path.exists(partial):
            with open(partial, "rb") as file:
                data = file.read()
        return ShardResult(done.returncode, data, done.stderr)


def count_options(arguments: argparse.Namespace) -> list[str]:
    options = []
    for flag in ("separate", "word"):
        if getattr(arguments, flag):
            options.append("--" + flag)
    for name in ("codepage", "jobs"):
        if getattr(arguments, name) is not None:
            options += ["--" + name, str(getattr(arguments, name))]
    return options


def merge_options(arguments: argparse.Namespace) -> list[str]:
    options = []
    for name in ("format", "encoding", "output"):
        if getattr(arguments, name) is not None:
            options += ["--" + name, getattr(arguments, name)]
    return options


def input_that_is(output: str, units: Sequence[Unit]) -> Optional[str]:
    """The input that the output file is, under another name or through a link, or the folder
    holding it: writing the rows there would destroy what was counted."""
    target = stat_or_none(output)
    if target is None or not stat.S_ISREG(target.st_mode):
        return None
    real = os.path.realpath(output)
    for unit in units:
        if os.path.isdir(unit.path):
            if real.startswith(os.path.join(os.path.realpath(unit.path), "")):
                return unit.path
        elif (info := stat_or_none(unit.path)) and (info.st_dev, info.st_ino) == (target.st_dev, target.st_ino):
            return unit.path
    return None


def describe(paths: Sequence[str]) -> str:
    if len(paths) <= 3:
        return ", ".join(paths)
    return f"{paths[0]}, {paths[1]} … {paths[-1]} ({len(paths)} paths)"


def connect(arguments: argparse.Namespace, closing: contextlib.ExitStack) -> "distributed.Client":
    import distributed

    if arguments.scheduler:
        client = closing.enter_context(distributed.Client(arguments.scheduler, timeout=WAIT_SECONDS))
        # Tasks wait for a worker forever; a cluster without any is better said at once.
        client.wait_for_workers(1, timeout=WAIT_SECONDS)
        return client
    cluster = distributed.LocalCluster(
        n_workers=arguments.workers,
        threads_per_worker=1,
        processes=True,
        dashboard_address=":0",
        silence_logs=logging.ERROR,
    )
    closing.enter_context(cluster)
    return closing.enter_context(distributed.Client(cluster))


@dataclass
class ShardOutcome:
    paths: list[str]
    partial: Optional[str] = None  # the file its partial count was saved in
    returncode: int = 0
    messages: bytes = b""
    error: Optional[str] = None  # why the task itself failed

    def failure(self) -> Optional[str]:
        if self.error is not None:
            return self.error
        if self.partial is None or self.returncode not in (0, 1):
            return f"exit status {self.returncode}"
        return None


def count_shards(
    client: "distributed.Client", arguments: argparse.Namespace, shards: list[list[str]], folder: str
) -> list[ShardOutcome]:
    """Counts the shards on the workers, saving each partial in folder as it comes back."""
    environment = locale_environment()
    options = count_options(arguments)
    futures = [
        client.submit(count_shard, arguments.glyphtally, options, shard, environment, key=f"glyphtally-shard-{n}")
        for n, shard in enumerate(shards)
    ]
    outcomes = []
    for n, future in enumerate(futures):
        outcome = ShardOutcome(shards[n])
        try:
            result: ShardResult = future.result()
        except Exception as failure:  # a worker lost for good, the program missing, ...
            outcome.returncode, outcome.error = 1, str(failure) or type(failure).__name__
        else:
            outcome.returncode, outcome.messages = result.returncode, result.errors
            if result.partial:
                outcome.partial = os.path.join(folder, f"{n:06}.partial")
                with open(outcome.partial, "wb") as file:
                    file.write(result.partial)
        future.release()
        outcomes.append(outcome)
    return outcomes


def report(outcomes: Sequence[ShardOutcome]) -> int:
    """Names each shard that was not counted, with what the counter said (once when every
    shard said the same, as a usage error does); 0 when all were counted, else the exit
    status: 2 for a usage error, as one run gives, else 1. (The files a counted shard could
    not read are named again by the merge, in list order.)"""
    status = 0
    said = b""
    for n, outcome in enumerate(outcomes):
        if failure := outcome.failure():
            if outcome.messages != said:
                sys.stderr.buffer.write(outcome.messages)
                sys.stderr.buffer.flush()
                said = outcome.messages
            print(f"{PROGRAM}: shard {n + 1} ({describe(outcome.paths)}) was not counted: {failure}", file=sys.stderr)
            status = max(status, 2 if outcome.returncode == 2 else 1)
    return status


def run(arguments: argparse.Namespace) -> int:
    entries = read_list(arguments)
    if not entries:
        print(f"{PROGRAM}: no paths given", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="glyphtally-merge-") as folder:
        with contextlib.ExitStack() as closing:
            client = connect(arguments, closing)
            # The walk runs on a worker: the storage is theirs, and may not be mounted here.
            environment = locale_environment()
            pairs = client.submit(
                expand_entries, entries, arguments.codepage, environment, arguments.whole_folders
            ).result()
            units = [Unit(path, size) for path, size in pairs]
            if not units:
                units, arguments.shards = [Unit(entry, 0) for entry in entries], 1  # the counter says why
            if arguments.output and (counted := input_that_is(arguments.output, units)):
                print(
                    f"{PROGRAM}: {arguments.output}: the output file is one of the inputs ({counted}); "
                    "nothing was counted or written",
                    file=sys.stderr,
                )
                return 2
            if arguments.shards is None and arguments.shard_size is None:
                arguments.shards = 4 * sum(client.nthreads().values())
            shards = cut_into_shards(units, arguments.shards, arguments.shard_size)
            outcomes = count_shards(client, arguments, shards, folder)
        if status := report(outcomes):
            return status
        merger = arguments.merger or arguments.glyphtally
        partials = [outcome.partial for outcome in outcomes if outcome.partial]
        merged = subprocess.run([merger, "--merge", *merge_options(arguments), *partials]).returncode
    # A file that could not be read was named and the rest counted, as one run does.
    return merged or max(outcome.returncode for outcome in outcomes)


def main() -> int:
    arguments = parse_arguments(sys.argv[1:])
    try:
        return run(arguments)
    except KeyboardInterrupt:
        return 130
    except OSError as failure:
        print(f"{PROGRAM}: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
