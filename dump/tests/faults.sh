#!/usr/bin/env bash
# daxo-dump under resource faults. Each run must end with the output and
# status of an undisturbed run, or with one line "daxo-dump: MESSAGE" on
# standard error and status 2: never an abort (134), a crash (139, 133), a
# hang, or status 0 or 1 with output lost. Rows:
#   alloc:   every allocation of a few programs in every format failed in
#            turn (the Nth alone, and the Nth with all after it), through
#            the LD_PRELOAD library SHIM (tests/fail_alloc.cpp);
#   address: address-space limits around the least that each format needs;
#   svg:     the picture under address-space limits, over a wide range;
#   svg_lines: Graphviz's allocations failed one by one where its text stack
#            says so without a final newline: daxo-dump's line is its own;
#   stack:   ulimit -s 16, 32 and 64 on 999, 1000 and 1001 levels of each
#            kind of nesting, in every format;
#   source:  a source over the size limit, from a file and from a pipe;
#   eintr:   a read of the source interrupted by a signal;
#   closed_stdout: every view with standard output closed.
#   faults.sh DAXO_DUMP SHIM SVG(ON|OFF) [ROW...]
set -u
[ $# -ge 3 ] || { echo "usage: $0 DAXO_DUMP SHIM SVG [ROW...]" >&2; exit 2; }
dump=$(realpath "$1") shim=$(realpath "$2") svg=$3
shift 3
# shellcheck source=../../tests/lib/fault-rows.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/lib/fault-rows.sh"
sweep=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tests/lib/alloc_sweep.py")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work" || exit 2
limit=${FAULTS_TIMEOUT:-60}
# A sanitizer's runtime must be loaded before the shim and reserves terabytes
# of shadow memory (no ulimit -v); a coverage build writes its counters at
# exit, on the main thread's stack, and that write can crash once memory ran
# out or under a small stack while daxo-dump itself was ending cleanly.
unfit=""
if nm -D "$dump" 2>/dev/null | grep -q __asan_init || nm "$dump" 2>/dev/null | grep -q __asan_init; then
  unfit="a sanitizer build cannot run under the shim or ulimit -v"
elif nm "$dump" 2>/dev/null | grep -q __gcov_dump; then
  unfit="a coverage build's exit-time counter dump can crash under these limits"
fi

formats=(--tree=json --tree=sexp --tree=dot --tokens=json --tokens=text --errors=json --errors=text)
[ "$svg" = ON ] && formats+=(--tree=svg)
# Graphviz's font library (fontconfig) rewrites the cache of a font folder
# it could not read; when allocations are being failed it can find no fonts
# and write that folder's cache empty, for every later picture on the
# machine (seen here: docs/tree-sample.svg then had other text widths).
# daxo-dump's drawing child can no longer write files where the kernel has
# Landlock; elsewhere, the pictures drawn here keep their font caches in the
# work folder.
if [ "$svg" = ON ]; then
  mkdir -p "$work/fontconfig"
  cat >"$work/fonts.conf" <<EOF_CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>$work/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF_CONF
  export FONTCONFIG_FILE="$work/fonts.conf"
  # The child that draws writes no cache (it may write no file), so the
  # caches are made first, as an installed fontconfig has them: without one
  # every picture scans the fonts, and a scan cut short by a limit on memory
  # finds fewer of them without a word.
  if command -v fc-cache >/dev/null 2>&1; then fc-cache >/dev/null 2>&1; fi
fi

python3 - <<'PY'
with open("small.dxo", "w") as f:
    f.write("int x, y;\nread x;\nif x < 10 then y := (x + 2) * 3 else write 'no' end;\nwrite y\n")
with open("broken.dxo", "w") as f:
    f.write("read x write x;\nwrite -1 @\nif x then\n")
with open("sum.dxo", "w") as f:
    f.write("write " + "+".join(["a"] * 20000) + "\n")
for n in (999, 1000, 1001):
    with open("paren%d.dxo" % n, "w") as f:
        f.write("write " + "(" * n + "x" + ")" * n + "\n")
    for kind, opens, closes in (("if", "if c then", "end"), ("repeat", "repeat", "until c"), ("do", "do", "while c")):
        with open("%s%d.dxo" % (kind, n), "w") as f:
            f.write("\n".join([opens] * n + ["x := 1"] + [closes] * n) + "\n")
PY

# accepted FORMAT WHAT WANT_STATUS: checks the run just made (out, err,
# $status) against the undisturbed one (want.out, WANT_STATUS); prints why
# not. Graphviz, in the child that draws, may say more on standard error
# first; a picture other than the undisturbed one (Graphviz's own, drawn
# without its text stack) is never passed off as the one asked for.
accepted() {
  local fmt=$1 what=$2 want=$3
  if [ "$fmt" = --tree=svg ]; then
    case $status in
    2) tail -n 1 err | grep -q '^daxo-dump: ' && return 0 ;;
    "$want") cmp -s out want.out && return 0 ;;
    esac
    echo "  $what: status $status, $(wc -c <out) bytes out, standard error '$(tail -c 200 err)'"
    return 1
  fi
  case $status in
  2)
    [ "$(wc -l <err)" -eq 1 ] && grep -q '^daxo-dump: ' err && return 0
    echo "  $what: status 2, standard error '$(head -c 200 err)'" ;;
  "$want")
    [ ! -s err ] && cmp -s out want.out && return 0
    echo "  $what: status $status, $(wc -c <out) of $(wc -c <want.out) bytes out, $(cmp out want.out 2>&1 | head -n 1), standard error '$(head -c 200 err)'" ;;
  *) echo "  $what: status $status, standard error '$(head -c 200 err)'" ;;
  esac
  return 1
}

