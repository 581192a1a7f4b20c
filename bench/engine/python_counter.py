# The obvious Python way to count the characters of a file, for comparison.
import collections
import sys

counter = collections.Counter()
with open(sys.argv[1], encoding="cp1252", errors="surrogateescape", newline="") as f:
    while True:
        chunk = f.read(1 << 20)
        if not chunk:
            break
        counter.update(chunk)
for character, count in counter.most_common():
    sys.stdout.write(f"{character!r}\t{count}\n")
