#!/bin/sh
# Times the two count runs through the real window (offscreen) against the headless
# counter on the same files, and the separate-counts run over 100,000 files; writes the
# figures to RESULTS.md.
#     run_count_bench.sh BUILD_DIR
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
driver="$build/bin/count_run_driver"
program="$build/bin/glyphtally"
small=/tmp/glyphtally-bench-lines-20k
large=/tmp/glyphtally-bench-lines-100k

cmake --build "$build" -j2 --target count_run_driver glyphtally
"$here/make_tree.py" "$small" 20000
"$here/make_tree.py" "$large" 100000
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen

# Wall time of a command in milliseconds, its output dropped.
timed() {
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000000))
}

# The last of three runs, so every file is in the cache for each.
section() {
    title=$1
    shift
    for run in 1 2 3; do output=$("$@" 2>/dev/null); done
    printf '### %s\n```\n%s\n```\n' "$title" "$output"
}

headless_text=$( (timed "$program" --count "$small"; timed "$program" --count "$small"; timed "$program" --count "$small") | sort -n | head -1)
headless_word=$( (timed "$program" --count --word "$small"; timed "$program" --count --word "$small"; timed "$program" --count --word "$small") | sort -n | head -1)
headless_separate=$( (timed "$program" --count --separate "$large"; timed "$program" --count --separate "$large") | sort -n | head -1)

cat >"$here/RESULTS.md" <<RESULTS
# Count runs in the window

\`bench/window/run_count_bench.sh $build\` on $(date -u +%Y-%m-%d), $(nproc) cores,
$(uname -sr), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//').

The trees: 20,000 and 100,000 one-line UTF-8 text files ("The quick brown fox N jumps over
the lazy dog."), 100 to a folder, made by \`make_tree.py\`, on a warm file-system cache. The
driver fills the file list with the tree's files, presses a start button on the real
window (offscreen, so the progress bar and the lists really paint) with the real readers,
and handles the window's events at every yield as the program does. The headless counter
(\`glyphtally --count [--word|--separate] TREE\`, best of three) is the reference.

| Run | Files | Headless counter | Window |
|---|---|---|---|
| Text, one count for all files | 20,000 | $headless_text ms | see below |
| Word documents, one count | 20,000 | $headless_word ms | see below |
| Text, separate counts | 100,000 | $headless_separate ms | see below |

$(section "Text run, 20,000 files" "$driver" "$small" text)
$(section "Word run, 20,000 files" "$driver" "$small" word)
$(section "Text run, separate counts, 100,000 files" "$driver" "$large" text separate)
RESULTS
echo "wrote $here/RESULTS.md"
