#!/usr/bin/env bash
# Throughput and memory benchmark of daxo on large generated programs.
#
#   bench/run.sh [--quick]
#
# Runs scripts/setup.sh (with time and valgrind), builds daxo in Release into
# build-bench/ (when needed), generates 1, 10 and 100 MiB programs with
# bench/gen.py (only 1 MiB with --quick) in a temporary folder, and for each
# size prints the median source throughput, the peak
# resident memory, its ratio to the source size and to the syntax tree's own
# bytes, and the tree's node count. Where valgrind is installed, it also
# counts instructions per source byte on the 1 MiB program with callgrind.
# Then it measures each view of daxo-dump on the 10 MiB program (1 MiB with
# --quick) beside daxo's listing of it: time, peak memory and bytes written,
# and on the 1 MiB program instructions per source byte and the writing's
# instructions per byte written, against the goals of at most 3x daxo's
# instructions, 12 per byte written and 2x its memory (printed, never judged).
#
# Figures are printed, never judged. The run fails (exit 1) only when a
# listing is not what a valid program gives: a syntax error report, an error
# token, a missing tree, anything after the tree, a node count other than the
# generator's, or a non-zero exit status of daxo.
#
# Environment:
#   NODE_SIZE     bytes counted per tree node (default 56)
#   DAXO          use this binary instead of building one
#   DAXO_DUMP     the same for daxo-dump (default: beside daxo, dump/daxo-dump)
#   BENCH_BUILD   build folder (default build-bench, under the repository)
#   RUNS_SMALL    timed runs for 1 and 10 MiB (default 5)
#   RUNS_LARGE    timed runs for 100 MiB (default 3)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

quick=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    -h|--help) sed -n '2,26p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument: $arg (use --quick)" >&2; exit 2 ;;
  esac
done

node_size=${NODE_SIZE:-56}
IR_GUARD=95  # instructions per source byte that daxo's Release build should not exceed
runs_small=${RUNS_SMALL:-5}
runs_large=${RUNS_LARGE:-3}
case $node_size$runs_small$runs_large in
  *[!0-9]*) echo "run.sh: NODE_SIZE, RUNS_SMALL and RUNS_LARGE must be whole numbers" >&2; exit 2 ;;
esac
if [ "$quick" -eq 1 ]; then sizes=(1); else sizes=(1 10 100); fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ----- what is needed ---------------------------------------------------------
# What the build needs, /usr/bin/time for the peak memory and valgrind for the
# instruction count. Without them the figures they give are left out.
bash "$root/scripts/setup.sh" time valgrind ||
  echo "Note: scripts/setup.sh could not install everything; figures that need what is missing are left out."

# ----- the binary -------------------------------------------------------------
if [ -n "${DAXO:-}" ]; then
  daxo=$DAXO
else
  build=${BENCH_BUILD:-$root/build-bench}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Configuring Release build in $build"
    if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDAXO_TESTS=OFF \
        >"$tmp/configure.log" 2>&1; then
      cat "$tmp/configure.log" >&2
      echo "run.sh: configuring failed" >&2
      exit 1
    fi
  fi
  if ! cmake --build "$build" --target daxo -j "$(nproc 2>/dev/null || echo 2)" \
      >"$tmp/build.log" 2>&1; then
    cat "$tmp/build.log" >&2
    echo "run.sh: building failed" >&2
    exit 1
  fi
  daxo=$build/daxo
  # daxo-dump is built only where its libraries are installed.
  if [ -z "${DAXO_DUMP:-}" ] && grep -qE '^daxo-dump(:|$)' <(cmake --build "$build" --target help 2>/dev/null | sed 's/^\.\.\. //'); then
    cmake --build "$build" --target daxo-dump -j "$(nproc 2>/dev/null || echo 2)" >"$tmp/build-dump.log" 2>&1 ||
      { cat "$tmp/build-dump.log" >&2; echo "run.sh: building daxo-dump failed" >&2; exit 1; }
  fi
  : "${DAXO_DUMP:=$build/dump/daxo-dump}"
