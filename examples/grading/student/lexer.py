"""A sample student's front end in its first week: the banner and the echo
of the source lines, no tokens and no tree yet. Graded with
--sections banner,echo it passes; on every section it scores a part."""
import sys

name = sys.argv[1]
print()
print("DAXO COMPILATION:", name)
with open(name, encoding="latin-1") as source:
    for number, line in enumerate(source, 1):
        print(f"{number:4d}: {line.rstrip(chr(10))}")
