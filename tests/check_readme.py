#!/usr/bin/env python3
"""Runs the examples and the commands of the README, the other guides and
the manual pages.

    check_readme.py BUILD_DIR SOURCE_DIR FILE...

FILE is a Markdown file or a manual page (NAME.1), named from SOURCE_DIR.
In Markdown, HTML comments mark what to run, each followed by fenced blocks:

  <!-- check: NAME -->     a DAXO source, then lines that must appear, in a
                           row, in its listing (run as NAME.dxo)
  <!-- check: NAME valid -->  a source only, which must list without error
  <!-- file: PATH -->      a block written to PATH in the scratch folder
                           (a ```json block must be valid JSON)
  <!-- run -->            a shell block run in the scratch folder, which
                           must end with status 0 (status=N: with N)
  <!-- run: exact -->     ... followed by its whole standard output
  <!-- run: excerpt -->   ... followed by lines that must appear in a row
  <!-- not run: REASON --> a shell block left alone, and why

Every ```sh block must carry a run or not-run mark, so that no command
shown goes untried. Each file has a scratch folder of its own, holding a
copy of examples/, editors/ and the playground's grammar, and `build` (the build folder); the shell
blocks run there in turn with build/, build/dump and build/check first on
the PATH and HOME in the scratch folder.

In a manual page, a roff comment before an example block (.EX to .EE) of
its EXAMPLE or EXAMPLES section marks it, and every such block must be
marked:

  .\" run                each line is a command that must end with status 0
  .\" file: PATH         the block is written to PATH
  .\" output of: COMMAND the block is COMMAND's whole standard output

There the scratch folder also holds what the examples name: prog.dxo (the
sample), student.out (daxo's listing of it), a suite tests/ of one case,
lexer.py, a stand-in for a student's lexer that prints daxo's listing kept
beside it, and student-lexer on the PATH, another that runs daxo.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
files = sys.argv[3:]
daxo = os.path.join(build, "daxo")
fence = re.compile(r"```([^\n]*)\n(.*?)```\n", re.S)
mark = re.compile(r"<!-- (check|file|run|not run)(?::? ([^>]*?))? -->\n")
timeout = 120


def blocks_after(text, pos, count):
    """The next COUNT fenced blocks from POS: (info, body) pairs."""
    found = []
    for m in fence.finditer(text, pos):
        found.append((m.group(1), m.group(2)))
        if len(found) == count:
            break
    return found


def check_source(tmp, name, valid, found):
    with open(os.path.join(tmp, name + ".dxo"), "w", encoding="utf-8") as f:
        f.write(found[0][1])
    run = subprocess.run([daxo, name + ".dxo"], cwd=tmp, capture_output=True, timeout=timeout)
    listing = run.stdout.decode("utf-8", "replace")
    problems = []
    if run.returncode != 0 or run.stderr:
        problems.append("status %d, stderr %r" % (run.returncode, run.stderr[:200]))
    if valid:
        if ">>>" in listing or "ERROR " in listing or "Syntax tree:" not in listing:
            problems.append("the listing reports errors")
    elif found[1][1] not in listing:
        problems.append("these lines are not in the listing:\n" + found[1][1])
    return problems, listing


def missing_tool(script):
    """Why SCRIPT cannot run with this build (a tool it names was not built), or None."""
    for tool, path in (("daxo-dump", os.path.join(build, "dump", "daxo-dump")),
                       ("daxo-check", os.path.join(build, "check", "daxo-check"))):
        if tool in script and not os.path.exists(path):
            return "%s was not built" % tool
    if "daxo-check" in script and "--run" in script:
        probe = subprocess.run(["bash", os.path.join(source, "check", "tests", "need_sandbox.sh"), "true"],
                               capture_output=True, text=True)
        if probe.returncode == 77:
            return probe.stdout.strip().removeprefix("skipped: ")
    if "--tree=svg" in script:
        probe = subprocess.run([os.path.join(build, "dump", "daxo-dump"), "--tree=svg", "-"], input=b"write 1\n",
                               capture_output=True)
        if probe.returncode == 2 and b"libgraphviz" in probe.stderr:
            return "daxo-dump was built without Graphviz"
    return None


def run_shell(work, args, found):
    why = missing_tool(found[0][1])
    if why is not None:
        print("skipped (%s): %s" % (why, found[0][1].strip().split("\n")[0]))
        return [], ""
    words = (args or "").split()
    kind = next((w for w in words if w in ("exact", "excerpt")), None)
    status = 0
    for w in words:
        if w.startswith("status="):
            status = int(w[len("status="):])
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([build, os.path.join(build, "dump"), os.path.join(build, "check"),
                                   os.path.join(work, "bin"), env["PATH"]])
    env["HOME"] = work
    run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", found[0][1]], cwd=work, env=env,
                         capture_output=True, timeout=timeout)
    out = run.stdout.decode("utf-8", "replace")
    problems = []
    if run.returncode != status:
        problems.append("status %d, expected %d; stderr %r" % (run.returncode, status, run.stderr[-400:]))
    if kind == "exact" and out != found[1][1]:
        problems.append("the output is not the one shown:\n" + found[1][1])
    if kind == "excerpt" and found[1][1] not in out:
        problems.append("these lines are not in the output:\n" + found[1][1])
    return problems, out


def reported(label, problems, output):
    """Prints the problems of one example, if any; true when there were some."""
    if problems:
        print("FAIL %s: %s" % (label, "; ".join(problems)))
        print(output[:3000])
    return bool(problems)


def fresh_work(tmp):
    """An empty scratch folder for one file's examples, with `build` in it."""
    work = os.path.join(tmp, "work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.symlink(build, os.path.join(work, "build"))
    return work


def check_file(name, tmp):
    text = open(os.path.join(source, name), encoding="utf-8").read()
    work = fresh_work(tmp)
    for part in ("examples", "editors"):
        shutil.copytree(os.path.join(source, part), os.path.join(work, part))
    # The playground's grammar, which editors/check_keywords.py reads too.
    os.makedirs(os.path.join(work, "web", "src"))
    shutil.copy(os.path.join(source, "web", "src", "daxo-language.js"), os.path.join(work, "web", "src"))
    marked = set()
    passed = failed = 0
    for m in mark.finditer(text):
        what, args = m.group(1), m.group(2)
        label = "%s:%d: %s %s" % (name, text.count("\n", 0, m.start()) + 1, what, args or "")
        kinds = (args or "").split()
        wanted = 2 if (what == "check" and "valid" not in kinds) or \
            (what == "run" and ("exact" in kinds or "excerpt" in kinds)) else 1
        found = blocks_after(text, m.end(), wanted)
        if len(found) < wanted:
            print("FAIL %s: not followed by %d fenced blocks" % (label, wanted))
            failed += 1
            continue
        first = fence.search(text, m.end())
        marked.add(first.start())
        problems, output = [], ""
        if what == "check":
            problems, output = check_source(tmp, kinds[0], "valid" in kinds, found)
        elif what == "file":
            path = os.path.join(work, args)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(found[0][1])
            if found[0][0].strip() == "json":
                try:
                    json.loads(found[0][1])
                except ValueError as e:
                    problems = ["not valid JSON: %s" % e]
        elif what == "run":
            problems, output = run_shell(work, args, found)
        elif not args:
            problems = ["no reason given"]
        if reported(label, problems, output):
            failed += 1
        else:
            passed += 1
    for m in fence.finditer(text):
        if m.group(1).strip() == "sh" and m.start() not in marked:
            failed += 1
            print("FAIL %s:%d: a shell block with no run or not-run mark" % (name, text.count("\n", 0, m.start()) + 1))
    return passed, failed


def unroff(line):
    """An example line of a manual page as it shows."""
    for roff, shown in (("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\&", ""), ("\\e", "\\")):
        line = line.replace(roff, shown)
    return line


def man_fixtures(work):
    shutil.copy(os.path.join(source, "examples", "sample.dxo"), os.path.join(work, "prog.dxo"))
    with open(os.path.join(work, "student.out"), "wb") as f:
        f.write(subprocess.run([daxo, "prog.dxo"], cwd=work, capture_output=True, check=True).stdout)
    os.makedirs(os.path.join(work, "tests"))
    shutil.copy(os.path.join(source, "examples", "sample.dxo"), os.path.join(work, "tests", "sample.dxo"))
    # The student's lexer runs in daxo-check's sandbox, from a copy of the
    # folder it is in: a stand-in that prints daxo's listing of the case,
    # made beforehand and kept beside it.
    listing = subprocess.run([daxo, "sample.dxo"], cwd=os.path.join(work, "tests"), capture_output=True, check=True)
    with open(os.path.join(work, "sample.listing"), "wb") as f:
        f.write(listing.stdout)
    with open(os.path.join(work, "lexer.py"), "w") as f:
        f.write("import sys\nsys.stdout.write(open(sys.argv[1][:-len('.dxo')] + '.listing').read())\n")
    os.makedirs(os.path.join(work, "bin"))
    lexer = os.path.join(work, "bin", "student-lexer")
    with open(lexer, "w") as f:
        f.write('#!/bin/sh\nexec daxo "$@"\n')
    os.chmod(lexer, 0o755)


def check_man(name, tmp):
    lines = open(os.path.join(source, name), encoding="utf-8").read().split("\n")
    work = fresh_work(tmp)
    man_fixtures(work)
    passed = failed = 0
    section, mark, block, start = "", None, None, 0
    for number, line in enumerate(lines, 1):
        if line.startswith(".SH "):
            section = line[4:].strip('"')
        elif line.startswith('.\\" ') and section in ("EXAMPLE", "EXAMPLES"):
            mark = line[4:].strip()
        elif line == ".EX" and section in ("EXAMPLE", "EXAMPLES"):
            block, start = [], number
        elif line == ".EE" and block is not None:
            text = "".join(unroff(b) + "\n" for b in block)
            label = "%s:%d" % (name, start)
            problems, output = [], ""
            if mark is None:
                problems = ["an example with no run, file or output mark"]
            elif mark == "run":
                problems, output = run_shell(work, "", [("sh", text)])
            elif mark.startswith("file: "):
                with open(os.path.join(work, mark[len("file: "):]), "w", encoding="utf-8") as f:
                    f.write(text)
            elif mark.startswith("output of: "):
                problems, output = run_shell(work, "exact", [("sh", mark[len("output of: "):] + "\n"), ("", text)])
            else:
                problems = ["unknown mark %r" % mark]
            if reported(label, problems, output):
                failed += 1
            else:
                passed += 1
            mark, block = None, None
        elif block is not None:
            block.append(line)
    return passed, failed


passed = failed = 0
with tempfile.TemporaryDirectory() as tmp:
    for name in files:
        p, f = (check_man if name.endswith(".1") else check_file)(name, tmp)
        passed, failed = passed + p, failed + f
print("%d passed, %d failed" % (passed, failed))
if passed == 0:
    print("no examples found")
    sys.exit(1)
sys.exit(1 if failed else 0)
