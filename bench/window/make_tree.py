#!/usr/bin/env python3
"""Writes FILES one-line text files, 100 to a folder, under ROOT (emptied first).

    make_tree.py ROOT FILES
"""
import os
import shutil
import sys

root, count = sys.argv[1], int(sys.argv[2])
shutil.rmtree(root, ignore_errors=True)
for i in range(count):
    folder = os.path.join(root, f"d{i // 100:04d}")
    if i % 100 == 0:
        os.makedirs(folder)
    with open(os.path.join(folder, f"line{i % 100:03d}.txt"), "w", encoding="utf-8") as f:
        f.write(f"The quick brown fox {i} jumps over the lazy dog.\n")
