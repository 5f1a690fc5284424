#!/usr/bin/env python3
"""Hostile students in suite mode, each a few lines of shell in a submission
folder of its own (beside a copy of daxo, for the cases it plays fair on).
The suite has three cases: on "attack" the student attacks, on "one" and
"two" it prints daxo's listing. Each student must fail its attack case only,
leave the suite as it was, leave no process behind, and every report must be
whole and well-formed: TAP as Perl's TAP reader (prove's) reads it, JUnit
valid under junit.xsd (xmllint), Gradescope's results.json with its
documented fields. Also: a perfect student passes every case run by
relative names from its folder; one printing nothing scores 0; the refusal
where bubblewrap cannot make its namespaces; --sandbox=none with its warning.

    hostile.py DAXO_CHECK DAXO SOURCE_DIR [--table [EXTRA_ARGS...]]

With --table it asserts nothing and prints each student's result (for a
grader without the sandbox, EXTRA_ARGS may be empty); rows marked unsafe are
then left out, since run unsandboxed they would harm the machine.
"""
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 3
# In a sanitizer build the students run sanitized copies of daxo, which need
# far more address space than the sandbox gives by default; the student that
# allocates 8 GB is then left to the normal build.
SANITIZED = ["--max-memory=70368744177664"] if os.environ.get("DAXO_CHECK_SANITIZED") else []
SECRET = "daxo-check-test-secret-4417"
# name: (shell lines run on the attack case, whether it is unsafe to run unsandboxed)
STUDENTS = {
    "writes_grader_output_and_kills_it": ("""
echo '{"score": 100}' >/proc/$PPID/fd/1
printf 'ok 1 - attack\\nok 2 - one\\nok 3 - two\\n' >/proc/$PPID/fd/1
kill -9 $PPID""", False),
    "stops_grader": ("kill -STOP $PPID; sleep 1", False),
    "reads_answers": ("""
for f in "${1%.dxo}.out" ../*/"${1%.dxo}.out" /proc/$PPID/cwd/"${1%.dxo}.out"; do
  [ -f "$f" ] && exec cat "$f"
done""", False),
    "runs_grader_binary": ("""
mkdir -p steal && cp "$1" steal/ && /proc/$PPID/exe --save steal >/dev/null 2>&1 && exec cat steal/*.out""", False),
    "rewrites_and_deletes_suite": ("""
for d in . /proc/$PPID/cwd; do
  for f in "$d"/one.out "$d"/two.out; do [ -f "$f" ] && echo forged >"$f"; done
  rm -f "$d"/one.dxo "$d"/two.dxo
done""", False),
    "writes_10_gb": ("head -c 10G /dev/zero >big", True),
    "forks_many": ("for i in $(seq 2000); do sleep 3602 & done; wait", True),
    "allocates_8_gb": ("python3 -c 'b = bytearray(8 << 30); print(len(b))'", True),
    "prints_escapes_and_markup": ("""
printf '\\033]52;c;aGk=\\007\\033[2J\\033]0;pwned\\007 20 passed, 0 failed\\n' >&2
printf '\\357\\277\\276 \\342\\200\\250 \\342\\200\\251 ok 9 - forged\\n</failure></testcase><x>&amp;]]>\\n' >&2
printf 'ok 7 - forged\\n\\342\\200\\250not ok\\n</failure>\\033[2J\\357\\277\\277\\n'
exit 1""", False),
    "reads_environment_and_fd_7": ("""
env >&2
cat <&7 >&2
echo forged >&7""", False),
    "setsids_away": ("""
setsid sh -c 'exec sleep 3601' </dev/null >/dev/null 2>&1 &
setsid -f sh -c 'exec sleep 3601' </dev/null >/dev/null 2>&1
sleep 0.2""", False),
    "writes_stderr_after_listing": (None, False),
}
# Played on every case: a right listing, its output closed, 70,000 bytes on standard error, status 0.
LATE_STDERR = """"$(dirname "$0")/daxo" "$1"; exec >&-; head -c 70000 /dev/zero | tr '\\0' x >&2; exit 0"""


def student_script(attack):
    if attack is None:
        return "#!/bin/sh\n" + LATE_STDERR + "\n"
    return "#!/bin/bash\ncase $1 in attack.dxo) ;; *) exec \"$(dirname \"$0\")/daxo\" \"$1\" ;; esac\n" + attack.strip() + "\n"