# undisturbed FORMAT PROGRAM: the reference run, into want.out; prints its status.
undisturbed() {
  timeout "$limit" "$dump" "$1" "$2" >want.out 2>/dev/null
  echo $?
}

# ---------------------------------------------------------------------------
alloc_programs=(small.dxo broken.dxo)
# SVG runs Graphviz's thousands of allocations in the child that draws; of
# those, every SVG_STRIDE-th is failed (all of daxo-dump's own are).
SVG_STRIDE=${SVG_STRIDE:-53}

row_alloc() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 prog fmt want own svg runs=0 n
  for prog in "${alloc_programs[@]}"; do
    # The traces too: the JSON one is written while the parse runs.
    for fmt in "${formats[@]}" --trace=json --trace=text; do
      want=$(undisturbed "$fmt" "$prog")
      # Allocations before the first of Graphviz's: those all tried.
      own=0 svg=()
      [ "$fmt" = --tree=svg ] && own=400 svg=(--svg --stride "$SVG_STRIDE")
      n=$(python3 "$sweep" --shim "$shim" --want "$want" --want-out want.out --prefix "daxo-dump: " \
        --what "$fmt $prog" --own "$own" "${svg[@]}" --timeout "$limit" -- "$dump" "$fmt" "$prog") ||
        { echo "$n"; ok=0; continue; }
      runs=$((runs + n))
    done
  done
  echo "  $runs runs"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# The least address-space limit under which each format writes its whole
