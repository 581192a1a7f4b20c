"""Writes a UTF-8 text of the given size for the encoding benchmark.

usage: make_texts.py KIND PATH MiB
  latin   French and English words, one MiB repeated: about 7% of the characters accented,
          curly punctuation and dashes, LF line ends (harder than a real novel, which has fewer)
  ascii   the same text with its accents taken off
  cjk     lines of 40 Han characters and CJK punctuation
  turning the latin text, then one windows-1252 byte at the end (the file is read twice)
"""
import random
import sys

kind, path, mib = sys.argv[1], sys.argv[2], int(sys.argv[3])
if kind not in ("latin", "ascii", "cjk", "turning"):
    sys.exit(__doc__)
random.seed(7)
words = ("le la les de des un une et est que qui dans pour pas sur avec il elle nous vous ils "
         "été très déjà après où là même père mère frère âme hôtel forêt château garçon français "
         "leçon naïve noël cœur œuvre à ça fenêtre première tête fête rêve sœur "
         "the and of to in was he she it that his her with for had as on at by you not but "
         "said little old house night door time hand eyes voice long room light").split()
if kind == "cjk":
    chars = [chr(c) for c in range(0x4E00, 0x4E00 + 3000)] + list("，。、「」？！")
    text = []
    for line in range(20000):
        text.append("".join(random.choice(chars) for _ in range(40)) + "\n")
    block = "".join(text).encode()
else:
    lines = []
    size = 0
    while size < (1 << 20):
        n = random.randint(8, 18)
        line = " ".join(random.choice(words) for _ in range(n))
        line = line[0].upper() + line[1:] + random.choice([".", ",", ";", " — dit-il.", "?", "!"]) + "\n"
        lines.append(line)
        size += len(line.encode())
    text = "".join(lines)
    if kind == "ascii":
        import unicodedata
        text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    block = text.encode()
with open(path, "wb") as f:
    total = 0
    while total < mib << 20:
        f.write(block)
        total += len(block)
    if kind == "turning":
        f.write(b"caf\xe9\n")