fi
if [ ! -x "$daxo" ]; then
  echo "run.sh: no daxo binary at $daxo" >&2
  exit 1
fi

# ----- tools ------------------------------------------------------------------
timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "Note: /usr/bin/time is missing (Debian package 'time'); no peak memory figures."
  timer=
fi

now_ns() { date +%s%N; }

# Reads a listing on standard input. Prints "nodes text_bytes" and exits 0
# when it is the listing of a valid program; otherwise prints why, exit 1.
check_listing() {
  awk '
    BEGIN { intree = 0; trees = 0; syn = 0; lex = 0; oom = 0; bad = 0; nodes = 0; text = 0 }
    intree == 0 {
      if ($0 ~ /^>>> Syntax error/) { if (syn++ < 3) why = why "\n  line " NR ": " $0 }
      else if ($0 ~ /^\t[0-9]+: ERROR /) { if (lex++ < 3) why = why "\n  line " NR ": " $0 }
      else if (index($0, "Out of memory error") == 1) { oom++ }
      else if ($0 == "Syntax tree:") { intree = 1; trees++ }
      next
    }
    {
      if (!match($0, /^  +/)) { if (bad++ < 3) why = why "\n  after the tree, line " NR ": " $0; next }
      rest = substr($0, RLENGTH + 1)
      nodes++
      if (substr(rest, 1, 4) == "Id: ") text += length(rest) - 4 + 1
      else if (substr(rest, 1, 11) == "Assign to: ") text += length(rest) - 11 + 1
      else if (substr(rest, 1, 6) == "Read: ") text += length(rest) - 6 + 1
      else if (substr(rest, 1, 13) == "Const: Bool: ") text += length(rest) - 13 + 1
      else if (substr(rest, 1, 15) == "Const: String: ") text += length(rest) - 15 + 1
      else if (substr(rest, 1, 14) == "Const: Float: ") text += length(rest) - 14 + 1
      else if (rest !~ /^(Program|If|While|Repeat|Write|Type: (int|bool|string|float|double)|Op: (<|=|<=|>|>=|\+|-|\*|\/)|Const: Integer: -?[0-9]+)$/) {
        if (bad++ < 3) why = why "\n  tree line " NR ": " $0
      }
    }
    END {
      if (syn) why = why "\n  " syn " syntax error report(s)"
      if (lex) why = why "\n  " lex " error token(s)"
      if (oom) why = why "\n  " oom " out-of-memory message(s)"
      if (trees == 0) why = why "\n  no \"Syntax tree:\" section"
      if (bad) why = why "\n  " bad " line(s) in or after the tree that are not tree nodes"
      if (why != "") { print "invalid listing:" why; exit 1 }
      print nodes, text
    }'
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# ----- the runs ---------------------------------------------------------------
echo "daxo: $daxo"
echo "node size counted: $node_size bytes (NODE_SIZE)"
echo

rows=()
for mib in "${sizes[@]}"; do
  bytes=$((mib * 1024 * 1024))
  prog=$tmp/prog$mib.dxo
  python3 "$here/gen.py" "$bytes" "$prog" --stats 2>"$tmp/gen$mib.txt"
  expect=$(sed -n 's/.*nodes=\([0-9]*\).*/\1/p' "$tmp/gen$mib.txt")
  src_bytes=$(wc -c <"$prog" | tr -d ' ')

  # One run checked in full; its listing goes through the checker, not to disk.
  set +e
  "$daxo" "$prog" 2>"$tmp/err$mib.txt" | check_listing >"$tmp/check$mib.txt"
  status=("${PIPESTATUS[@]}")
  set -e
  if [ "${status[0]}" -ne 0 ] || [ "${status[1]}" -ne 0 ] || [ -s "$tmp/err$mib.txt" ]; then
    echo "FAIL: $mib MiB program: daxo exit status ${status[0]}, listing check status ${status[1]}" >&2
    head -c 2000 "$tmp/err$mib.txt" >&2 || true
    cat "$tmp/check$mib.txt" >&2
    exit 1
  fi
  read -r nodes text <"$tmp/check$mib.txt"
  if [ -n "$expect" ] && [ "$nodes" != "$expect" ]; then
    echo "FAIL: $mib MiB program: tree has $nodes nodes, the generator made $expect" >&2
    exit 1
  fi
  tree_bytes=$((nodes * node_size + text))

  runs=$runs_small
  if [ "$mib" -ge 100 ]; then runs=$runs_large; fi
  times=()
  peak_kb=0
  for ((i = 0; i < runs; i++)); do
    t0=$(now_ns)
    if [ -n "$timer" ]; then
      "$timer" -v -o "$tmp/time.txt" "$daxo" "$prog" >/dev/null
      kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): *//p' "$tmp/time.txt")
      if [ -n "$kb" ] && [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
    else
      "$daxo" "$prog" >/dev/null
    fi
    t1=$(now_ns)
    times+=($((t1 - t0)))
  done
  med_ns=$(echo "${times[*]}" | median)
  mibs=$(awk -v b="$src_bytes" -v ns="$med_ns" 'BEGIN { printf "%.1f", (b / 1048576) / (ns / 1e9) }')
  if [ "$peak_kb" -gt 0 ]; then
    rss_mib=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')
    rss_src=$(awk -v k="$peak_kb" -v b="$src_bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    rss_tree=$(awk -v k="$peak_kb" -v t="$tree_bytes" 'BEGIN { printf "%.2f", k * 1024 / t }')
  else
    rss_mib=n/a rss_src=n/a rss_tree=n/a
  fi
  tree_mib=$(awk -v t="$tree_bytes" 'BEGIN { printf "%.1f", t / 1048576 }')
  med_ms=$(awk -v ns="$med_ns" 'BEGIN { printf "%.1f", ns / 1e6 }')
  rows+=("$mib|$runs|$med_ms|$mibs|$rss_mib|$rss_src|$nodes|$text|$tree_mib|$rss_tree")
  echo "  $mib MiB: listing valid, $nodes nodes, median $med_ms ms over $runs runs"
done

echo
printf '%-8s %4s %10s %9s %10s %8s %11s %10s %10s %9s\n' \
  "source" "runs" "median ms" "MiB/s" "peak MiB" "RSS/src" "nodes" "text B" "tree MiB" "RSS/tree"
printf '%-8s %4s %10s %9s %10s %8s %11s %10s %10s %9s\n' \
  "--------" "----" "---------" "-------" "--------" "-------" "----------" "---------" "--------" "--------"
for row in "${rows[@]}"; do
  IFS='|' read -r mib runs med_ms mibs rss_mib rss_src nodes text tree_mib rss_tree <<<"$row"
  printf '%-8s %4s %10s %9s %10s %8s %11s %10s %10s %9s\n' \
    "$mib MiB" "$runs" "$med_ms" "$mibs" "$rss_mib" "$rss_src" "$nodes" "$text" "$tree_mib" "$rss_tree"
done
echo
echo "MiB/s: source MiB per second of wall time (median, listing to /dev/null)."
echo "peak MiB: largest maximum resident set size over the timed runs."
echo "tree MiB: nodes x $node_size bytes + text bytes (names and literal texts, each + 1)."

# ----- instruction count ------------------------------------------------------
if command -v valgrind >/dev/null 2>&1; then
  prog=$tmp/prog1.dxo
  src_bytes=$(wc -c <"$prog" | tr -d ' ')
  if valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" \
      "$daxo" "$prog" >/dev/null 2>"$tmp/callgrind.log"; then
    ir=$(awk '/^(summary|totals):/ { v = $2 } END { print v }' "$tmp/callgrind.out")
    if [ -n "$ir" ]; then
      per=$(awk -v ir="$ir" -v b="$src_bytes" 'BEGIN { printf "%.1f", ir / b }')
      echo
      verdict=$(awk -v p="$per" -v g="$IR_GUARD" 'BEGIN { print (p <= g) ? "within" : "ABOVE" }')
      echo "callgrind, 1 MiB program: $ir instructions, $per per source byte ($verdict the guard of $IR_GUARD)"
    else
      echo "callgrind: no total found in its output"
    fi
  else
    echo "callgrind: valgrind failed:"
    tail -n 5 "$tmp/callgrind.log"
  fi
else
  echo
  echo "valgrind not installed: no instruction count."
fi

# ----- daxo-dump --------------------------------------------------------------
dump=${DAXO_DUMP:-$(dirname "$daxo")/dump/daxo-dump}
if [ "$quick" -eq 1 ]; then dump_mib=1; else dump_mib=10; fi
prog=$tmp/prog$dump_mib.dxo
echo
if [ ! -x "$dump" ]; then
  echo "daxo-dump not found at $dump: no figures for it (DAXO_DUMP names it)"
  exit 0
fi
src_bytes=$(wc -c <"$prog" | tr -d ' ')
# Prints "median_ms peak_kb" of RUNS_SMALL runs of the command given, output to /dev/null.
measure() {
  local times=() peak=0 kb t0 t1 i
  for ((i = 0; i < runs_small; i++)); do
    t0=$(now_ns)
    if [ -n "$timer" ]; then
      "$timer" -v -o "$tmp/time.txt" "$@" >/dev/null
      kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): *//p' "$tmp/time.txt")
      if [ -n "$kb" ] && [ "$kb" -gt "$peak" ]; then peak=$kb; fi
    else
      "$@" >/dev/null
    fi
    t1=$(now_ns)
    times+=($((t1 - t0)))
  done
  echo "$(echo "${times[*]}" | median) $peak"
}
# Counts the instructions of the command given with callgrind, on the
# program named last, and prints "per_source_byte per_output_byte": all of
# them per source byte, and those of the writing (writeOutput, and the trace
# events written as the parse makes them) per byte written. Nothing without
# valgrind.
counts() {
  command -v valgrind >/dev/null 2>&1 || return 0
  local src=${*: -1} out_bytes src_bytes
  out_bytes=$("$@" | wc -c)
  src_bytes=$(wc -c <"$src")
  valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.dump" "$@" >/dev/null 2>"$tmp/callgrind.log" || return 0
  local total writing
  total=$(awk '/^(summary|totals):/ { v = $2 } END { print v }' "$tmp/callgrind.dump")
  # A function's inclusive cost is listed once, unless a call cycle lists it
  # again above 100%, which is no cost of its own: the largest within the total.
  writing=$(callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$tmp/callgrind.dump" 2>/dev/null |
    awk -v t="$total" '/writeOutput\(|streamTraceEvent\(/ { gsub(",", "", $1); if ($1 + 0 <= t + 0 && $1 + 0 > n) n = $1 + 0 } END { printf "%d\n", n }')
  awk -v t="$total" -v w="$writing" -v s="$src_bytes" -v o="$out_bytes" \
    'BEGIN { printf "%.1f %s\n", t / s, (o > 0 && w > 0) ? sprintf("%.1f", w / o) : "n/a" }'
}
# Each view of daxo-dump is to cost at most this many times daxo's instructions
# per source byte, at most this many instructions per byte it writes, and to
# need at most this many times daxo's peak memory.
DUMP_IR_GOAL=3
DUMP_WRITE_GOAL=12
DUMP_MEMORY_GOAL=2
# Instructions are counted on the 1 MiB program: the trace writes some 130
# bytes per source byte, which callgrind takes minutes over at 10 MiB.
count_prog=$tmp/prog1.dxo
echo "daxo-dump on the $dump_mib MiB program ($dump), beside daxo's listing of it: time, peak memory"
echo "and the bytes written; instructions counted by callgrind on the 1 MiB program (instr/B: all"
echo "per source byte; instr/out B: the writing's per byte written; x daxo: the ratio to daxo's figure):"
format='%-28s %9s %8s %9s %7s %9s %8s %7s %11s\n'
# shellcheck disable=SC2059 # the format is the table's
printf "$format" "run" "median ms" "MiB/s" "peak MiB" "x daxo" "out MiB" "instr/B" "x daxo" "instr/out B"
# shellcheck disable=SC2059
printf "$format" "----------------------------" "---------" "-------" "--------" "------" "-------" "-------" "------" "-----------"
base_kb=0 base_ir=""
above=()
for what in "daxo" "daxo-dump --tree=json" "daxo-dump --tree=json --pretty" "daxo-dump --tree=json --flat" \
    "daxo-dump --tree=sexp" "daxo-dump --tree=dot" "daxo-dump --tokens=json" "daxo-dump --tokens=json --pretty" \
    "daxo-dump --tokens=text" "daxo-dump --errors=json" "daxo-dump --errors=text" "daxo-dump --trace=json" \
    "daxo-dump --trace=json --pretty" "daxo-dump --trace=text"; do
  case $what in
    daxo) cmd=("$daxo") ;;
    *) read -r -a args <<<"${what#daxo-dump }"; cmd=("$dump" "${args[@]}") ;;
  esac
  # The program is valid, so every run must end with status 0.
  set +e
  "${cmd[@]}" "$prog" >"$tmp/view.out"
  view_status=$?
  out_bytes=$(wc -c <"$tmp/view.out")
  rm -f "$tmp/view.out"
  set -e
  if [ "$view_status" -ne 0 ]; then
    echo "FAIL: $what exit status $view_status" >&2
    exit 1
  fi
  read -r ns kb < <(measure "${cmd[@]}" "$prog")
  read -r ir write_ir < <(counts "${cmd[@]}" "$count_prog"; echo)
  if [ "$what" = daxo ]; then base_kb=$kb base_ir=$ir write_ir="-"; fi
  mibs=$(awk -v b="$src_bytes" -v ns="$ns" 'BEGIN { printf "%.1f", (b / 1048576) / (ns / 1e9) }')
  ms=$(awk -v ns="$ns" 'BEGIN { printf "%.1f", ns / 1e6 }')
  out_mib=$(awk -v o="$out_bytes" 'BEGIN { printf "%.1f", o / 1048576 }')
  peak=n/a kb_ratio=n/a ir_ratio=n/a
  if [ "$kb" -gt 0 ]; then peak=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }'); fi
  if [ "$kb" -gt 0 ] && [ "$base_kb" -gt 0 ]; then
    kb_ratio=$(awk -v k="$kb" -v b="$base_kb" 'BEGIN { printf "%.2f", k / b }')
  fi
  if [ -n "$ir" ] && [ -n "$base_ir" ]; then
    ir_ratio=$(awk -v i="$ir" -v b="$base_ir" 'BEGIN { printf "%.2f", i / b }')
  fi
  # shellcheck disable=SC2059
  printf "$format" "$what" "$ms" "$mibs" "$peak" "$kb_ratio" "$out_mib" "${ir:-n/a}" "$ir_ratio" "${write_ir:-n/a}"
  if [ "$what" != daxo ]; then
    awk -v r="$ir_ratio" -v g="$DUMP_IR_GOAL" 'BEGIN { exit !(r != "n/a" && r > g) }' && above+=("$what: ${ir_ratio}x daxo's instructions")
    awk -v r="${write_ir:-n/a}" -v g="$DUMP_WRITE_GOAL" 'BEGIN { exit !(r != "n/a" && r > g) }' && above+=("$what: $write_ir instructions per byte written")
    awk -v r="$kb_ratio" -v g="$DUMP_MEMORY_GOAL" 'BEGIN { exit !(r != "n/a" && r > g) }' && above+=("$what: ${kb_ratio}x daxo's peak memory")
  fi
done
echo
echo "goals: each view at most ${DUMP_IR_GOAL}x daxo's instructions per source byte, $DUMP_WRITE_GOAL per byte written"
echo "and ${DUMP_MEMORY_GOAL}x daxo's peak memory (the errors views write a few bytes of a valid program: their"
echo "figure per byte written is that of a header alone)"
if [ "${#above[@]}" -eq 0 ]; then
  echo "all views within the goals"
else
  printf 'ABOVE the goal: %s\n' "${above[@]}"
fi
