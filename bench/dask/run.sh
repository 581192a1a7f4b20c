#!/usr/bin/env bash
# The Dask runner's overhead against one run of the counter on the same corpus, in the page
# cache: 2,000 small text files (1 to 8 KiB), 8 text files of 256 MiB, and 200 files of CJK
# text as 200 shards (where each partial count is as large as its distinct characters). The
# single run is `glyphtally --count` with all cores; the runner (contrib/dask/glyphtally_dask.py)
# runs on a cluster already up (a dask-scheduler and `dask-worker --nworkers 2 --nthreads 1`,
# as on a real cluster), with the partial counts coming back through Dask or written by the
# workers into --work-dir (a first run, and a re-run that finds them all kept), and on a
# LocalCluster it starts itself. Each figure is the best wall time of N runs, with the peak
# resident memory of the runner (or of the merge it waits for, if higher) in that run, and the
# overhead against the single run; every runner figure stands for rows the script compared
# with the single run's.
#
# usage: bench/dask/run.sh BUILD_DIR [RUNS]     (needs python3-distributed; RUNS defaults to 3)
# The corpora are made in /tmp and removed at the end.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../contrib/dask/glyphtally_dask.py"
python=/usr/bin/python3
cmake --build "$build" -j2 --target glyphtally >/dev/null
counter="$(realpath "$build/bin/glyphtally")"

work=$(mktemp -d /tmp/glyphtally-bench-dask.XXXXXX)
cluster_pids=""
cleanup() {
    for pid in $cluster_pids; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 DASK_TEMPORARY_DIRECTORY="$work/dask"

"$python" - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
random.seed(1)
letters = "eeeeeeetttttaaaaoooiiinnnsssrrhhldcumfpgwybvkxjqzEETAOI      \n,.;'éèà€"
block = "".join(random.choice(letters) for _ in range(1 << 20)).encode()

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

# 2,000 files of 1 to 8 KiB in 20 folders, each a different slice.
for n in range(2000):
    size = random.randint(1024, 8192)
    start = (n * 7919) % (len(block) - size)
    write(f"{work}/small/{n // 100:02}/{n:04}.txt", block[start:start + size])
# 8 files of 256 MiB, each a different rotation of the block.
for n in range(8):
    turn = block[n * 4099:] + block[:n * 4099]
    write(f"{work}/large/{n}.txt", turn * 256)
# 200 files of CJK text, 20,000 characters each from 20,992 ideographs: the partial count of
# each holds most of them.
for n in range(200):
    text = "".join(chr(0x4E00 + random.randrange(20992)) for _ in range(20000))
    write(f"{work}/cjk/{n:03}.txt", text.encode())
PY
cat "$work"/small/*/* "$work"/large/* "$work"/cjk/* >/dev/null

measure() { # prints "SECONDS PEAK_MIB" of the fastest of $runs runs of the command
    "$python" - "$runs" "$@" <<'PY'
import os, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
best = None
for _ in range(runs):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    # The child's own peak, or that of a child it waited for (the merge) if higher.
    _, status, usage = os.wait4(process.pid, 0)
    took = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"failed: {command}")
    if best is None or took < best[0]:
        best = (took, usage.ru_maxrss // 1024)
print(f"{best[0]:.3f} {best[1]}")
PY
}

# A cluster that is already up, started as a real one is: what remains is the runner's cost.
dask-scheduler --scheduler-file "$work/scheduler.json" --host 127.0.0.1 --port 0 --no-dashboard \
    >"$work/scheduler.log" 2>&1 &
cluster_pids="$!"
for _ in $(seq 120); do [[ -s "$work/scheduler.json" ]] && break; sleep 0.5; done
dask-worker --scheduler-file "$work/scheduler.json" --host 127.0.0.1 --nworkers 2 --nthreads 1 --no-dashboard \
    --local-directory "$work/dask" >"$work/workers.log" 2>&1 &
cluster_pids="$! $cluster_pids"
"$python" -c "import distributed, sys; distributed.Client(scheduler_file=sys.argv[1]).wait_for_workers(2, timeout=120)" \
    "$work/scheduler.json"

on_cluster=("$python" "$runner" --glyphtally "$counter" --scheduler-file "$work/scheduler.json")
ratio() { "$python" -c "print(f'+{$1 - $2:.2f} s, {$1 / $2:.1f}x')"; }
row() { # NAME "COUNT OPTIONS AND PATHS" "RUNNER'S OWN OPTIONS"
    local name=$1 count runner_only kept="$work/kept"
    read -ra count <<<"$2"
    read -ra runner_only <<<"${3:-}"
    local runner_run=("${on_cluster[@]}" "${runner_only[@]}" "${count[@]}")
    read -r single single_peak < <(measure "$counter" --count "${count[@]}")
    read -r through peak_through < <(measure "${runner_run[@]}")
    read -r written peak_written < <(measure bash -c 'rm -rf "$0"; "$@"' "$kept" "${runner_run[@]}" --work-dir "$kept")
    read -r reused peak_reused < <(measure "${runner_run[@]}" --work-dir "$kept")
    read -r own peak_own < <(measure "$python" "$runner" --glyphtally "$counter" --workers 2 "${runner_only[@]}" \
        "${count[@]}")
    # Every figure stands for the same rows.
    "$counter" --count "${count[@]}" >"$work/single.rows"
    "${runner_run[@]}" 2>/dev/null | cmp - "$work/single.rows"
    "${runner_run[@]}" --work-dir "$kept" 2>/dev/null | cmp - "$work/single.rows"
    rm -rf "$kept"
    echo "| $name | $single s, $single_peak MiB | $through s ($(ratio "$through" "$single")), $peak_through MiB" \
        "| $written s ($(ratio "$written" "$single")), $peak_written MiB | $reused s, $peak_reused MiB" \
        "| $own s ($(ratio "$own" "$single")), $peak_own MiB |"
}

echo "| best of $runs | single run | runner, partials through Dask | runner, --work-dir, first run |" \
    "--work-dir, re-run, all kept | runner, own LocalCluster |"
echo "|---|---|---|---|---|---|"
row "2,000 files of 1-8 KiB ($(du -sh --apparent-size "$work/small" | cut -f1))" "$work/small"
row "8 files of 256 MiB" "$work/large"
row "200 CJK files of 20,000 characters, \`--separate\`, 200 shards" "--separate $work/cjk" "--shards 200"
