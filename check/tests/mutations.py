#!/usr/bin/env python3
"""Every golden listing, edited once in each way a student's listing goes
wrong, through daxo-check: the line, column and section it reports are the
place of the edit, and the unedited listing is reported the same.

    mutations.py DAXO_CHECK LISTINGS_DIR

The edits, on every line of every listing: drop it, duplicate it, swap it
with the next, truncate the listing after it, LF to CRLF, a blank for its
tab; and insert, delete or change one byte at a column chosen by a seeded
random generator (and change the newline); compare_test.cpp makes the byte
edits at every byte, with the compare in process. The place of an edit is the first
byte where the two listings differ, worked out here from the bytes alone, and
its section comes from the listing's layout: the banner's two lines; source
lines as "%4d: "; trace lines after a tab; the empty line and ">>>" line of a
report and the line after a report that starts with its six blanks; the tree
from "Syntax tree:" (and the empty line before it) to the end.
"""
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys

ECHO = re.compile(rb" *[0-9]+:")


def lines_of(data):
    """The lines, each without its newline."""
    parts = data.split(b"\n")
    if parts and parts[-1] == b"":
        parts.pop()
    return parts


def sections(data):
    lines = lines_of(data)
    tree_at = next((i for i, l in enumerate(lines) if l == b"Syntax tree:"), len(lines))
    out = []
    for i, l in enumerate(lines):
        if i < 2:
            s = "banner"
        elif i >= tree_at or (i == tree_at - 1 and l == b""):
            s = "tree"
        elif l.startswith(b"\t"):
            s = "trace"
        elif i > 0 and lines[i - 1].startswith(b">>>") and l.startswith(b"      "):
            s = "error"
        elif ECHO.match(l):
            s = "echo"
        else:
            s = "error"
        out.append(s)
    return out


def first_difference(a, b):
    """(line, column) of the first byte where b departs from a; None when equal."""
    if a == b:
        return None
    n = min(len(a), len(b))
    i = next((k for k in range(n) if a[k] != b[k]), n)
    line = a.count(b"\n", 0, i) + 1
    column = i - (a.rfind(b"\n", 0, i) + 1) + 1
    return line, column


def mutations(data, rng):
    """(label, mutated bytes, expected kind or None) for every edit."""
    lines = data.split(b"\n")
    ends = data.endswith(b"\n")
    body = lines[:-1] if ends else lines
    join = lambda ls: b"\n".join(ls) + (b"\n" if ends else b"")
    for i, line in enumerate(body):
        last = i == len(body) - 1
        yield f"drop {i + 1}", join(body[:i] + body[i + 1:]), "missing lines" if last else None
        yield f"duplicate {i + 1}", join(body[: i + 1] + [line] + body[i + 1:]), "extra lines" if last else None
        if not last:
            yield f"swap {i + 1}", join(body[:i] + [body[i + 1], line] + body[i + 2:]), None
            yield f"truncate after {i + 1}", b"\n".join(body[: i + 1]) + b"\n", "missing lines"
        if not last or ends:
            yield f"crlf {i + 1}", join(body[:i] + [line + b"\r"] + body[i + 1:]), "line ending"
        if b"\t" in line:
            t = line.index(b"\t")
            yield f"blank for tab {i + 1}", join(body[:i] + [line[:t] + b" " + line[t + 1:]] + body[i + 1:]), \
                "whitespace only"
        start = sum(len(l) + 1 for l in body[:i])
        col = rng.randrange(len(line) + 1)
        p = start + col
        yield f"insert at {i + 1}:{col + 1}", data[:p] + b"x" + data[p:], None
        if col < len(line) or not last or ends:
            yield f"delete at {i + 1}:{col + 1}", data[:p] + data[p + 1:], None
            old = data[p]
            new = b"#" if old != ord("#") else b"%"
            yield f"change at {i + 1}:{col + 1}", data[:p] + new + data[p + 1:], None


def run(check, folder, source, mutated):
    r = subprocess.run([check, "--format=json", source, "-"], input=mutated, cwd=folder,
                       capture_output=True, timeout=60)
    return r.returncode, r.stdout, r.stderr


def main():
    check, folder = sys.argv[1], sys.argv[2]
    rng = random.Random(21)
    jobs = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".out"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        banner = lines_of(data)[1]
        source = banner[len(b"DAXO COMPILATION: "):].decode()
        jobs.append((name, "unedited", source, data, data, None))
        for label, mutated, kind in mutations(data, rng):
            jobs.append((name, label, source, data, mutated, kind))
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = pool.map(lambda j: run(check, folder, j[2], j[4]), jobs)
        for (name, label, source, data, mutated, kind), (status, out, err) in zip(jobs, results):
            where = f"{name}, {label}"
            try:
                report = json.loads(out)
            except ValueError:
                failures.append(f"{where}: status {status}, no JSON: {err.decode(errors='replace')}")
                continue
            place = first_difference(data, mutated)
            if place is None:
                if status != 0 or not report["same"]:
                    failures.append(f"{where}: an equal listing reported different (status {status})")
                continue
            first = report["first"]
            if status != 1 or report["same"] or first is None:
                failures.append(f"{where}: not reported different (status {status})")
                continue
            line, column = place
            exp_sections = sections(data)
            if line <= len(exp_sections):
                section = exp_sections[line - 1]
            else:
                section = sections(mutated)[line - 1]
            got = (first["line"], first["column"], first["section"])
            if got != (line, column, section):
                failures.append(f"{where}: reported {got}, the edit is at {(line, column, section)}")
            if kind is not None and first["kind"] != kind:
                failures.append(f"{where}: kind {first['kind']!r}, expected {kind!r}")
    for f in failures[:40]:
        print(f)
    if failures:
        print(f"{len(failures)} of {len(jobs)} edits reported wrongly")
        return 1
    print(f"{len(jobs)} edited and unedited listings reported at the place of the edit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
