#!/usr/bin/env bash
# A thousand count runs in one process (tests/fault/tst_soak.cpp): reads the resident memory
# the soak reports after its first 50 runs and after the last, and judges the growth. Target:
# no clear leak, a growth of at most 8 MiB. (Under the AddressSanitizer build the resident set
# grows whatever the program does: its quarantine holds freed memory back.)
#   bench/soak/run.sh [BUILD-DIR] [REPEATS]     (defaults: build, 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build}")
repeats=${2:-3}
limit_kib=$((8 * 1024))

cmake --build "$build" -j2 --target tst_soak >/dev/null
status=0
printf '%-4s %16s %18s %12s  %s\n' run "after 50 (KiB)" "after 1000 (KiB)" "growth" verdict
for run in $(seq 1 "$repeats"); do
  line=$(QT_QPA_PLATFORM=offscreen "$build/tests/tst_soak" 2>&1 | grep 'resident memory' || true)
  if [[ -z $line ]]; then
    echo "run $run: the soak reported no memory figures (did it fail?)" >&2
    exit 1
  fi
  read -r warm end growth < <(sed -E 's/.*after [0-9]+ runs: ([0-9]+) KiB; after [0-9]+ runs: ([0-9]+) KiB; growth (-?[0-9]+) KiB.*/\1 \2 \3/' <<<"$line")
  verdict=ok
  if ((growth > limit_kib)); then
    verdict="grew by more than 8 MiB"
    status=1
  fi
  printf '%-4s %16s %18s %12s  %s\n' "$run" "$warm" "$end" "$growth" "$verdict"
done
exit $status
