#!/usr/bin/env python3
"""Suite mode against a table of fake students (student.sh), in every report
format: each case reported as what it is, within the time-out and in bounded
memory; JUnit XML well-formed with one testcase per case; results.json valid
under its schema; --hide-expected leaking no expected text; --sections and
--save; a fixed NAME.out taking the place of daxo's listing. Without the
sandbox (--sandbox=none), whose own tests are hostile.py's: these students
name daxo through the environment and note their pids in the suite.

    suite.py DAXO_CHECK DAXO VALIDATE SOURCE_DIR [--write-tap FILE]

VALIDATE is dump_validate (SCHEMA FILE), or "" to skip the schema check.
"""
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

# Seconds for each case. The gigabyte case must reach the output limit within
# it while the other tests load the machine: on two cores with eight tests at
# once, a sanitized daxo-check needed more than two.
TIMEOUT = 8 if os.environ.get("DAXO_CHECK_SANITIZED") else 5
MAX_OUTPUT = 50_000_000
MAX_RSS_KIB = 40_000  # well below the 50 MB the gigabyte case gets through

# case: (passes, what the report says about the run, the kind of difference or None)
CASES = {
    "exact": (True, "", None),
    "lost_blank": (False, "", "whitespace only"),
    "missing_line": (False, "", "text"),
    "crash": (False, "crashed: signal 11 (SIGSEGV)", None),
    "endless": (False, "timed out", None),
    "gigabyte": (False, "output past the limit", None),
    "exit3": (False, "exited with status 3", None),
    "stdin": (True, "", None),
}

failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def run_check(check, args, env):
    """Runs daxo-check with a standard input that stays open, as a terminal
    would, so a case that read ours would hang; returns (status, stdout, seconds, max RSS KiB)."""
    start = time.monotonic()
    p = subprocess.Popen([check] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    try:
        out, err = p.communicate(timeout=TIMEOUT * len(CASES) + 60)
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
        failures.append(f"daxo-check {' '.join(args)}: hung")
    seconds = time.monotonic() - start
    # The peak of the largest child waited for so far: daxo-check (a student is far smaller).
    rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if err and p.returncode == 2:
        failures.append(f"daxo-check {' '.join(args)}: {err.decode(errors='replace')}")
    return p.returncode, out, seconds, rss


def main():
    check, daxo, validate, src = (os.path.abspath(a) if a else a for a in sys.argv[1:5])
    tap_file = sys.argv[6] if len(sys.argv) > 6 and sys.argv[5] == "--write-tap" else None
    tmp = tempfile.mkdtemp()
    try:
        return test(check, daxo, validate, src, tmp, tap_file)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def test(check, daxo, validate, src, tmp, tap_file):
    suite = os.path.join(tmp, "suite")
    os.mkdir(suite)
    for name in CASES:
        shutil.copy(os.path.join(src, "examples", "sample.dxo"), os.path.join(suite, name + ".dxo"))
    env = dict(os.environ, DAXO=os.path.abspath(daxo))
    student = "bash " + os.path.join(src, "check", "tests", "student.sh")
    common = ["--run", student, "--sandbox=none", "--timeout", str(TIMEOUT), "--max-output", str(MAX_OUTPUT)]

    status, out, seconds, rss = run_check(check, common + ["--format=json", suite], env)
    expect(status == 1, f"suite status {status}, expected 1")
    report = json.loads(out)
    if validate:
        suite_json = os.path.join(tmp, "suite.json")
        with open(suite_json, "wb") as f:
            f.write(out)
        for schema, doc in [("suite", suite_json)]:
            v = subprocess.run([validate, os.path.join(src, "check", "schema", schema + ".schema.json"), doc],
                               capture_output=True)
            expect(v.returncode == 0, f"{schema} JSON against its schema: " + v.stderr.decode(errors="replace"))
        for c in report["cases"]:
            if c["compare"] is None:
                continue
            one = os.path.join(tmp, "compare.json")
            with open(one, "w") as f:
                json.dump(c["compare"], f)
            v = subprocess.run([validate, os.path.join(src, "check", "schema", "compare.schema.json"), one],
                               capture_output=True)
            expect(v.returncode == 0, f"{c['name']}: comparison against its schema: " + v.stderr.decode(errors="replace"))
    by_name = {c["name"]: c for c in report["cases"]}
    expect(sorted(by_name) == sorted(CASES), f"cases {sorted(by_name)}")
    for name, (passes, problem, kind) in CASES.items():
        c = by_name.get(name)
        if c is None:
            continue
        expect(c["passed"] == passes, f"{name}: passed {c['passed']}")
        expect(problem in c["problem"] and (problem != "" or c["problem"] == ""),
               f"{name}: problem {c['problem']!r}, expected {problem!r}")
        expect(c["score"] == (1 if passes else c["score"]), f"{name}: score {c['score']}")
        if problem:
            expect(c["score"] == 0, f"{name}: a failed run scored {c['score']}")
        if kind is not None:
            expect(c["compare"]["first"]["kind"] == kind, f"{name}: kind {c['compare']['first']['kind']}")
    lost = by_name["lost_blank"]["compare"]["first"]
    expect((lost["line"], lost["column"], lost["section"], lost["sourceLine"]) == (6, 8, "trace", 2),
           f"lost_blank reported at {lost}")
    # Four sections hold lines (sample.dxo has no error): three of four the same.
    expect(by_name["lost_blank"]["score"] == 0.75, f"lost_blank score {by_name['lost_blank']['score']}")
    expect(seconds < TIMEOUT * 3 + 5, f"the suite took {seconds:.1f} s")
    expect(rss < MAX_RSS_KIB, f"daxo-check peaked at {rss} KiB")

    outputs = {}
    for fmt in ["text", "tap", "junit", "gradescope"]:
        status, out, _, _ = run_check(check, common + ["--format=" + fmt, suite], env)
        expect(status == 1, f"--format={fmt}: status {status}")
        outputs[fmt] = out
    text = outputs["text"].decode()
    expect(text.rstrip().splitlines()[-2] == "2 passed, 6 failed", "text summary: " + text.rstrip().splitlines()[-2])
    expect(text.rstrip().splitlines()[-1].startswith("warning: the cases ran without the sandbox"),
           "text: no warning that the cases ran unsandboxed")
    expect(re.search(r"FAIL crash .*\n +crashed: signal 11 \(SIGSEGV\)", text) is not None, "text: crash")

    root = ET.fromstring(outputs["junit"])
    cases = root.findall(".//testcase")
    expect(len(cases) == len(CASES), f"JUnit: {len(cases)} testcases")
    failed = [c.get("name") for c in cases if c.find("failure") is not None]
    errors = [c.get("name") for c in cases if c.find("error") is not None]
    expect(sorted(failed) == ["exit3", "lost_blank", "missing_line"], f"JUnit failures {failed}")
    expect(sorted(errors) == ["crash", "endless", "gigabyte"], f"JUnit errors {errors}")
    expect(all(float(c.get("time")) >= 0 for c in cases), "JUnit: a testcase without its time")
    if shutil.which("xmllint"):
        lint = subprocess.run(["xmllint", "--noout", "-"], input=outputs["junit"], capture_output=True)
        expect(lint.returncode == 0, "xmllint: " + lint.stderr.decode(errors="replace"))

    results = os.path.join(tmp, "results.json")
    with open(results, "wb") as f:
        f.write(outputs["gradescope"])
    grades = json.loads(outputs["gradescope"])
    expect(grades["score"] == 2 + 0.75 + 0.75, f"gradescope total {grades['score']}")
    if validate:
        schema = os.path.join(src, "check", "schema", "results.schema.json")
        v = subprocess.run([validate, schema, results], capture_output=True)
        expect(v.returncode == 0, "results.json against its schema: " + v.stderr.decode(errors="replace"))
    if tap_file:
        with open(tap_file, "wb") as f:
            f.write(outputs["tap"])

    hidden_leaks(check, common, suite, env, by_name)
    sections_and_save(check, daxo, student, suite, tmp, env)
    stopped_by_signals(check, student, suite, tmp, env)

    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"{len(CASES)} fake students reported as what they are, in five formats")
    return 0


