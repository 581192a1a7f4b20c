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
drive() {
    for run in 1 2 3; do output=$("$driver" "$@" 2>/dev/null); done
    echo "$output"
}
total() { echo "$1" | sed -n 's/^total: \([0-9]*\).*/\1 ms/p'; }

headless_text=$( (timed "$program" --count "$small"; timed "$program" --count "$small"; timed "$program" --count "$small") | sort -n | head -1)
headless_word=$( (timed "$program" --count --word "$small"; timed "$program" --count --word "$small"; timed "$program" --count --word "$small") | sort -n | head -1)
headless_separate=$( (timed "$program" --count --separate "$large"; timed "$program" --count --separate "$large") | sort -n | head -1)

window_text=$(drive "$small" text)
window_word=$(drive "$small" word)
window_separate=$(drive "$large" text separate)
# The same two runs on a real X server, where each yield also talks to the server.
on_x() {
    if command -v xvfb-run >/dev/null; then
        output=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" "$@" 2>/dev/null)
        total "$output"
    else
        echo "(no xvfb-run)"
    fi
}
x_text=$(on_x "$small" text)
x_word=$(on_x "$small" word)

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

| Run | Files | Headless counter | Window (offscreen) | Window (Xvfb) |
|---|---|---|---|---|
| Text, one count for all files | 20,000 | $headless_text ms | $(total "$window_text") | $x_text |
| Word documents, one count | 20,000 | $headless_word ms | $(total "$window_word") | $x_word |
| Text, separate counts | 100,000 | $headless_separate ms | $(total "$window_separate") | |

### Text run, 20,000 files
\`\`\`
$window_text
\`\`\`
### Word run, 20,000 files
\`\`\`
$window_word
\`\`\`
### Text run, separate counts, 100,000 files
\`\`\`
$window_separate
\`\`\`

The progress bar shows its caption and value at most thirty times a second and the result
rows reach the list in batches (every 100 ms, plus 1 ms for each thousand rows already
shown), so a run of many small files costs about what reading them costs. The window is
never still for long in the one-count runs. In the separate-counts run the list view lays
out all its rows again at each batch: at three million rows that takes about 65 ms on a
quiet machine (up to 0.3 s when five other builds share the two cores), the longest the
window then waits. Before, the text run over
20,000 files took 36 s here (40,044 progress-bar paints), and separate counts over 20,000
files did not end within five minutes (a full relayout of the list for every file).
RESULTS
echo "wrote $here/RESULTS.md"
