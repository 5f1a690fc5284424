#!/usr/bin/env bash
# daxo-check under resource faults, comparing SOURCE with a LISTING (daxo's
# own, status 0, and one with a line changed, status 1). Each run must end
# with the output and status of an undisturbed run, or with one line
# "daxo-check: MESSAGE" on standard error and status 2: never an abort (134),
# a crash (139, 133), a hang, or status 0 or 1 with output lost. Rows:
#   stack:   ulimit -s 16, 32 and 64 on 1000 and 1001 nested "(" and "if";
#   address: address-space limits around the least that each format needs;
#   alloc:   every allocation failed in turn (the Nth alone, and the Nth with
#            all after it) through the LD_PRELOAD library SHIM
#            (tests/fail_alloc.cpp), for a small and a medium program.
#   suite_address, suite_alloc: the same limits in suite mode, on a suite of
#            one case whose "student" prints the LISTING; there a run may
#            also fail the case when the student itself is what the limit
#            stopped (the report says how its run ended), but a case graded
#            against a listing of daxo's that ran out of memory is a fault.
#   faults.sh DAXO_CHECK DAXO SHIM [ROW...]
set -u
[ $# -ge 3 ] || { echo "usage: $0 DAXO_CHECK DAXO SHIM [ROW...]" >&2; exit 2; }
check=$(realpath "$1") daxo=$(realpath "$2") shim=$(realpath "$3")
shift 3
# shellcheck source=../../tests/lib/fault-rows.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/lib/fault-rows.sh"
sweep=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tests/lib/alloc_sweep.py")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work" || exit 2
limit=${FAULTS_TIMEOUT:-60}
# As for daxo-dump: a sanitizer's runtime cannot run under the shim or
# ulimit -v; a coverage build's exit-time counter dump can crash under them.
unfit=""
if nm -D "$check" 2>/dev/null | grep -q __asan_init || nm "$check" 2>/dev/null | grep -q __asan_init; then
  unfit="a sanitizer build cannot run under the shim or ulimit -v"
elif nm "$check" 2>/dev/null | grep -q __gcov_dump; then
  unfit="a coverage build's exit-time counter dump can crash under these limits"
fi
formats=(text json)

python3 - <<'PY'
with open("small.dxo", "w") as f:
    f.write("int x, y;\nread x;\nif x < 10 then y := (x + 2) * 3 else write 'no' end;\nwrite y\n")
with open("medium.dxo", "w") as f:
    f.write("int i, n, s;\nread n;\ni := 0;\ns := 0;\n")
    for k in range(12):
        f.write("repeat\n  s := s + i * %d;\n  i := i + 1\nuntil i > n;\n" % k)
        f.write("if s < %d then write s else write 'big' end;\n" % (k * 7))
    f.write("write s\n")
with open("sum.dxo", "w") as f:
    f.write("write " + "+".join(["a"] * 20000) + "\n")
with open("sum2000.dxo", "w") as f:  # for suite mode, where the listing goes through a pipe: 8 MB
    f.write("write " + "+".join(["a"] * 2000) + "\n")
for n in (1000, 1001):
    with open("paren%d.dxo" % n, "w") as f:
        f.write("write " + "(" * n + "x" + ")" * n + "\n")
    with open("if%d.dxo" % n, "w") as f:
        f.write("\n".join(["if c then"] * n + ["x := 1"] + ["end"] * n) + "\n")
PY
# Each source's listing from daxo, and one that departs from it in its last line.
for s in *.dxo; do
  "$daxo" "$s" >"${s%.dxo}.same"
  { head -n -1 "${s%.dxo}.same"; echo "changed"; } >"${s%.dxo}.other"
done

# undisturbed FORMAT SOURCE LISTING: the reference run, into want.out; prints its status.
undisturbed() {
  timeout "$limit" "$check" --format="$1" "$2" "$3" >want.out 2>/dev/null
  echo $?
}

# Suite mode: a folder suite-PROG holding PROG.dxo and its two listings;
# the student's command for one of them ("same" or "other").
for s in small medium sum2000; do
  mkdir "suite-$s"
  cp "$s.dxo" "$s.same" "$s.other" "suite-$s/"
done
student() { echo "sh -c 'exec cat \"\${1%.dxo}.$1\"' student"; }

# suite_check FORMAT PROG LISTING: daxo-check's arguments for the suite of PROG.
suite_check() {
  printf '%s\n' --format="$1" --run "$(student "$3")" --sandbox=none --timeout "$limit" "suite-$2"
}

# suite_run FORMAT PROG LISTING [ENV...]: daxo-check in suite mode into out, err and $status.
suite_run() {
  local fmt=$1 prog=$2 listing=$3 args
  shift 3
  mapfile -t args < <(suite_check "$fmt" "$prog" "$listing")
  timeout "$limit" env "$@" "$check" "${args[@]}" >out 2>err
  status=$?
  sed -i "s/$varies//g" out
}
# The one field of a suite's report that differs from run to run.
varies='"seconds":[0-9.e+-]*,'

# ---------------------------------------------------------------------------
# under_stack KIB SOURCE LISTING: daxo-check under ulimit -s KIB, into out,
# err and $status. Under 16 KiB the start-up before main (the dynamic loader
# mapping the libraries) crashes now and then, before any of daxo-check runs,
# depending on where the stack was placed; a run that died so, with no
# output, is made again, up to 20 times. A crash of daxo-check's own depends
# on the input and comes back every time.
under_stack() {
  local try
  for ((try = 0; try < 20; try++)); do
    { (ulimit -s "$1"; exec timeout "$limit" "$check" "$2" "$3" >out 2>err); } 2>/dev/null
    status=$?
    [ "$status" -eq 139 ] && [ "$1" -le 16 ] && [ ! -s out ] && [ ! -s err ] || return 0
  done
}

row_stack() {
  nm "$check" 2>/dev/null | grep -q __gcov_dump && { echo "  skipped: $unfit"; return 2; }
  local ok=1 prog listing want wantStatus s
  # A sanitizer's runtime overflows a 16 KiB stack in its own start-up, before
  # main, in about 1 run in 10 (its report and status 1, so no retry can tell
  # it apart): the sanitizer build starts at 32 KiB, the normal build checks 16.
  local sizes=(16 32 64)
  if [ -n "$unfit" ]; then sizes=(32 64); echo "  16 KiB left out: a sanitizer's runtime cannot start on it"; fi
  for prog in paren1000 paren1001 if1000 if1001; do
    for listing in same other; do
      want=$(undisturbed text "$prog.dxo" "$prog.$listing")
      wantStatus=0
      [ "$listing" = other ] && wantStatus=1
      [ "$want" -eq "$wantStatus" ] || { echo "  $prog.dxo $prog.$listing: status $want, not $wantStatus"; ok=0; continue; }
      for s in "${sizes[@]}"; do
        under_stack "$s" "$prog.dxo" "$prog.$listing"
        [ "$status" -eq "$want" ] && cmp -s out want.out && [ ! -s err ] && continue
        echo "  $prog.dxo $prog.$listing under ulimit -s $s: status $status (undisturbed $want), $(wc -c <out) of $(wc -c <want.out) bytes, standard error '$(head -c 200 err)'"
        ok=0
      done
    done
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# address_sweep WHAT WANT [--suite] -- COMMAND...: searches the least
# address-space limit under which COMMAND gives want.out and status WANT,
# then runs it from a little above that downwards (by
# tests/lib/alloc_sweep.py, several at a time); each run must be accepted
# (the undisturbed output and status, or one line "daxo-check: ..." and
# status 2; with --suite, also a report that the student's own run failed).
address_sweep() {
  local what=$1 want=$2 n
  shift 2
  n=$(python3 "$sweep" --address 2048 1048576 --step 128 --want "$want" --want-out want.out \
    --prefix "daxo-check: " --what "$what" --timeout "$limit" "$@") || { echo "$n"; return 1; }
}

# alloc_sweep WHAT WANT [--suite] -- COMMAND...: COMMAND with each of its
# allocations failed in turn, alone and with all after it (by
# tests/lib/alloc_sweep.py, several at a time); each run must be accepted
# (the undisturbed output and status, or one line "daxo-check: ..." and
# status 2; with --suite, also a report that the student's own run failed). Adds to runs.
alloc_sweep() {
  local what=$1 want=$2 n
  shift 2
  n=$(python3 "$sweep" --shim "$shim" --want "$want" --want-out want.out --prefix "daxo-check: " \
    --what "$what" --timeout "$limit" "$@") || { echo "$n"; return 1; }
  runs=$((runs + n))
}

# The least address-space limit under which each format writes its whole
# report for sum.dxo (20,000 terms) is searched for; from there downwards
# every run must be accepted.
row_address() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 fmt listing want
  for fmt in "${formats[@]}"; do
    for listing in same other; do
      want=$(undisturbed "$fmt" sum.dxo "sum.$listing")
      address_sweep "--format=$fmt sum.$listing" "$want" -- "$check" --format="$fmt" sum.dxo "sum.$listing" || ok=0
    done
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
row_alloc() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 prog listing fmt want runs=0
  for prog in small medium; do
    for listing in same other; do
      for fmt in "${formats[@]}"; do
        want=$(undisturbed "$fmt" "$prog.dxo" "$prog.$listing")
        alloc_sweep "--format=$fmt $prog.dxo $prog.$listing" "$want" \
          -- "$check" --format="$fmt" "$prog.dxo" "$prog.$listing" || ok=0
      done
    done
  done
  echo "  $runs runs"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# suite_reference FORMAT PROG LISTING: the undisturbed suite run, into
# want.out; prints its status, which must be 0 for "same", 1 for "other".
suite_reference() {
  suite_run "$@"
  cp out want.out
  echo "$status"
  [ "$status" -eq "$([ "$3" = same ] && echo 0 || echo 1)" ] && return 0
  echo "  suite of $2, $3: status $status" >&2
  return 1
}

# As row_address, in suite mode, for a 2000-term sum.
row_suite_address() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 listing want args
  for listing in same other; do
    want=$(suite_reference json sum2000 "$listing") || { ok=0; continue; }
    mapfile -t args < <(suite_check json sum2000 "$listing")
    address_sweep "suite of sum2000, $listing" "$want" --suite --strip "$varies" -- "$check" "${args[@]}" || ok=0
  done
  [ "$ok" -eq 1 ]
}

# As row_alloc, in suite mode. The student's command gets the same shim and
# the same failure, counted from its own start.
row_suite_alloc() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 prog listing fmt want runs=0 args
  for prog in small medium; do
    for listing in same other; do
      for fmt in json tap; do
        [ "$fmt" = tap ] && [ "$prog" != small ] && continue  # the suite's JSON and TAP writers, on one program
        want=$(suite_reference "$fmt" "$prog" "$listing") || { ok=0; continue; }
        mapfile -t args < <(suite_check "$fmt" "$prog" "$listing")
        alloc_sweep "suite of $prog, --format=$fmt, $listing" "$want" --suite --strip "$varies" -- "$check" "${args[@]}" || ok=0
      done
    done
  done
  echo "  $runs runs"
  [ "$ok" -eq 1 ]
}

rows=(stack address alloc suite_address suite_alloc)
[ $# -gt 0 ] && rows=("$@")
run_fault_rows "${rows[@]}"
