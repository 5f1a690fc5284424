#!/usr/bin/env python3
"""Runs a command with each of its allocations failed in turn, or under
address-space limits around the least it needs.

    alloc_sweep.py [OPTIONS] -- COMMAND [ARG...]
    alloc_sweep.py --address LO HI [OPTIONS] -- COMMAND [ARG...]

Through the LD_PRELOAD library SHIM (tests/fail_alloc.cpp), the command is
run once to count its allocations, then with the Nth failed alone and with
the Nth and every one after it failed, for each N. Every run must end as
the undisturbed one did (status WANT, the output in WANT_OUT, nothing on
standard error) or with one line "PREFIX..." on standard error and status 2;
never an abort, a crash, a hang or output lost. The first run that does
neither is printed and the status is 1; otherwise the number of runs is
printed and the status is 0.

With --address, the least limit (in KiB, within 64 of it) under which the
output is the undisturbed one is searched for between LO and HI, and then
every limit from 256 above it down to 2048 below it, in steps of --step
(default 64), must give a run accepted as above; a run the dynamic loader
itself could not start (status 127, its message) is passed over.

The runs are independent, so they go JOBS at a time; each is one process
started straight from here, its output compared in memory, which is what
the same loop in the shell spent most of its time on (a timeout, a cmp and
a grep per run).

Options:
  --shim SHIM          the LD_PRELOAD library
  --want N             the undisturbed status
  --want-out FILE      the undisturbed standard output
  --prefix TEXT        how a message of the tool starts ("daxo-dump: ")
  --what TEXT          what is swept, for the messages
  --own N --stride S   fail every one of the first N allocations and then
                       every Sth (a picture's Graphviz child makes thousands)
  --svg                a picture: Graphviz's child may say more on standard
                       error first
  --suite              a suite run: status 1 with a report that the
                       student's own run exited or crashed is also fine
  --strip REGEX        taken out of the output before it is compared (a
                       field that differs from run to run)
  --timeout SECONDS    per run (default 60)
  --jobs N             runs at a time (default: the processors, at most 4)
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

parser = argparse.ArgumentParser(usage=__doc__)
parser.add_argument("--shim", default="")
parser.add_argument("--want", type=int, required=True)
parser.add_argument("--want-out", required=True)
parser.add_argument("--prefix", required=True)
parser.add_argument("--what", default="")
parser.add_argument("--own", type=int, default=0)
parser.add_argument("--stride", type=int, default=1)
parser.add_argument("--svg", action="store_true")
parser.add_argument("--suite", action="store_true")
parser.add_argument("--strip")
parser.add_argument("--timeout", type=float, default=60)
parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
parser.add_argument("--address", type=int, nargs=2, metavar=("LO", "HI"))
parser.add_argument("--step", type=int, default=64)
parser.add_argument("command", nargs="+")
opts = parser.parse_args()
want_out = open(opts.want_out, "rb").read()
prefix = opts.prefix.encode()
student_failed = re.compile(rb'"problem":"(exited|crashed)|message: "(exited|crashed)')


def run(env_extra, limit=None):
    env = dict(os.environ, **env_extra)
    if limit is None:
        env["LD_PRELOAD"] = opts.shim
    # prlimit sets the limit and execs the command, as "ulimit -v" would.
    command = opts.command if limit is None else ["prlimit", "--as=%d" % (limit * 1024)] + opts.command
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=opts.timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return None, out, err
    if opts.strip:
        out = re.sub(opts.strip.encode(), b"", out)
    return proc.returncode, out, err


def judged(status, out, err):
    """None when the run is accepted, else why not."""
    shown = "status %s, %d of %d bytes out, standard error %r" % (
        "timed out" if status is None else status, len(out), len(want_out), err[-200:])
    if status is None:
        return shown
    if opts.svg:
        lines = err.rstrip(b"\n").split(b"\n")
        if status == 2 and lines[-1].startswith(prefix):
            return None
        if status == opts.want and out == want_out:
            return None
        return shown
    if opts.suite and status == 1 and not err and student_failed.search(out):
        return None
    if status == 2:
        if err.count(b"\n") == 1 and err.endswith(b"\n") and err.startswith(prefix):
            return None
    elif status == opts.want and not err and out == want_out:
        return None
    return shown


def first_failure(cases, attempt):
    """Runs the cases JOBS at a time; the first (in order) not accepted, with why."""
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for case, why in zip(cases, pool.map(attempt, cases)):
            if why is not None:
                pool.shutdown(wait=False, cancel_futures=True)
                return case, why
    return None


def loader_failed(status, err):
    return status == 127 and (b"error while loading" in err or b"cannot allocate TLS" in err)


def address_sweep():
    lo, hi = opts.address

    def whole(limit):
        status, out, _ = run({}, limit)
        return status == opts.want and out == want_out

    # The search, JOBS limits at a time: the least one tried that is whole
    # bounds it from above, the greatest below that one from below.
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        while hi - lo > 64:
            points = [lo + (hi - lo) * (k + 1) // (opts.jobs + 1) for k in range(opts.jobs)]
            results = list(pool.map(whole, points))
            new_lo = lo
            for point, ok in zip(points, results):
                if ok:
                    hi = point
                    break
                new_lo = point
            lo = new_lo
    limits = list(range(hi + 256, max(hi - 2048, 0), -opts.step))

    def attempt(limit):
        status, out, err = run({}, limit)
        return None if loader_failed(status, err) else judged(status, out, err)

    failed = first_failure(limits, attempt)
    if failed is not None:
        print("  %s under ulimit -v %d: %s" % (opts.what, failed[0], failed[1]))
        sys.exit(1)
    print(len(limits))


if opts.address:
    address_sweep()
    sys.exit(0)
with tempfile.NamedTemporaryFile(prefix="alloc-count.") as count:
    run({"DAXO_COUNT_ALLOC": count.name})
    total = int(open(count.name).read() or 0)
if total == 0:
    print("  %s: no allocation counted" % opts.what)
    sys.exit(1)
steps = []
i = 1
while i <= total:
    steps.append(i)
    i += 1 if i < opts.own else opts.stride
cases = [(n, mode) for mode in ("", "1") for n in steps]


def attempt_alloc(case):
    n, mode = case
    env = {"DAXO_FAIL_ALLOC": str(n)}
    if mode:
        env["DAXO_FAIL_ALLOC_FROM"] = mode
    return judged(*run(env))


failed = first_failure(cases, attempt_alloc)
if failed is not None:
    (n, mode), why = failed
    print("  %s, allocation %d%s failed: %s" % (opts.what, n, " and on" if mode else "", why))
    sys.exit(1)
print(len(cases))
