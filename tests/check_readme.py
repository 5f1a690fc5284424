#!/usr/bin/env python3
"""Runs the examples of the README through daxo.

Each example is marked by an HTML comment `<!-- check: NAME -->` followed by
two fenced blocks: the source (saved as NAME.dxo with a final newline) and
lines that must appear, in a row, in its listing. `<!-- check: NAME valid -->`
has the source only, which must list without any error.

    check_readme.py DAXO README
"""
import os
import re
import subprocess
import sys
import tempfile

daxo, readme = os.path.abspath(sys.argv[1]), sys.argv[2]
text = open(readme, encoding="utf-8").read()
marks = list(re.finditer(r"<!-- check: (\w+)( valid)? -->\n", text))
blocks = re.compile(r"```[^\n]*\n(.*?)```\n", re.S)
failed = 0
with tempfile.TemporaryDirectory() as tmp:
    for m in marks:
        name, valid = m.group(1), bool(m.group(2))
        found = blocks.findall(text, m.end())
        source = found[0]
        with open(os.path.join(tmp, name + ".dxo"), "w", encoding="utf-8") as f:
            f.write(source)
        run = subprocess.run([daxo, name + ".dxo"], cwd=tmp, capture_output=True)
        listing = run.stdout.decode("utf-8", "replace")
        problems = []
        if run.returncode != 0 or run.stderr:
            problems.append("status %d, stderr %r" % (run.returncode, run.stderr[:200]))
        if valid:
            if ">>>" in listing or "ERROR " in listing or "Syntax tree:" not in listing:
                problems.append("the listing reports errors")
        elif found[1] not in listing:
            problems.append("these lines are not in the listing:\n" + found[1])
        if problems:
            failed += 1
            print("FAIL %s: %s" % (name, "; ".join(problems)))
            print(listing[:3000])
    print("%d passed, %d failed" % (len(marks) - failed, failed))
    if not marks:
        print("no examples found")
        sys.exit(1)
sys.exit(1 if failed else 0)
