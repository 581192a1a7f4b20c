#!/usr/bin/env bash
# Times the headless counter on a 256 MiB single-byte text file held in the page cache,
# against a plain byte histogram and against Python's collections.Counter over the same
# file in the same run; measures peak memory on that file and on a 2 GiB one; and runs the
# engine's Google Benchmark (ordering a full table of 32,767 entries, tally throughput).
# Then UTF-8 under a UTF-8 locale: a French-like text, an all-CJK one and an ASCII-only one
# (256 MiB each), each against the single-byte path on the same bytes (--codepage
# windows-1252), and peak memory at 1 GiB of UTF-8 and on a file read twice.
#
# Last, all cores (--jobs): a 256 MiB single-byte file and 10,000 small files, each against
# the single-thread byte histogram and wc -l in turns, and peak memory for one 1 GiB file
# and for 100,000 files in separate counts.
#
# usage: bench/engine/run.sh BUILD_DIR [all|cores]     (a configured build, e.g. RelWithDebInfo;
#        cores: only the all-cores section)
# The big files are made in /tmp and removed at the end.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR [all|cores]}
sections=${2:-all}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" -j2 --target glyphtally bench_engine bench_byte_histogram bench_parallel_count >/dev/null

work=$(mktemp -d /tmp/glyphtally-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
# The single-byte figures read in the C locale's page, windows-1252.
export LC_ALL=C

# Text-like bytes: one random MiB of letters, spaces and line breaks, repeated.
make_file() { # path MiB
    python3 - "$1" "$2" <<'PY'
import random, sys
random.seed(1)
letters = b"eeeeeeetttttaaaaoooiiinnnsssrrhhldcumfpgwybvkxjqzEETAOI      \r\n,.;'\xe9\xe8\x80"
block = bytes(random.choice(letters) for _ in range(1 << 20))
with open(sys.argv[1], "wb") as f:
    for _ in range(int(sys.argv[2])):
        f.write(block)
PY
}

best_of() { # runs command 5 times, prints the best wall time in seconds
    local best=""
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        best=$(python3 -c "import sys; t=$end-$start; b='$best'; print(min(t, float(b)) if b else t)")
    done
    printf '%.3f' "$best"
}

peak_mib() { # peak resident memory of a command in MiB
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident set size/ { printf "%.1f", $6 / 1024 }'
}

counter="$build/bin/glyphtally"
histogram="$build/bench/bench_byte_histogram"
engine="$build/bench/bench_parallel_count"

# Runs the labelled commands in turns, rounds times, and prints each one's best wall time
# in seconds, one "label seconds" line each: side by side under the same load.
best_in_turns() { # rounds label command [label command ...]
    python3 - "$@" <<'PY'
import subprocess, sys, time
rounds, pairs = int(sys.argv[1]), sys.argv[2:]
commands = list(zip(pairs[0::2], pairs[1::2]))
best = {label: float("inf") for label, _ in commands}
for _ in range(rounds):
    for label, command in commands:
        start = time.perf_counter()
        subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, check=True)
        best[label] = min(best[label], time.perf_counter() - start)
for label, _ in commands:
    print(label, f"{best[label]:.3f}")
PY
}

