#!/usr/bin/env bash
# Reads generated hostile documents with Glyphtally's document reader and reports, per
# file, how long it took to decide, its peak memory and what it decided. Target: every
# document decided in under 5 s with under 500 MiB peak memory.
#   bench/hostile/run.sh [BUILD-DIR]     (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" -j2 --target glyphtally_document_text >/dev/null
reader="$build/bin/glyphtally_document_text"
python3 "$root/bench/hostile/make_hostile.py" "$work"

# name|what to read (a file, or a command whose output is read through a pipe)
cases=()
for file in "$work"/*; do cases+=("$(basename "$file")|$file"); done
cases+=("/dev/zero|/dev/zero")
cases+=("pipe from yes (endless)|<(yes)")

printf '%-28s %8s %10s  %s\n' document seconds "peak MiB" decision
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  target=${entry#*|}
  log="$work/time.log"
  # Refusals exit 1; only the figures and the message matter here.
  if [[ $target == "<("* ]]; then
    /usr/bin/time -v -o "$log" bash -c "exec \"$reader\" --quiet $target" >"$work/out" 2>"$work/err" || true
  else
    /usr/bin/time -v -o "$log" "$reader" --quiet "$target" >"$work/out" 2>"$work/err" || true
  fi
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$log" | awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }')
  peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
  decision=$(cat "$work/out" "$work/err" | head -1 | sed "s|$work/||; s|^.*: The document|The document|" | cut -c1-110)
  printf '%-28s %8.2f %10s  %s\n' "$name" "$elapsed" "$peak" "$decision"
done
