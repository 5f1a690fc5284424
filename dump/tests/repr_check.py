#!/usr/bin/env python3
"""repr_check.py DAXO_DUMP UNICODE_TABLE: the texts of --tokens=text are Python's repr of
them. Writes a string literal holding one code point for every 61st code
point and for the control, format, bidirectional, separator, private-use and
unassigned ones of a table, runs daxo-dump --tokens=text on it, and compares
each STRLIT's text with repr() of the literal. (A byte that is not UTF-8 is
\\xNN in daxo-dump, which Python's str has no counterpart for; it is left out.)
Exits 77 (skipped) when this Python's Unicode version is not the table's."""
import os
import subprocess
import sys
import tempfile
import unicodedata

CHOSEN = [0x01, 0x09, 0x1B, 0x7F, 0x85, 0x9B, 0xA0, 0xAD, 0x300, 0x378, 0x61C, 0x200B, 0x200E, 0x2028, 0x2029,
          0x202A, 0x202E, 0x2066, 0x2069, 0x3000, 0x4E2D, 0xE000, 0xFEFF, 0xFFFD, 0xFFFF, 0x1F600, 0xE0001,
          0xF0000, 0x10FFFF]


def main():
    dump, table = sys.argv[1:3]
    with open(table, encoding="utf-8") as f:
        if ("Unicode %s." % unicodedata.unidata_version) not in f.read():
            print("the table is for another Unicode version than this Python's %s" % unicodedata.unidata_version)
            return 77
    points = sorted(set(CHOSEN) | set(range(0x20, 0x110000, 61)))
    # No surrogates (not in UTF-8), and none of the characters that end a
    # string or a line early: the quote, the newline and the carriage return.
    points = [p for p in points if not 0xD800 <= p <= 0xDFFF and p not in (0x0A, 0x0D, 0x27)]
    literals = ["'%s'" % chr(p) for p in points]
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "points.dxo")
        with open(src, "w", encoding="utf-8", newline="") as f:
            f.write(";\n".join("write %s" % lit for lit in literals) + "\n")
        out = subprocess.run([dump, "--tokens=text", src], capture_output=True, check=False)
    texts = []
    for line in out.stdout.decode("utf-8").splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[1] == "STRLIT":
            texts.append(fields[2])
    if out.returncode != 0 or len(texts) != len(literals):
        print("daxo-dump: status %d, %d strings of %d" % (out.returncode, len(texts), len(literals)))
        return 1
    wrong = [(lit, got) for lit, got in zip(literals, texts) if got != repr(lit)]
    for lit, got in wrong[:10]:
        print("U+%04X: daxo-dump shows %s, Python's repr %s" % (ord(lit[1]), got, repr(lit)))
    if wrong:
        return 1
    print("%d texts shown as Python's repr shows them" % len(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
