#!/usr/bin/env bash
# The command line, as a user meets it: each row runs daxo with some
# arguments in a scratch folder and checks the exit status, standard error
# and the start of standard output.
#   driver.sh PATH_TO_DAXO
set -u
daxo=$1
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
cd "$tmp" || exit 2


printf 'write 1\n' > prog.dxo
printf 'write 2\n' > prog.
printf 'write 3\n' > .dxo
mkdir -p sub.d dir.dxo plain
printf 'write 4\n' > sub.d/prog
# A path of over 300 characters, none of them a ".".
long=$(printf 'folder%.0s/' $(seq 1 50))prog
mkdir -p "$(dirname "$long")"
printf 'write 5\n' > "$long.dxo"

fail=0 pass=0
# check NAME STATUS STDERR BANNER -- ARGS...
#   BANNER is the expected second line of standard output, or "" for no output at all.
check() {
  local name=$1 want_status=$2 want_err=$3 want_banner=$4
  shift 5
  "$daxo" "$@" >out 2>err
  local status=$?
  local ok=1
  [ "$status" -eq "$want_status" ] || { echo "  status $status, expected $want_status"; ok=0; }
  [ "$(cat err)" == "$want_err" ] || { echo "  stderr: $(head -c 300 err)"; echo "  expected: $want_err"; ok=0; }
  if [ -z "$want_banner" ]; then
    [ ! -s out ] || { echo "  unexpected standard output"; ok=0; }
  else
    [ "$(sed -n 2p out)" == "$want_banner" ] || { echo "  banner: $(sed -n 2p out)"; ok=0; }
    [ "$(head -c 1 out | od -An -c | tr -d ' ')" == '\n' ] || { echo "  no empty first line"; ok=0; }
  fi
  if [ "$ok" -eq 1 ]; then pass=$((pass + 1)); else echo "FAIL $name"; fail=$((fail + 1)); fi
}

usage="usage: $daxo <filename>"
check "no argument"          1 "$usage" "" --
check "two arguments"        1 "$usage" "" -- prog.dxo prog.dxo
check "three arguments"      1 "$usage" "" -- a b c
check "completed and found"  0 "" "DAXO COMPILATION: prog.dxo" -- prog
check "given in full"        0 "" "DAXO COMPILATION: prog.dxo" -- prog.dxo
check "completed, not found" 1 "File missing.dxo not found" "" -- missing
check "with a dot, not found" 1 "File missing.txt not found" "" -- missing.txt
check "trailing dot"         0 "" "DAXO COMPILATION: prog." -- prog.
check "dot in a folder name" 0 "" "DAXO COMPILATION: sub.d/prog" -- sub.d/prog
check "empty argument"       0 "" "DAXO COMPILATION: .dxo" -- ""
check "a directory"          1 "File dir.dxo not found" "" -- dir
check "a directory, in full" 1 "File sub.d not found" "" -- sub.d
check "a long name"          0 "" "DAXO COMPILATION: $long.dxo" -- "$long"
check "a long missing name"  1 "File ${long}x.dxo not found" "" -- "${long}x"

# The program's own name as invoked appears in the usage line.
ln -s "$daxo" mydaxo
./mydaxo >out 2>err; status=$?
if [ "$status" -eq 1 ] && [ "$(cat err)" == "usage: ./mydaxo <filename>" ]; then pass=$((pass + 1)); else
  echo "FAIL usage names the program as invoked: $(cat err)"; fail=$((fail + 1)); fi

# An empty source still gets its listing, with status 0.
: > e.dxo
"$daxo" e.dxo >out 2>err; status=$?
expected=$'\nDAXO COMPILATION: e.dxo\n\t1: EOF\n\n>>> Syntax error at line 1: unexpected token -> EOF\n\t2: EOF\n\nSyntax tree:\n  Program'
if [ "$status" -eq 0 ] && [ ! -s err ] && [ "$(cat out)" == "$expected" ] && [ "$(tail -c 1 out | od -An -c | tr -d ' ')" == '\n' ]; then
  pass=$((pass + 1)); else echo "FAIL empty source"; fail=$((fail + 1)); fi

# A listing that cannot be written is a failure, not a success.
if [ -w /dev/full ]; then
  "$daxo" prog.dxo >/dev/full 2>err; status=$?
  if [ "$status" -eq 1 ] && [ "$(cat err)" == "Error writing listing" ]; then pass=$((pass + 1)); else
    echo "FAIL /dev/full: status $status, stderr $(cat err)"; fail=$((fail + 1)); fi
fi

# A reader that stops early ends daxo by the pipe signal, silently.
python3 -c 'import sys; sys.stdout.write("write 1;\n" * 200000)' > big.dxo 2>/dev/null ||
  for i in $(seq 1 200000); do echo 'write 1;'; done > big.dxo
(trap - PIPE; "$daxo" big.dxo 2>err | head -n 1 >/dev/null; echo "${PIPESTATUS[0]}" > st)
status=$(cat st)
if [ "$status" -eq 141 ] && [ ! -s err ]; then pass=$((pass + 1)); else
  echo "FAIL early-closed pipe: status $status, stderr $(head -c 200 err)"; fail=$((fail + 1)); fi

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
