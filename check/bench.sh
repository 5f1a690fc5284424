#!/usr/bin/env bash
# Benchmark of daxo-check (figures printed, never judged): a listing of about
# 100 MB checked against daxo's listing of its source, beside what the issue
# bounds it by, daxo's own time on the source plus twice cmp of the two
# files; and the peak memory of daxo-check beside daxo's, at 10 and 100 MB of
# listing, to show that checking adds a fixed amount whatever the size; and
# with callgrind, daxo-check's instructions on an equal listing of
# bench/gen.py's 1 MiB program beside daxo's own (the goal: at most 1.6 times),
# and on one that differs early.
#   check/bench.sh      (DAXO, DAXO_CHECK: the binaries; default build/daxo, build/check/daxo-check)
#   RUNS: timed runs, the median is shown (default 3)
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
daxo=${DAXO:-$root/build/daxo}
check=${DAXO_CHECK:-$root/build/check/daxo-check}
runs=${RUNS:-3}
[ -x "$daxo" ] && [ -x "$check" ] || { echo "bench.sh: build daxo and daxo-check first (cmake --workflow --preset default)" >&2; exit 2; }
bash "$root/scripts/setup.sh" time
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
cd "$tmp"

# The median wall time, in seconds, of running "$@" RUNS times.
median() {
  local i t times=()
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -o time.txt -f %e "$@" >/dev/null 2>&1 || true
    times+=("$(tail -n 1 time.txt)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
# Peak resident memory in MiB.
peak() {
  /usr/bin/time -o time.txt -f %M "$@" >/dev/null 2>&1 || true
  tail -n 1 time.txt | awk '{printf "%.1f", $1 / 1024}'
}

for size in 1200K 12M; do
  python3 "$root/bench/gen.py" "$size" prog.dxo --seed 21 >/dev/null
  "$daxo" prog.dxo >expected.out
  cp expected.out same.out
  # A listing that differs in its fifth line, so the whole rest is aligned
  # line by line; and one whose every line differs, the alignment's worst.
  sed '5s/$/ /' expected.out >early.out
  sed 's/$/x/' expected.out >every.out
  mb=$(awk -v b="$(stat -c %s expected.out)" 'BEGIN {printf "%.0f", b / 1e6}')
  t_daxo=$(median "$daxo" prog.dxo)
  t_cmp=$(median cmp expected.out same.out)
  t_same=$(median "$check" prog.dxo same.out)
  t_early=$(median "$check" prog.dxo early.out)
  t_every=$(median "$check" prog.dxo every.out)
  t_pipe=$(median sh -c "cat same.out | '$check' prog.dxo -")
  bound=$(awk -v a="$t_daxo" -v b="$t_cmp" 'BEGIN {printf "%.2f", a + 2 * b}')
  echo "listing of $mb MB (source $size):"
  echo "  daxo on the source ${t_daxo} s, cmp of the two listings ${t_cmp} s: bound daxo + 2 x cmp = ${bound} s"
  echo "  daxo-check, same listing ${t_same} s; differing at line 5 ${t_early} s; in every line ${t_every} s;" \
    "same listing through a pipe ${t_pipe} s"
  echo "  peak memory: daxo $(peak "$daxo" prog.dxo) MiB, daxo-check $(peak "$check" prog.dxo same.out) MiB (differing at line 5: $(peak "$check" prog.dxo early.out) MiB)"
done

if command -v valgrind >/dev/null 2>&1; then
  python3 "$root/bench/gen.py" 1M prog.dxo --seed 21 >/dev/null
  "$daxo" prog.dxo >same.out
  # Instructions of a run, all threads, from callgrind's totals (daxo-check
  # ends with status 1 on listings that differ).
  instructions() {
    local status=0
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" >/dev/null 2>callgrind.log || status=$?
    [ "$status" -le 1 ] || return 1
    awk '/^(summary|totals):/ { v = $2 } END { print v }' callgrind.out
  }
  ir_daxo=$(instructions "$daxo" prog.dxo)
  ir_check=$(instructions "$check" prog.dxo same.out)
  echo "instructions, 1 MiB program, equal listing: daxo $ir_daxo, daxo-check $ir_check," \
    "$(awk -v a="$ir_check" -v b="$ir_daxo" 'BEGIN {printf "%.2f", a / b}') times daxo's"
  sed '5s/$/ /' same.out >early.out
  ir_early=$(instructions "$check" prog.dxo early.out)
  echo "  differing at line 5 (the rest aligned): daxo-check $ir_early," \
    "$(awk -v a="$ir_early" -v b="$ir_daxo" 'BEGIN {printf "%.2f", a / b}') times daxo's"
else
  echo "instructions: skipped, no valgrind (scripts/setup.sh valgrind)"
fi
