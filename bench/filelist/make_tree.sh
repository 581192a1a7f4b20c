#!/bin/sh
# Builds a tree of FOLDERS folders of FILES small text files each (default 1,000 x 100),
# ten folders per level below ten top folders, so the walk goes several levels deep.
#     make_tree.sh ROOT [FOLDERS] [FILES]
set -eu
root=$1
folders=${2:-1000}
files=${3:-100}
rm -rf "$root"
mkdir -p "$root"
i=0
while [ "$i" -lt "$folders" ]; do
    # Folder i lives below folder i/10, so the tree has about log10(FOLDERS) levels.
    path=""
    n=$i
    while [ "$n" -ge 10 ]; do
        path="d$((n % 10))/$path"
        n=$((n / 10))
    done
    dir="$root/d$n/${path}f$i"
    mkdir -p "$dir"
    (cd "$dir" && seq -f "file%03g.txt" 1 "$files" | xargs touch)
    i=$((i + 1))
done
find "$root" -type f | wc -l
