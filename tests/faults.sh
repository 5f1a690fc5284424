#!/usr/bin/env bash
# Resource and I/O faults that only limits or a failing system call reach.
# Each row provokes one (an address-space limit, an injected read error, a
# small stack, a thread that cannot be had) and checks that daxo ends as it
# must: the listing of an undisturbed run up to the fault, the right message
# and status, and never an abort (134) or a crash (139). A row whose tool or
# build cannot provoke its fault is skipped with the reason. SHIM is the
# LD_PRELOAD library of tests/fail_alloc.cpp, NO_THREADS the program of
# tests/no_threads.cpp. Nothing here depends on who runs it or from where.
#   faults.sh PATH_TO_DAXO SHIM NO_THREADS [ROW...]     (no ROW: all of them)
set -u
daxo=$(realpath "$1")
shim=$(realpath "$2")
no_threads=$(realpath "$3")
shift 3
# shellcheck source=lib/fault-rows.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/fault-rows.sh"
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
cd "$tmp" || exit 2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

limit=${FAULTS_TIMEOUT:-120}
gen() { python3 - "$@"; }
# Builds that cannot run under an address-space limit, and why: an
# AddressSanitizer build reserves terabytes of shadow memory at start-up; a
# coverage build writes its counters at exit, and that write can crash once
# memory ran out (daxo itself said "Out of memory" and was ending cleanly).
# The same dump runs on the main thread's stack: it overflows one of 20 KiB
# (coverage). A sanitizer's runtime keeps out the shim and the smallest
# stacks too (sanitized).
sanitized="" coverage="" unlimitable=""
if nm -D "$daxo" 2>/dev/null | grep -q __asan_init || nm "$daxo" 2>/dev/null | grep -q __asan_init; then
  sanitized=1
  unlimitable="a sanitizer build cannot run under ulimit -v"
elif nm "$daxo" 2>/dev/null | grep -q __gcov_dump; then
  unlimitable="a coverage build's exit-time counter dump can crash under ulimit -v"
  coverage="a coverage build's exit-time counter dump overflows a stack this small"
fi

# fail_row TEXT: reports why the row fails and makes it fail.
fail_row() { echo "  $*"; return 1; }
# skip_row TEXT: the row cannot run here; says why.
skip_row() { echo "  skipped: $*"; return 2; }

# crashed STATUS: true for a hang (timeout), an abort or a signal, which no row accepts.
crashed() { [ "$1" -eq 124 ] || [ "$1" -eq 134 ] || [ "$1" -eq 139 ] || { [ "$1" -gt 128 ] && [ "$1" -ne 141 ]; }; }

# ---------------------------------------------------------------------------
# The tree printer under an address-space limit that the parse survives:
# `write a+a+...+a` with 20,000 terms. The limit is searched for: from one
# under which the whole listing comes out, downwards, until the printer is
# the first to run out. There the listing must be the undisturbed one up to
# the point, then "Out of memory error at line N" as its last line, status 0.
# (Needs the printer's own handling of a failed growth.)

# summarize: reads a listing on standard input and prints its size, the MD5
# of all but its last line, the offset of the tree header, how many
# out-of-memory lines come before it, and the last line.
summarize() {
  python3 -c '
import hashlib, sys
h = hashlib.md5(); size = 0; head = b""; header = -1; hold = b""
for b in iter(lambda: sys.stdin.buffer.read(1 << 20), b""):
    size += len(b)
    if header < 0:
        head += b
        header = head.find(b"\nSyntax tree:\n")
    hold += b
    if len(hold) > (1 << 21):
        h.update(hold[:-(1 << 16)]); hold = hold[-(1 << 16):]
cut = hold.rstrip(b"\n").rfind(b"\n") + 1
h.update(hold[:cut])
early = head[:header].count(b"Out of memory") if header >= 0 else -1
print(size, h.hexdigest(), header, early, hold[cut:].rstrip(b"\n").decode("latin-1"), sep="\t")'
}

# under_v KB: runs daxo on sum.dxo under an address-space limit of KB KiB,
# keeping the last 4 KiB of the listing in last.txt and the status in $status.
under_v() {
  (ulimit -v "$1"; exec timeout "$limit" "$daxo" sum.dxo 2>err) | tail -c 4096 >last.txt
  status=${PIPESTATUS[0]}
}