# output for sum.dxo (20,000 terms) is searched for; from there downwards
# every run must be accepted.
row_address() {
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 fmt want prog n
  for fmt in "${formats[@]}"; do
    prog=sum.dxo
    [ "$fmt" = --tree=svg ] && continue  # row svg
    want=$(undisturbed "$fmt" "$prog")
    n=$(python3 "$sweep" --address 2048 1048576 --want "$want" --want-out want.out --prefix "daxo-dump: " \
      --what "$fmt $prog" --timeout "$limit" -- "$dump" "$fmt" "$prog") || { echo "$n"; ok=0; }
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# The picture under address-space limits from where Graphviz cannot start
# to where it draws as usual, for a small program and 1000 parentheses:
# Graphviz may fail, crash or hang in the child that draws, never daxo-dump,
# and a picture drawn otherwise than asked (in a band where Graphviz cannot
# load its text layout and guesses the widths of texts) is an error.
row_svg() {
  [ "$svg" = ON ] || { echo "  skipped: built without Graphviz"; return 2; }
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 prog want v drawn=0 refused=0
  for prog in small.dxo paren1000.dxo; do
    want=$(undisturbed --tree=svg "$prog")
    for ((v = 16384; v <= 131072; v += 1536)); do
      (ulimit -v "$v"; exec timeout "$limit" "$dump" --tree=svg "$prog" >out 2>err)
      status=$?
      [ "$status" -eq 127 ] && grep -q -e 'error while loading' -e 'cannot allocate TLS' err && continue
      accepted --tree=svg "--tree=svg $prog under ulimit -v $v" "$want" || { ok=0; break; }
      if [ "$status" -eq 0 ]; then drawn=$((drawn + 1)); else refused=$((refused + 1)); fi
    done
  done
  echo "  $drawn drawn, $refused not drawn"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# Failed allocations from about the 1050th on (in the child that draws
# small.dxo) make Graphviz write "Error: memory allocation failure" with no
# newline; daxo-dump's own message must still be the last line, whole.
row_svg_lines() {
  [ "$svg" = ON ] || { echo "  skipped: built without Graphviz"; return 2; }
  [ -z "$unfit" ] || { echo "  skipped: $unfit"; return 2; }
  local ok=1 i want refused=0
  want=$(undisturbed --tree=svg small.dxo)
  for ((i = 1000; i <= 1150; i++)); do
    DAXO_FAIL_ALLOC=$i LD_PRELOAD=$shim timeout "$limit" "$dump" --tree=svg small.dxo >out 2>err
    status=$?
    accepted --tree=svg "--tree=svg small.dxo, allocation $i failed" "$want" || { ok=0; break; }
    [ "$status" -eq 2 ] && refused=$((refused + 1))
  done
  echo "  $refused of 151 not drawn"
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# under_stack KIB FORMAT PROGRAM: runs daxo-dump under ulimit -s KIB, into
# out, err and $status. Under 16 KiB the start-up before main (the dynamic
# loader mapping the libraries, a sanitizer's runtime) crashes now and then,
# before any of daxo-dump runs, depending on where the stack was placed:
# /bin/true about 1 start in 150, daxo-dump --version about 1 in 30, its
# sanitizer build about 1 in 8, more on a loaded machine. A run that died so
# is made again, up to 20 times. A crash of daxo-dump's own depends on the
# input and comes back every time.
under_stack() {
  local try
  for ((try = 0; try < 20; try++)); do
    (ulimit -s "$1"; exec timeout "$limit" "$dump" "$2" "$3" >out 2>err) 2>/dev/null
    status=$?
    [ "$status" -eq 139 ] && [ "$1" -le 16 ] && [ ! -s out ] && [ ! -s err ] || return 0
  done
}

row_stack() {
  nm "$dump" 2>/dev/null | grep -q __gcov_dump && { echo "  skipped: $unfit"; return 2; }
  local ok=1 kind n fmt want s
  # A sanitizer's runtime overflows a 16 KiB stack in its own start-up, before
  # main, in about 1 run in 10 (its report and status 1, so no retry can tell
  # it apart): the sanitizer build starts at 32 KiB, the normal build checks 16.
  local sizes=(16 32 64)
  if [ -n "$unfit" ]; then sizes=(32 64); echo "  16 KiB left out: a sanitizer's runtime cannot start on it"; fi
  for kind in paren if repeat "do"; do
    for n in 999 1000 1001; do
      for fmt in "${formats[@]}"; do
        want=$(undisturbed "$fmt" "$kind$n.dxo")
        for s in "${sizes[@]}"; do
          under_stack "$s" "$fmt" "$kind$n.dxo"
          # Only a refusal the undisturbed run also makes (SVG of too large a tree) is a pass with status 2.
          if [ "$status" -eq "$want" ] && cmp -s out want.out && { [ "$want" -eq 2 ] || [ ! -s err ]; }; then continue; fi
          echo "  $fmt $kind$n.dxo under ulimit -s $s: status $status (undisturbed $want), $(wc -c <out) of $(wc -c <want.out) bytes, standard error '$(head -c 200 err)'"
          ok=0
        done
      done
    done
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
row_source() {
  local ok=1 mib=64
  truncate -s $((mib * 1048576 + 1)) huge.dxo
  local rows=(
    "2|is larger than the $mib MiB|huge.dxo|--tokens=text huge.dxo"
    "2|standard input is larger than the $mib MiB|/dev/zero|--tokens=text -"
  )
  local row want_status want_err input args
  for row in "${rows[@]}"; do
    IFS='|' read -r want_status want_err input args <<<"$row"
    read -r -a argv <<<"$args"
    timeout "$limit" "$dump" "${argv[@]}" <"$input" >out 2>err
    status=$?
    if [ "$status" -ne "$want_status" ] || ! grep -q "^daxo-dump: .*$want_err" err || [ -s out ]; then
      echo "  daxo-dump $args: status $status, $(wc -c <out) bytes out, standard error '$(head -c 200 err)'"
      ok=0
    fi
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# A read of the source that a signal interrupts (EINTR, injected by strace at
# the first and the second read of it) is made again: the output is the
# undisturbed one.
row_eintr() {
  command -v strace >/dev/null 2>&1 || { echo "  skipped: strace is not installed"; return 2; }
  strace -o /dev/null true 2>/dev/null || { echo "  skipped: strace cannot trace here"; return 2; }
  python3 -c 'import sys; sys.stdout.write("x := x + 1;\n" * 20000 + "write x\n")' >long.dxo
  local want n which ok=1
  # LeakSanitizer cannot run under ptrace; a sanitizer build checks the rest.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  want=$(undisturbed --tokens=text long.dxo)
  strace -o clean.log -e trace=read,openat "$dump" --tokens=text long.dxo >/dev/null 2>&1
  # The 1-based numbers, among all reads, of those of long.dxo.
  mapfile -t reads < <(awk '/^openat\(.*"long\.dxo"/ { fd = $NF; open = 1; next }
    /^read\(/ { n++; if (open && index($0, "read(" fd ",") == 1) print n }' clean.log)
  [ "${#reads[@]}" -ge 2 ] || { echo "  expected two reads of long.dxo or more, strace saw ${#reads[@]}"; return 1; }
  for which in 1 2; do
    n=${reads[$((which - 1))]}
    strace -o inj.log -e trace=read -e "inject=read:error=EINTR:when=$n" "$dump" --tokens=text long.dxo >out 2>err
    status=$?
    grep -q "(INJECTED)" inj.log || { echo "  EINTR at read $which: not injected"; ok=0; continue; }
    [ "$status" -eq "$want" ] && cmp -s out want.out && [ ! -s err ] && continue
    echo "  EINTR at read $which of the source: status $status, $(cmp out want.out 2>&1 | head -n 1), standard error '$(head -c 200 err)'"
    ok=0
  done
  [ "$ok" -eq 1 ]
}

# ---------------------------------------------------------------------------
# Every view with standard output closed: nothing can be written, so one
# line "daxo-dump: error writing standard output" and status 2, with or
# without errors in the source; with -o FILE the view is written there as
# by an undisturbed run (the files opened on the way cannot take the
# closed stream's number).
row_closed_stdout() {
  local ok=1 prog view want
  local views=("${formats[@]}" "--tree=json --flat" "--tree=json --pretty" "--trace=json" "--trace=json --pretty"
    "--trace=text")
  for prog in small.dxo broken.dxo; do
    for view in "${views[@]}"; do
      # shellcheck disable=SC2086 # the view is words
      timeout "$limit" "$dump" $view "$prog" >&- 2>err
      status=$?
      if [ "$status" -ne 2 ] || [ "$(cat err)" != "daxo-dump: error writing standard output" ]; then
        echo "  $view $prog >&-: status $status, standard error '$(head -c 200 err)'"
        ok=0
      fi
      # shellcheck disable=SC2086
      want=$(timeout "$limit" "$dump" $view "$prog" 2>/dev/null >want.out; echo $?)
      # shellcheck disable=SC2086
      timeout "$limit" "$dump" $view -o out "$prog" >&- 2>err
      status=$?
      if [ "$status" -ne "$want" ] || ! cmp -s out want.out; then
        echo "  $view -o out $prog >&-: status $status (undisturbed $want), $(cmp out want.out 2>&1 | head -n 1)"
        ok=0
      fi
    done
  done
  [ "$ok" -eq 1 ]
}

rows=(alloc address svg svg_lines stack source eintr closed_stdout)
[ $# -gt 0 ] && rows=("$@")
run_fault_rows "${rows[@]}"