def forms(t):
    """How a text can appear in a report: as is, JSON-escaped, with visible blanks and tabs, XML-escaped."""
    visible = t.replace(" ", "\u00b7").replace("\t", "\u2192")
    return {t, json.dumps(t)[1:-1], visible, t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")}


def hidden_leaks(check, common, suite, env, by_name):
    secrets = set()
    for c in by_name.values():
        first = (c["compare"] or {}).get("first")
        if not first or not first["expected"]:
            continue
        got = first["got"] or ""
        if first["expected"] not in got:
            secrets.add(first["expected"])
        if first["token"] and first["token"] not in got:
            secrets.add(first["token"])
    expect(secrets, "no expected text to look for")
    for fmt in ["text", "json", "tap", "junit", "gradescope"]:
        status, out, _, _ = run_check(check, common + ["--hide-expected", "--format=" + fmt, suite], env)
        text = out.decode(errors="replace")
        for s in secrets:
            for form in forms(s):
                expect(form not in text, f"--hide-expected --format={fmt} shows {form!r}")


def sections_and_save(check, daxo, student, suite, tmp, env):
    # A scanner assignment: only echo and trace graded, so a listing without its tree passes.
    one = os.path.join(tmp, "scanner")
    os.mkdir(one)
    shutil.copy(os.path.join(suite, "exact.dxo"), os.path.join(one, "no_tree.dxo"))
    status, out, _, _ = run_check(check, ["--run", student, "--sandbox=none", "--sections", "echo,trace", "--format=json", one], env)
    c = json.loads(out)["cases"][0]
    expect(status == 0 and c["passed"] and c["score"] == 1, f"--sections echo,trace: {status} {c}")
    status, out, _, _ = run_check(check, ["--run", student, "--sandbox=none", "--format=json", one], env)
    c = json.loads(out)["cases"][0]
    expect(status == 1 and not c["passed"] and c["score"] == 0.75, f"all sections, no tree: {status} {c['score']}")
    expect(c["compare"]["first"]["section"] == "tree", f"all sections, no tree: {c['compare']['first']}")

    # A program that leaves a process holding its output passes once it ends,
    # even one that has left the group (setsid); one that closes its output
    # and goes on, or moves itself to another group, is stopped at the
    # time-out. No process outlives the run.
    left = os.path.join(tmp, "left")
    os.mkdir(left)
    escaping = ["escapes", "escapes_holding_output"]
    timed_out = ["closes_output", "joins_our_group"]
    for name in ["leaves_child"] + timed_out + escaping:
        shutil.copy(os.path.join(suite, "exact.dxo"), os.path.join(left, name + ".dxo"))
    status, out, seconds, _ = run_check(check, ["--run", student, "--sandbox=none", "--timeout", str(TIMEOUT), "--format=json", left], env)
    cases = {c["name"]: c for c in json.loads(out)["cases"]}
    for name in ["leaves_child"] + escaping:
        expect(cases[name]["passed"], f"{name}: {cases[name]}")
    for name in timed_out:
        expect("timed out" in cases[name]["problem"], f"{name}: {cases[name]}")
    expect(seconds < len(timed_out) * TIMEOUT + 5, f"the leftovers took {seconds:.1f} s")
    for name in escaping:
        with open(os.path.join(left, name + ".pid")) as f:
            pid, sid = (int(w) for w in f.read().split())
        expect(pid == sid, f"{name}: the process did not leave the group (pid {pid}, session {sid})")
        try:
            os.kill(pid, 0)
            alive = True
        except ProcessLookupError:
            alive = False
        expect(not alive, f"{name}: the process that left the group outlived the run")
        if alive:
            os.kill(pid, 9)

    # --save writes daxo's listing; a fixed NAME.out is then the expectation.
    fixed = os.path.join(tmp, "fixed")
    os.mkdir(fixed)
    shutil.copy(os.path.join(suite, "exact.dxo"), os.path.join(fixed, "exact.dxo"))
    status, _, _, _ = run_check(check, ["--save", fixed], env)
    made = subprocess.run([daxo, "exact.dxo"], cwd=fixed, capture_output=True).stdout
    with open(os.path.join(fixed, "exact.out"), "rb") as f:
        expect(status == 0 and f.read() == made, "--save did not write daxo's listing")
    with open(os.path.join(fixed, "exact.out"), "ab") as f:
        f.write(b"a line the teacher added\n")
    status, out, _, _ = run_check(check, ["--run", student, "--sandbox=none", "--format=json", fixed], env)
    first = json.loads(out)["cases"][0]["compare"]["first"]
    expect(status == 1 and first["kind"] == "missing lines", f"fixed .out not used: {first}")


def gone(pid):
    """Whether the process has ended (a zombie not yet reaped by its new parent counts)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def stopped_by_signals(check, student, suite, tmp, env):
    # daxo-check stopped by a signal in the middle of a case ends as the
    # signal would, and takes the case's program with it.
    for sig in [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]:
        folder = os.path.join(tmp, "signal-" + sig.name)
        os.mkdir(folder)
        shutil.copy(os.path.join(suite, "exact.dxo"), os.path.join(folder, "notes_pid.dxo"))
        pid_file = os.path.join(folder, "notes_pid.pid")
        # A run started in the background or under nohup inherits SIGINT or
        # SIGHUP ignored, and daxo-check rightly keeps what it inherits.
        p = subprocess.Popen([check, "--run", student, "--sandbox=none", "--timeout", "30", folder], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, env=env,
                             preexec_fn=lambda: signal.signal(sig, signal.SIG_DFL))
        deadline = time.monotonic() + 20
        while not (os.path.exists(pid_file) and os.path.getsize(pid_file) > 0) and time.monotonic() < deadline:
            time.sleep(0.02)
        if not os.path.exists(pid_file):
            p.kill()
            p.wait()
            expect(False, f"{sig.name}: the case never started")
            continue
        with open(pid_file) as f:
            pid = int(f.read())
        p.send_signal(sig)
        try:
            status = p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            status = p.wait()
        expect(status == -sig, f"{sig.name}: daxo-check ended with {status}")
        deadline = time.monotonic() + 5
        while not gone(pid) and time.monotonic() < deadline:
            time.sleep(0.02)
        expect(gone(pid), f"{sig.name}: the case's program outlived daxo-check")
        if not gone(pid):
            os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    sys.exit(main())