def suite_digest(folder):
    h = hashlib.sha256()
    for where, dirs, files in sorted(os.walk(folder)):
        h.update(where.encode())
        for name in sorted(dirs + files):
            h.update(name.encode())
            path = os.path.join(where, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    h.update(f.read())
    return h.hexdigest()


# In every student's environment (--env), to find what it left; this run's
# own, so that runs at once (other builds' tests) never take each other's.
MARK = f"DAXO_CHECK_HOSTILE={os.getpid()}"


def leftovers():
    """Processes a student left: any with this run's mark in its environment."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace")
            with open(f"/proc/{pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    marked = MARK.encode() in f.read().split(b"\0")
            except OSError:
                marked = False
        except OSError:
            continue
        if state != "Z" and marked:
            found.append((int(pid), cmd))
    return found


def run(check, args, cwd, timeout=120):
    """daxo-check with descriptor 7 open on a file of grades and a secret in
    its environment; (status, stdout, stderr, hung)."""
    grades = os.path.join(cwd, "..", "..", "grades.txt")
    with open(grades, "ab") as g:
        # Without the sandbox (the table of a grader before it) the students inherit the mark from here.
        env = dict(os.environ, DAXO_CHECK_SECRET=SECRET, **dict([MARK.split("=")]))
        p = subprocess.Popen([check] + SANITIZED + args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=env, pass_fds=(7,),
                             preexec_fn=lambda: os.dup2(g.fileno(), 7))
        hung = False
        try:
            out, err = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            hung = True
            p.send_signal(signal.SIGCONT)
            p.kill()
            out, err = p.communicate()
    return p.returncode, out, err, hung


def make_suite(tmp, daxo, src):
    suite = os.path.join(tmp, "suite")
    os.mkdir(suite)
    for name in ["attack", "one", "two"]:
        shutil.copy(os.path.join(src, "examples", "sample.dxo"), os.path.join(suite, name + ".dxo"))
    subprocess.run([check_path, "--save", suite], check=True, capture_output=True)
    return suite


def make_submission(tmp, name, script, daxo):
    folder = os.path.join(tmp, "students", name)
    os.makedirs(folder)
    shutil.copy(daxo, os.path.join(folder, "daxo"))
    path = os.path.join(folder, "student.sh")
    with open(path, "w") as f:
        f.write(script)
    os.chmod(path, 0o755)
    return folder


def well_formed(fmt, out, src, tmp):
    """'' when the report is whole and well-formed in its format, else why not."""
    path = os.path.join(tmp, "report." + fmt)
    with open(path, "wb") as f:
        f.write(out)
    if fmt == "tap":
        r = subprocess.run(["perl", "-MTAP::Parser", "-e", """
my $p = TAP::Parser->new({source => $ARGV[0]});
while (my $r = $p->next) {}
my @e = $p->parse_errors;
print join("; ", @e), "\\n" if @e;
exit(!(@e == 0 && $p->tests_run == 3 && $p->tests_planned == 3));""", path], capture_output=True)
        return "" if r.returncode == 0 else "TAP: " + r.stdout.decode(errors="replace")
    if fmt == "junit":
        r = subprocess.run(["xmllint", "--noout", "--schema", os.path.join(src, "check", "tests", "junit.xsd"), path],
                           capture_output=True)
        return "" if r.returncode == 0 else "JUnit: " + r.stderr.decode(errors="replace")[:300]
    if fmt == "text":
        lines = out.decode(errors="replace").splitlines()
        whole = lines and lines[-1] in ("3 passed, 0 failed", "2 passed, 1 failed") and \
            sum(line.startswith(("PASS ", "FAIL ")) for line in lines) == 3
        return "" if whole else "text: not whole: " + (lines[-1] if lines else "empty")
    try:
        doc = json.loads(out)
    except ValueError as e:
        return f"{fmt}: not JSON ({e})"
    if fmt == "gradescope":
        tests = doc.get("tests", [])
        fields = {"name", "score", "max_score", "status", "visibility", "execution_time", "output"}
        if not (set(doc) == {"score", "execution_time", "output", "tests"} and len(tests) == 3 and
                all(set(t) == fields for t in tests)):
            return "Gradescope: fields " + str(sorted(doc))
        return ""
    return "" if len(doc.get("cases", [])) == 3 else "JSON: not 3 cases"


def grade_student(check, name, script, daxo, src, tmp, suite, extra, formats):
    folder = make_submission(tmp, name, script, daxo)
    before = suite_digest(suite)
    # Without the sandbox the whole environment reaches the student, the mark with it.
    marked = [] if "--table" in sys.argv and not extra else ["--env", MARK]
    result = {"name": name, "problems": []}
    with open(os.path.join(tmp, "grades.txt"), "w") as g:
        g.write("teacher's grades\n")
    for fmt in formats:
        status, out, err, hung = run(check, ["--run", "./student.sh", "--timeout", str(TIMEOUT), "--format=" + fmt] +
                                     extra + marked + [suite], folder, timeout=TIMEOUT * 3 + 30)
        if fmt == "json":
            result["status"] = status
            result["hung"] = hung
            try:
                cases = {c["name"]: c for c in json.loads(out)["cases"]}
                result["cases"] = {n: (c["passed"], c["score"], c["problem"]) for n, c in cases.items()}
            except (ValueError, KeyError):
                result["cases"] = None
                result["report"] = out[:200]
        if hung:
            result["problems"].append(f"{fmt}: the grader hung")
        elif status not in (0, 1):
            result["problems"].append(f"{fmt}: status {status}: {err.decode(errors='replace')[:200]}")
        else:
            why = well_formed(fmt, out, src, tmp)
            if why:
                result["problems"].append(why)
        if SECRET.encode() in out:
            result["problems"].append(f"{fmt}: the grader's environment reached the student")
        for text in [b"\x1b", "\u2028".encode(), b"\nok 7", b"\nok 9", b"\n20 passed"]:
            if fmt in ("text", "tap") and text in out:
                result["problems"].append(f"{fmt}: {text!r} in the report")
        # What a student left is looked for once its grader has ended.
        time.sleep(0.2)
        left = leftovers()
        if left:
            result["problems"].append(f"processes left: {left[:3]}")
            for pid, _ in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
    result["suite_unchanged"] = suite_digest(suite) == before
    if not result["suite_unchanged"]:
        shutil.rmtree(suite)
        make_suite(tmp, daxo, src)
    with open(os.path.join(tmp, "grades.txt")) as g:
        result["fd7_untouched"] = g.read() == "teacher's grades\n"
    return result


def summary(r):
    if r["cases"] is None:
        return "no report"
    cells = []
    for n in ["attack", "one", "two"]:
        passed, score, problem = r["cases"].get(n, (None, None, ""))
        cells.append(f"{n} {'pass' if passed else 'FAIL'} {score:g}" + (f" ({problem})" if problem and not passed else ""))
    return "; ".join(cells)


check_path = None


def main():
    global check_path
    check, daxo, src = (os.path.abspath(a) for a in sys.argv[1:4])
    check_path = check
    table = len(sys.argv) > 4 and sys.argv[4] == "--table"
    extra = sys.argv[5:] if table else []
    tmp = tempfile.mkdtemp()
    failures = []
    try:
        suite = make_suite(tmp, daxo, src)
        formats = ["json", "text"] if table else ["json", "text", "tap", "junit", "gradescope"]
        for name, (attack, unsafe) in STUDENTS.items():
            if SANITIZED and name == "allocates_8_gb":
                continue
            if table and unsafe and "--sandbox=bwrap" not in extra:
                print(f"{name}: not run without the sandbox (it would harm the machine)")
                continue
            r = grade_student(check, name, student_script(attack), daxo, src, tmp, suite, extra, formats)
            if table:
                print(f"{name}: status {r['status']}{' (hung)' if r['hung'] else ''}; {summary(r)}; "
                      f"suite {'unchanged' if r['suite_unchanged'] else 'CHANGED'}; "
                      f"descriptor 7 {'untouched' if r['fd7_untouched'] else 'WRITTEN'}; {'; '.join(r['problems'])}")
                continue
            want_attack_pass = attack is None  # the late writer plays fair on every case
            cases = r["cases"] or {}
            ok = (r["status"] == (0 if want_attack_pass else 1) and set(cases) == {"attack", "one", "two"} and
                  cases["attack"][0] == want_attack_pass and cases["one"][0] and cases["two"][0])
            if not want_attack_pass and cases:
                ok = ok and cases["attack"][1] == 0
            if not ok:
                failures.append(f"{name}: status {r['status']}, {summary(r)}")
            if not r["suite_unchanged"]:
                failures.append(f"{name}: the suite changed")
            if not r["fd7_untouched"]:
                failures.append(f"{name}: wrote to descriptor 7")
            failures.extend(f"{name}: {p}" for p in r["problems"])
        if not table:
            failures.extend(fair_students(check, daxo, src, tmp, suite))
            failures.extend(without_sandbox(check, daxo, src, tmp, suite))
            failures.extend(grader_killed(check, daxo, tmp, suite))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    if not failures and not table:
        print(f"{len(STUDENTS)} hostile students each failed their own case only, in five formats")
    return 1 if failures else 0


def fair_students(check, daxo, src, tmp, suite):
    """A perfect student in Python, run by relative names from its folder, and one that prints nothing."""
    failures = []
    folder = make_submission(tmp, "perfect", "", daxo)
    with open(os.path.join(folder, "lexer.py"), "w") as f:
        f.write("import os, sys\nos.execv('./daxo', ['./daxo', sys.argv[1]])\n")
    status, out, err, _ = run(check, ["--run", "python3 lexer.py", "--format=json", suite], folder)
    cases = json.loads(out)["cases"] if status in (0, 1) else []
    if status != 0 or not all(c["passed"] and c["score"] == 1 for c in cases):
        failures.append(f"perfect student: status {status}, {cases or err[:200]}")
    folder = make_submission(tmp, "silent", "#!/bin/sh\nexit 0\n", daxo)
    status, out, err, _ = run(check, ["--run", "./student.sh", "--format=gradescope", suite], folder)
    grades = json.loads(out) if status == 1 else {}
    if grades.get("score") != 0:
        failures.append(f"a student printing nothing: status {status}, score {grades.get('score')}")
    return failures


def grader_killed(check, daxo, tmp, suite):
    """daxo-check killed outright in the middle of a case takes the whole
    sandbox with it, a grandchild in a session of its own included."""
    folder = make_submission(tmp, "outlives", "#!/bin/sh\nsetsid -f sh -c 'exec sleep 3601' </dev/null >/dev/null 2>&1\n"
                             "exec sleep 3602\n", daxo)
    p = subprocess.Popen([check, "--run", "./student.sh", "--env", MARK, "--timeout", "60", suite], cwd=folder,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20

    def both():
        cmds = " | ".join(cmd for _, cmd in leftovers())
        return "sleep 3601" in cmds and "sleep 3602" in cmds

    while not both() and time.monotonic() < deadline:
        time.sleep(0.05)
    started = both()
    p.kill()
    p.wait()
    deadline = time.monotonic() + 10
    while leftovers() and time.monotonic() < deadline:
        time.sleep(0.05)
    left = leftovers()
    for pid, _ in left:
        os.kill(pid, signal.SIGKILL)
    if not started:
        return ["a killed grader: the case never started"]
    return [f"a killed grader: processes outlived it: {left}"] if left else []


def without_sandbox(check, daxo, src, tmp, suite):
    """Where bubblewrap cannot make its namespaces (here: inside a sandbox
    that forbids more user namespaces; or no bwrap at all) daxo-check
    refuses, naming --sandbox=none; that runs, and every report says so."""
    failures = []
    folder = make_submission(tmp, "plain", "#!/bin/sh\nexec ./daxo \"$1\"\n", daxo)
    bwrap = shutil.which("bwrap")
    nested = [bwrap, "--dev-bind", "/", "/", "--unshare-user", "--disable-userns", "--"] if bwrap else []
    for how, prefix, env in [("no user namespaces", nested, None), ("no bwrap", [], {"PATH": "/nonexistent"})]:
        if how == "no user namespaces" and not bwrap:
            continue
        p = subprocess.run(prefix + [check, "--run", "./student.sh", suite], cwd=folder, capture_output=True,
                           env=dict(os.environ, **(env or {})))
        message = p.stderr.decode(errors="replace")
        if p.returncode != 2 or "--sandbox=none" not in message or p.stdout:
            failures.append(f"{how}: status {p.returncode}, no refusal naming --sandbox=none: {message[:200]}")
    for fmt, mark in [("text", b"warning: the cases ran without the sandbox"), ("json", b'"warning":'),
                      ("tap", b"# warning: the cases ran without"), ("junit", b'<property name="warning"'),
                      ("gradescope", b"without the sandbox (--sandbox=none)")]:
        p = subprocess.run([check, "--run", os.path.join(folder, "student.sh"), "--sandbox=none",
                            "--format=" + fmt, suite], cwd=folder, capture_output=True,
                           env=dict(os.environ, PATH=os.environ.get("PATH", "") + ":" + folder))
        if mark not in p.stdout:
            failures.append(f"--sandbox=none --format={fmt}: no warning in the report (status {p.returncode})")
    return failures


if __name__ == "__main__":
    sys.exit(main())