row_printer_oom() {
  [ -z "$unlimitable" ] || { skip_row "$unlimitable"; return; }
  gen 20000 >sum.dxo <<'PY'
import sys; print("write " + "+".join(["a"] * int(sys.argv[1])))
PY
  timeout "$limit" "$daxo" sum.dxo 2>err | tail -c 4096 >full.tail
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail_row "undisturbed run failed" || return
  # The constructors and the printer name the line the reader stands on: that of the last EOF.
  local n
  n=$("$daxo" sum.dxo 2>/dev/null | sed -n '/^Syntax tree:$/q; p' | grep -a $'^\t[0-9]*: EOF$' | tail -n 1 | tr -dc 0-9)
  local want="Out of memory error at line $n"
  # The least limit, in KiB, under which the listing is whole.
  local lo=1024 hi=262144 mid
  under_v "$hi"
  { [ "$status" -eq 0 ] && cmp -s last.txt full.tail; } || skip_row "no whole listing even under ulimit -v $hi" || return
  while [ $((hi - lo)) -gt 16 ]; do
    mid=$(((lo + hi) / 2))
    under_v "$mid"
    if crashed "$status"; then fail_row "ulimit -v $mid: status $status: $(head -c 200 err)"; return; fi
    if [ "$status" -eq 0 ] && cmp -s last.txt full.tail; then hi=$mid; else lo=$mid; fi
  done
  # Downwards from there until the listing is no longer whole.
  local v=$hi
  while [ "$v" -gt $((hi - 4096)) ]; do
    v=$((v - 8))
    under_v "$v"
    if crashed "$status"; then fail_row "ulimit -v $v: status $status: $(head -c 200 err)"; return; fi
    if [ "$status" -ne 0 ] || ! cmp -s last.txt full.tail; then break; fi
  done
  [ "$status" -eq 0 ] || fail_row "ulimit -v $v: status $status: $(head -c 200 err)" || return
  [ ! -s err ] || fail_row "ulimit -v $v: standard error: $(head -c 200 err)" || return
  [ "$(tail -n 1 last.txt)" == "$want" ] ||
    fail_row "ulimit -v $v: first cut listing ends '$(tail -n 1 last.txt | head -c 80)', expected '$want'" || return
  # The whole cut listing: the parse untouched, the tree a prefix of the whole one.
  local size md5 header early last
  IFS=$'\t' read -r size md5 header early last < <( (ulimit -v "$v"; exec "$daxo" sum.dxo 2>/dev/null) | summarize)
  [ "$last" == "$want" ] || fail_row "ulimit -v $v: not repeatable: last line '$last'" || return
  [ "$header" -ge 0 ] && [ "$early" -eq 0 ] || fail_row "ulimit -v $v: the parse ran out too" || return
  local keep=$((size - ${#want} - 1))
  [ "$("$daxo" sum.dxo 2>/dev/null | head -c "$keep" | md5sum | cut -d' ' -f1)" == "$md5" ] ||
    fail_row "ulimit -v $v: the listing before the out-of-memory line differs from the whole one" || return
  # Below, the printer or the parse runs out sooner: still a listing and status 0.
  local w
  for ((w = v - 64; w > v - 1536; w -= 64)); do
    under_v "$w"
    [ "$status" -eq 0 ] && [ ! -s err ] || fail_row "ulimit -v $w: status $status: $(head -c 200 err)" || return
  done
  echo "  printer ran out under ulimit -v $v KiB (whole from $hi KiB) after $((keep - header)) bytes of tree"
}

# ---------------------------------------------------------------------------
# Injected read errors (strace). A failed read ends the input where it
# failed: the listing is that of the source cut there, then "Error reading
# NAME" on standard error and status 1. An interrupted read is retried and
# changes nothing. (Needs the reader's and the driver's handling of a failed
# read.) Rows: ERRNO, which read of the source fails (1: the first; 2: the
# one at the end of the first 64 KiB block).
read_cases=(
  "EIO 1"
  "EIO 2"
  "EAGAIN 2"
  "EINTR 1"
  "EINTR 2"
)

have_strace() {
  command -v strace >/dev/null 2>&1 || { skip_row "strace is not installed"; return; }
  strace -o /dev/null true 2>/dev/null || { skip_row "strace cannot trace here (ptrace refused)"; return; }
}

# The source: over three 64 KiB blocks of short lines, named without its ".dxo".
make_big() {
  gen >big.dxo <<'PY'
import sys; sys.stdout.write("int x;\nx := 0;\n" + "x := x + 1; write x;\n" * 10000)
PY
}

# source_reads LOG: the 1-based numbers, among all read calls in an strace
# log, of the reads of big.dxo, with the bytes each returned.
source_reads() {
  awk '
    /^openat\(.*"big\.dxo"/ { fd = $NF; open = 1; next }
    /^read\(/ { n++; if (open && index($0, "read(" fd ",") == 1) print n, $NF + 0 }' "$1"
}

row_read_errors() {
  have_strace || return
  make_big
  "$daxo" big >whole.out 2>err || fail_row "undisturbed run failed" || return
  strace -o clean.log -e trace=read,openat "$daxo" big >/dev/null 2>&1
  mapfile -t reads < <(source_reads clean.log)
  [ "${#reads[@]}" -ge 3 ] || fail_row "expected several reads of big.dxo, strace saw ${#reads[@]}" || return
  local ok=1 c errno which n offset i
  for c in "${read_cases[@]}"; do
    read -r errno which <<<"$c"
    n=${reads[$((which - 1))]% *}
    offset=0
    for ((i = 0; i < which - 1; i++)); do offset=$((offset + ${reads[$i]#* })); done
    strace -o inj.log -e trace=read,openat -e "inject=read:error=$errno:when=$n" "$daxo" big >out 2>err
    status=$?
    if ! grep "(INJECTED)" inj.log | grep -q "^read($(awk '/^openat\(.*"big\.dxo"/ { print $NF }' inj.log),"; then
      echo "  $errno at read $which: the injected fault missed the source"
      ok=0
      continue
    fi
    # The listing of an undisturbed run: of the whole source, or of as much as was read.
    mkdir -p cut
    if [ "$errno" == EINTR ]; then
      cp whole.out want.out
      want_status=0 want_err=""
    else
      head -c "$offset" big.dxo >cut/big.dxo
      (cd cut && "$daxo" big >../want.out 2>/dev/null)
      want_status=1 want_err="Error reading big.dxo"
    fi
    local bad=""
    crashed "$status" && bad+=" crashed ($status);"
    [ "$status" -eq "$want_status" ] || bad+=" status $status, expected $want_status;"
    [ "$(cat err)" == "$want_err" ] || bad+=" stderr '$(head -c 120 err)', expected '$want_err';"
    cmp -s out want.out || bad+=" listing differs from the one expected: $(cmp out want.out 2>&1 | head -n 1);"
    if [ -n "$bad" ]; then echo "  $errno at read $which (byte $offset):$bad"; ok=0; fi
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# 1000 levels of each kind of nesting under a small stack. A soft limit is
# raised at start-up (when the hard one allows it), so the listing is that
# of an unlimited run; a hard limit too small for the parse gets a message
# and status 1 before the listing starts. Rows: the ulimit options.
stack_limits=(
  "-S -s 64"
  "-S -s 32"
  "-s 64"
  "-s 32"
)
nest_kinds=(paren if repeat "do")

make_nest() {
  gen "$1" 1000 >"nest_$1.dxo" <<'PY'
import sys
kind, n = sys.argv[1], int(sys.argv[2])
if kind == "paren":
    print("write " + "(" * n + "x" + ")" * n)
else:
    opens = {"if": "if c then", "repeat": "repeat", "do": "do"}[kind]
    closes = {"if": "end", "repeat": "until c", "do": "while c"}[kind]
    print("\n".join([opens] * n + ["x := 1"] + [closes] * n))
PY
}

row_nesting_stack() {
  local hard
  hard=$(ulimit -H -s)
  if [ "$hard" != unlimited ] && [ "$hard" -lt 4096 ]; then skip_row "the hard stack limit here is $hard KiB"; return; fi
  local ok=1 k lim
  for k in "${nest_kinds[@]}"; do
    make_nest "$k"
    "$daxo" "nest_$k.dxo" >"nest_$k.want" 2>err || { echo "  $k: undisturbed run failed"; ok=0; continue; }
    grep -q '>>>' "nest_$k.want" && { echo "  $k: 1000 levels gave a syntax error"; ok=0; }
    for lim in "${stack_limits[@]}"; do
      # shellcheck disable=SC2086
      (ulimit $lim; timeout "$limit" "$daxo" "nest_$k.dxo" >out 2>err)
      status=$?
      # Under a soft limit it is raised; under a hard one the parse gets a thread with its own stack.
      if [ "$status" -eq 0 ] && [ ! -s err ] && cmp -s out "nest_$k.want"; then continue; fi
      echo "  $k under ulimit $lim: status $status, $(wc -c <out) bytes out, stderr '$(head -c 120 err)'"
      ok=0
    done
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# A name longer than 15 characters, completed with ".dxo", under tight
# address-space limits: whatever the limit, daxo lists the file, or says
# "Out of memory" with status 1 and no listing; never an abort. A limit too
# tight for the loader to start daxo at all ends before main, with 127. (Needs the name
# completed without an allocation that can throw.)
row_long_name() {
  [ -z "$unlimitable" ] || { skip_row "$unlimitable"; return; }
  local name=a_rather_long_source_name
  printf 'write 1\n' >"$name.dxo"
  local v listed=0 refused=0 unstarted=0 ok=1
  for ((v = 1024; v <= 8192; v += 8)); do
    (ulimit -v "$v"; "$daxo" "$name" >out 2>err)
    status=$?
    if [ "$status" -eq 0 ] && [ ! -s err ] && [ "$(sed -n 2p out)" == "DAXO COMPILATION: $name.dxo" ]; then
      listed=$((listed + 1))
    elif [ "$status" -eq 1 ] && [ ! -s out ] && [ "$(cat err)" == "Out of memory" ]; then
      refused=$((refused + 1))
    elif [ "$status" -eq 127 ] && [ ! -s out ]; then  # the loader's own failure
      unstarted=$((unstarted + 1))
    else
      echo "  ulimit -v $v: status $status, $(wc -c <out) bytes out, stderr '$(head -c 120 err)'"
      ok=0
      break
    fi
  done
  [ "$ok" -eq 0 ] || [ "$listed" -gt 0 ] || { echo "  not listed under any limit up to 8192 KiB"; ok=0; }
  echo "  limits 1024..8192 KiB: $listed listed, $refused out of memory, $unstarted could not start"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# No thread for the parse. Under a soft stack limit too low for the parse,
# the parse runs on a thread of its own; when none can be had, the soft
# limit is raised if the hard one allows it (the listing), or else the
# message below and status 1, written without the 8 KiB that fprintf takes
# from the stack for an unbuffered stream. Rows: the ulimit options, how the
# thread is refused (kernel: the seccomp filter of NO_THREADS, as a limit on
# processes refuses it; shim: pthread_create fails), runs, and the outcome.
stack_message='^Stack limit too low: daxo needs [0-9]+ KiB, the hard limit is 64 KiB$'
no_thread_cases=(
  # 16 KiB is the issue's figure, but there the dynamic loader itself crashes
  # about once in 250 starts while it maps libc, before any of daxo runs.
  "-S -s 20;-H -s 64|kernel|40|message"
  "-S -s 64|kernel|5|listing"
  "-s 64|shim|5|message"
  "-S -s 64|shim|5|listing"
)

# no_thread HOW ULIMITS: runs daxo on nest_paren.dxo with thread creation
# refused, under the limits (ulimit options, ";" between calls).
no_thread() {
  local how=$1 lims="ulimit ${2//;/; ulimit }"
  if [ "$how" == shim ]; then
    DAXO_FAIL_THREADS=1 LD_PRELOAD=$shim bash -c "$lims; exec '$daxo' nest_paren.dxo" >out 2>err
  else
    "$no_threads" bash -c "$lims; exec '$daxo' nest_paren.dxo" >out 2>err
  fi
}

row_no_thread() {
  if [ -n "$sanitized" ]; then
    skip_row "a sanitizer's runtime must be loaded before the shim"
    return
  fi
  "$no_threads" true 2>/dev/null
  [ $? -ne 77 ] || { skip_row "$("$no_threads" true 2>&1)"; return; }
  make_nest paren
  "$daxo" nest_paren.dxo >nest_paren.want 2>/dev/null || fail_row "undisturbed run failed" || return
  local ok=1 c lims how runs want i bad
  for c in "${no_thread_cases[@]}"; do
    IFS='|' read -r lims how runs want <<<"$c"
    if [ -n "$coverage" ] && [[ $lims == *"-s 20"* ]]; then
      echo "  ulimit $lims left out: $coverage"
      continue
    fi
    for ((i = 0; i < runs; i++)); do
      no_thread "$how" "$lims"
      status=$?
      bad=""
      if [ "$want" == message ]; then
        [ "$status" -eq 1 ] && [ ! -s out ] && grep -Eq "$stack_message" err && [ "$(wc -l <err)" -eq 1 ] ||
          bad="status $status, $(wc -c <out) bytes out, stderr '$(head -c 120 err)'"
      else
        [ "$status" -eq 0 ] && [ ! -s err ] && cmp -s out nest_paren.want ||
          bad="status $status, $(wc -c <out) bytes out, stderr '$(head -c 120 err)'"
      fi
      if [ -n "$bad" ]; then
        echo "  ulimit $lims, thread refused ($how), run $((i + 1)): $bad"
        ok=0
        break
      fi
    done
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# A soft stack limit too low for the parse, under address-space limits: the
# stack the parse runs on is had in full before it starts, so every run is
# the listing (with whatever "Out of memory error" lines the front end
# writes), or "Out of memory" and status 1 before it; 127 when the loader
# cannot start daxo at all. Never a crash halfway through a growth.
row_stack_memory() {
  [ -z "$unlimitable" ] || { skip_row "$unlimitable"; return; }
  make_nest paren
  local v listed=0 refused=0 unstarted=0 ok=1
  for ((v = 2048; v <= 6144; v += 32)); do
    (ulimit -S -s 24; ulimit -v "$v"; exec "$daxo" nest_paren.dxo >out 2>err)
    status=$?
    if [ "$status" -eq 0 ] && [ ! -s err ] && [ "$(sed -n 2p out)" == "DAXO COMPILATION: nest_paren.dxo" ] &&
      grep -q '^Syntax tree:$' out; then
      listed=$((listed + 1))
    elif [ "$status" -eq 1 ] && [ ! -s out ] && [ "$(cat err)" == "Out of memory" ]; then
      refused=$((refused + 1))
    elif [ "$status" -eq 127 ] && [ ! -s out ]; then
      unstarted=$((unstarted + 1))
    else
      echo "  ulimit -S -s 24 -v $v: status $status, $(wc -c <out) bytes out, stderr '$(head -c 120 err)'"
      ok=0
      break
    fi
  done
  [ "$ok" -eq 0 ] || [ "$listed" -gt 0 ] || { echo "  not listed under any limit up to 6144 KiB"; ok=0; }
  echo "  limits 2048..6144 KiB: $listed listed, $refused out of memory, $unstarted could not start"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# daxo's start-up messages under a 16 KiB stack and an empty environment, 60
# runs each: the message and status 1, never a crash of daxo's own (they are
# written without fprintf, whose 8 KiB buffer for the unbuffered standard
# error such a stack cannot hold: that crashed some 15 runs in 60). Before
# main, the dynamic loader itself crashes now and then under such a stack,
# more often on a loaded machine (about 1 start in 60 here under ctest -j6),
# and nothing tells that crash apart: up to 6 crashes in 60 are taken as
# the loader's. Rows: the arguments, the message.
startup_cases=(
  "missing|File missing.dxo not found"
  "|usage: $daxo <filename>"
)

row_startup_stack() {
  if [ -n "$sanitized" ]; then
    skip_row "a sanitizer's runtime overflows a 16 KiB stack in its own start-up"
    return
  fi
  [ -z "$coverage" ] || { skip_row "$coverage"; return; }
  local ok=1 c args want i crashes
  for c in "${startup_cases[@]}"; do
    IFS='|' read -r args want <<<"$c"
    crashes=0
    for ((i = 0; i < 60; i++)); do
      # shellcheck disable=SC2086 # no arguments at all for the usage message
      (ulimit -S -s 16; exec env -i "$daxo" $args >out 2>err) 2>/dev/null
      status=$?
      [ "$status" -eq 1 ] && [ ! -s out ] && [ "$(cat err)" == "$want" ] && continue
      if [ "$status" -eq 139 ] && [ ! -s out ] && [ ! -s err ]; then
        crashes=$((crashes + 1))
        continue
      fi
      echo "  daxo ${args:-(no argument)} under ulimit -S -s 16, run $((i + 1)): status $status, stderr '$(head -c 120 err)'"
      ok=0
      break
    done
    echo "  daxo ${args:-(no argument)}: $crashes of 60 runs crashed"
    [ "$crashes" -le 6 ] || ok=0
  done
  [ "$ok" -eq 1 ]
}

rows=(printer_oom read_errors nesting_stack long_name no_thread stack_memory startup_stack)
[ $# -gt 0 ] && rows=("$@")
run_fault_rows "${rows[@]}"