# Small text-like files: count of them in folder, 1 to 8 KiB each, cut from one random
# block; with links > 1, only count / links files are written and the rest are hard links
# to them (the same bytes at a fraction of the disk).
make_small_files() { # folder count links
    python3 - "$1" "$2" "${3:-1}" <<'PY'
import os, random, sys
folder, count, links = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(2)
letters = b"eeeeeeetttttaaaaoooiiinnnsssrrhhldcumfpgwybvkxjqzEETAOI      \r\n,.;'\xe9\xe8\x80"
block = bytes(random.choice(letters) for _ in range(1 << 16))
os.makedirs(folder)
distinct = max(count // links, 1)
for k in range(count):
    path = os.path.join(folder, f"{k:06d}.txt")
    if k < distinct:
        size = 1024 + (k * 7919) % 7168
        start = (k * 104729) % (len(block) - size)
        with open(path, "wb") as f:
            f.write(block[start:start + size])
    else:
        os.link(os.path.join(folder, f"{k % distinct:06d}.txt"), path)
PY
}

all_cores() {
    local cores
    cores=$(nproc)
    [[ -f "$work/256.txt" ]] || make_file "$work/256.txt" 256
    cat "$work/256.txt" >/dev/null
    echo
    echo "| all cores ($cores), 256 MiB single-byte file, page cache, best of 7 in turns | wall |"
    echo "|---|---|"
    best_in_turns 7 \
        "byte histogram, one thread" "$histogram $work/256.txt" \
        "wc -l" "wc -l $work/256.txt" \
        "counter --jobs 1" "$counter --count --jobs 1 $work/256.txt" \
        "counter --jobs $cores" "$counter --count --jobs $cores $work/256.txt" \
        "engine alone, $cores threads" "$engine --jobs $cores $work/256.txt" |
        sed -E 's/^(.*) ([0-9.]+)$/| \1 | \2 s |/'

    make_small_files "$work/small" 10000
    find "$work/small" -type f | sort >"$work/small.list"
    cat "$work/small"/* >/dev/null
    echo
    echo "| all cores ($cores), 10,000 files of 1 to 8 KiB (62 MiB), best of 7 in turns | wall |"
    echo "|---|---|"
    best_in_turns 7 \
        "byte histogram, one thread" "xargs -a $work/small.list $histogram" \
        "byte histogram, $cores threads" "xargs -a $work/small.list $histogram --jobs $cores" \
        "wc -l" "xargs -a $work/small.list wc -l" \
        "counter --jobs 1, one count" "$counter --count --jobs 1 $work/small" \
        "counter --jobs $cores, one count" "$counter --count --jobs $cores $work/small" \
        "counter --jobs 1, separate counts" "$counter --count --separate --jobs 1 $work/small" \
        "counter --jobs $cores, separate counts" "$counter --count --separate --jobs $cores $work/small" \
        "engine alone, 1 thread" "$engine --jobs 1 --list $work/small.list" \
        "engine alone, $cores threads" "$engine --jobs $cores --list $work/small.list" |
        sed -E 's/^(.*) ([0-9.]+)$/| \1 | \2 s |/'
    rm -rf "$work/small" "$work/small.list"

    make_file "$work/1024.txt" 1024
    local m_big m_many
    m_big=$(peak_mib "$counter" --count --jobs "$cores" "$work/1024.txt")
    rm -f "$work/1024.txt"
    make_small_files "$work/many" 100000 100
    m_many=$(peak_mib "$counter" --count --separate --jobs "$cores" "$work/many")
    rm -rf "$work/many"
    echo
    echo "| peak memory (\`/usr/bin/time -v\`), --jobs $cores | figure |"
    echo "|---|---|"
    echo "| one 1 GiB file | $m_big MiB |"
    echo "| 100,000 files, separate counts | $m_many MiB |"
}

if [[ "$sections" == cores ]]; then
    all_cores
    exit 0
fi

make_file "$work/256.txt" 256
cat "$work/256.txt" >/dev/null

t_counter=$(best_of "$counter" --count "$work/256.txt")
t_histogram=$(best_of "$histogram" "$work/256.txt")
t_python=$(best_of python3 "$here/python_counter.py" "$work/256.txt")
m_counter=$(peak_mib "$counter" --count "$work/256.txt")

make_file "$work/2048.txt" 2048
m_counter_2g=$(peak_mib "$counter" --count "$work/2048.txt")
rm -f "$work/2048.txt"

ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
echo "| measure (256 MiB, page cache, best of 5) | figure |"
echo "|---|---|"
echo "| headless counter | $t_counter s |"
echo "| byte histogram | $t_histogram s |"
echo "| counter / histogram | $(ratio "$t_counter" "$t_histogram")x |"
echo "| Python collections.Counter | $t_python s |"
echo "| Python / counter | $(ratio "$t_python" "$t_counter")x |"
echo "| counter peak memory, 256 MiB file | $m_counter MiB |"
echo "| counter peak memory, 2 GiB file | $m_counter_2g MiB |"

echo
echo "| UTF-8 under C.UTF-8 (256 MiB, best of 5) | UTF-8 | single-byte path, same bytes | ratio |"
echo "|---|---|---|---|"
for kind in latin cjk ascii; do
    python3 "$here/make_texts.py" "$kind" "$work/$kind.txt" 256
    cat "$work/$kind.txt" >/dev/null
    t_utf8=$(LC_ALL=C.UTF-8 best_of "$counter" --count "$work/$kind.txt")
    t_single=$(LC_ALL=C.UTF-8 best_of "$counter" --count --codepage windows-1252 "$work/$kind.txt")
    echo "| $kind | $t_utf8 s | $t_single s | $(ratio "$t_utf8" "$t_single")x |"
    rm -f "$work/$kind.txt"
done
python3 "$here/make_texts.py" latin "$work/1g.txt" 1024
m_utf8_1g=$(LC_ALL=C.UTF-8 peak_mib "$counter" --count "$work/1g.txt")
rm -f "$work/1g.txt"
python3 "$here/make_texts.py" turning "$work/turning.txt" 256
m_turning=$(LC_ALL=C.UTF-8 peak_mib "$counter" --count "$work/turning.txt")
t_turning=$(LC_ALL=C.UTF-8 best_of "$counter" --count "$work/turning.txt")
rm -f "$work/turning.txt"
echo "| peak memory, 1 GiB of UTF-8 | $m_utf8_1g MiB | | |"
echo "| 256 MiB UTF-8 turning invalid at its end (read twice) | $t_turning s, $m_turning MiB peak | | |"
echo
"$build/bench/bench_engine" --benchmark_min_time=0.2
all_cores
