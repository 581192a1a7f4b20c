#!/usr/bin/env bash
# The Dask runner's overhead against one run of the counter on the same corpus: 2,000 text
# files of 128 KiB (256 MiB) in the page cache, counted by `glyphtally --count` and by
# contrib/dask/glyphtally_dask.py with two worker processes: a LocalCluster the runner starts
# itself, and a cluster already running (dask-scheduler and dask-worker, --scheduler); one
# count and separate counts; best of N.
#
# usage: bench/dask/run.sh BUILD_DIR [RUNS]     (needs python3-distributed)
# The corpus is made in /tmp and removed at the end.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../contrib/dask/glyphtally_dask.py"
python=/usr/bin/python3
cmake --build "$build" -j2 --target glyphtally >/dev/null
counter="$(realpath "$build/bin/glyphtally")"

work=$(mktemp -d /tmp/glyphtally-bench-dask.XXXXXX)
scheduler_pid=""
workers_pid=""
cleanup() {
    for pid in $workers_pid $scheduler_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 DASK_TEMPORARY_DIRECTORY="$work/dask"

# 2,000 files in 20 folders, text-like UTF-8 with a few accents, each a different slice.
"$python" - "$work/corpus" <<'PY'
import os, random, sys
random.seed(1)
letters = "eeeeeeetttttaaaaoooiiinnnsssrrhhldcumfpgwybvkxjqzEETAOI      \n,.;'éèà€"
block = "".join(random.choice(letters) for _ in range(1 << 18)).encode()
for n in range(2000):
    folder = os.path.join(sys.argv[1], f"{n // 100:02}")
    os.makedirs(folder, exist_ok=True)
    start = (n * 7919) % (len(block) - (1 << 17))
    with open(os.path.join(folder, f"{n:04}.txt"), "wb") as f:
        f.write(block[start:start + (1 << 17)])
PY
cat "$work"/corpus/*/* >/dev/null

best_of() { # prints the best wall time of the command in seconds
    local best=""
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        best=$("$python" -c "t=$end-$start; b='$best'; print(min(t, float(b)) if b else t)")
    done
    printf '%.2f' "$best"
}

# A cluster that is already up, as on a real one, started as a real one is: what remains is
# the runner's own cost.
dask-scheduler --scheduler-file "$work/scheduler.json" --port 0 --no-dashboard >"$work/scheduler.log" 2>&1 &
scheduler_pid=$!
dask-worker --scheduler-file "$work/scheduler.json" --nworkers 2 --nthreads 1 --no-dashboard \
    --local-directory "$work/dask" >"$work/workers.log" 2>&1 &
workers_pid=$!
for _ in $(seq 120); do [[ -s "$work/scheduler.json" ]] && break; sleep 0.5; done
address=$("$python" -c "import json, sys; print(json.load(open(sys.argv[1]))['address'])" "$work/scheduler.json")

ratio() { "$python" -c "print(f'{$1 / $2:.2f}')"; }
echo "| 2,000 files, 256 MiB, page cache, best of $runs | single run | runner, own LocalCluster | ratio | runner, running cluster | ratio |"
echo "|---|---|---|---|---|---|"
for mode in "" "--separate"; do
    single=$(best_of "$counter" --count $mode "$work/corpus")
    own=$(best_of "$python" "$runner" --glyphtally "$counter" --workers 2 $mode "$work/corpus")
    running=$(best_of "$python" "$runner" --glyphtally "$counter" --scheduler "$address" $mode "$work/corpus")
    # Every figure stands for the same rows.
    cmp <("$counter" --count $mode "$work/corpus") \
        <("$python" "$runner" --glyphtally "$counter" --scheduler "$address" $mode "$work/corpus")
    echo "| ${mode:-one count} | $single s | $own s | $(ratio "$own" "$single")x | $running s | $(ratio "$running" "$single")x |"
done

# What any run costs, whatever the corpus: one 128 KiB file.
small="$work/corpus/00/0000.txt"
single=$(best_of "$counter" --count "$small")
running=$(best_of "$python" "$runner" --glyphtally "$counter" --scheduler "$address" "$small")
echo
echo "| one 128 KiB file, best of $runs | single run | runner, running cluster |"
echo "|---|---|---|"
echo "| one count | $single s | $running s |"
