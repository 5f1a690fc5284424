#!/usr/bin/env bash
# Large and hostile inputs, generated here rather than committed. Each row
# builds a source, runs daxo on it under a time bound, and checks the status,
# an empty standard error and the lines of the listing that matter.
#   stress.sh PATH_TO_DAXO [ROW...]     (no ROW: all of them)
set -u
daxo=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT

pass=0 fail=0
limit=${STRESS_TIMEOUT:-120}

gen() { python3 - "$@"; }

# run NAME SOURCE-FILE [STACK-KB]: runs daxo, leaving the listing in $tmp/out.
run() {
  local name=$1 src=$2 stack=${3:-}
  if [ -n "$stack" ]; then
    # The soft limit alone: daxo raises it to what the nesting limit needs, which in a sanitizer build is more.
    (ulimit -S -s "$stack"; timeout "$limit" "$daxo" "$src" >"$tmp/out" 2>"$tmp/err")
  else
    timeout "$limit" "$daxo" "$src" >"$tmp/out" 2>"$tmp/err"
  fi
  status=$?
  if [ "$status" -ne 0 ]; then echo "  $name: status $status"; head -c 1000 "$tmp/err"; return 1; fi
  if [ -s "$tmp/err" ]; then echo "  $name: standard error:"; head -c 1000 "$tmp/err"; return 1; fi
  return 0
}

# expect_count NAME PATTERN N: the listing has exactly N lines matching PATTERN.
expect_count() {
  local n
  n=$(grep -a -c -e "$2" "$tmp/out")
  [ "$n" -eq "$3" ] || { echo "  $1: $n lines match '$2', expected $3"; return 1; }
}

# expect_last NAME TEXT: the listing's last line.
expect_last() {
  local last
  last=$(tail -n 1 "$tmp/out")
  [ "$last" == "$2" ] || { echo "  $1: last line '${last:0:120}', expected '${2:0:120}'"; return 1; }
}

row_parens_1000() {
  gen 1000 > "$tmp/s.dxo" <<'PY'
import sys; n = int(sys.argv[1]); print("write " + "(" * n + "x" + ")" * n)
PY
  run parens_1000 "$tmp/s.dxo" && expect_count parens_1000 '>>>' 0 &&
    expect_last parens_1000 "      Id: x"
}

row_parens_1001() {
  gen 1001 > "$tmp/s.dxo" <<'PY'
import sys; n = int(sys.argv[1]); print("write " + "(" * n + "x" + ")" * n + "; read y")
PY
  # The line is cut into pieces of 254 bytes: the 1001st "(" lies in the fourth.
  run parens_1001 "$tmp/s.dxo" && expect_count parens_1001 '>>>' 1 &&
    expect_count parens_1001 '^>>> Syntax error at line 4: Nesting too deep$' 1 &&
    expect_count parens_1001 'ID, name= x' 0 && expect_last parens_1001 "    Write"
}

row_statements_1000() {
  # if, repeat and do statements nested 1000 deep in turn, an assignment innermost.
  gen 1000 > "$tmp/s.dxo" <<'PY'
import sys
n = int(sys.argv[1])
opens = ["if c then", "repeat", "do"]
closes = ["end", "until c", "while c"]
for i in range(n): print(opens[i % 3])
print("x := 1")
for i in reversed(range(n)): print(closes[i % 3])
PY
  run statements_1000 "$tmp/s.dxo" && expect_count statements_1000 '>>>' 0 &&
    expect_count statements_1000 "^$(printf '%*s' 2004 '')Assign to: x$" 1 &&
    expect_last statements_1000 "        Id: c"
}

row_statements_1001() {
  gen 1001 > "$tmp/s.dxo" <<'PY'
import sys
n = int(sys.argv[1])
for i in range(n): print("if c then")
print("x := 1")
for i in range(n): print("end")
PY
  run statements_1001 "$tmp/s.dxo" && expect_count statements_1001 '>>>' 1 &&
    expect_count statements_1001 '^>>> Syntax error at line 1001: Nesting too deep$' 1 &&
    expect_count statements_1001 '^ *If$' 1000 && expect_count statements_1001 'Assign to' 0
}

row_million_parens() {
  gen > "$tmp/s.dxo" <<'PY'
print("write")
for i in range(100000): print("(" * 10)
PY
  run million_parens "$tmp/s.dxo" && expect_count million_parens 'Nesting too deep' 1 &&
    expect_count million_parens '>>>' 1 && expect_last million_parens "    Write"
}

row_million_ifs() {
  gen > "$tmp/s.dxo" <<'PY'
for i in range(1000000): print("if x then")
PY
  run million_ifs "$tmp/s.dxo" && expect_count million_ifs 'Nesting too deep' 1 &&
    expect_count million_ifs '>>>' 1 && expect_count million_ifs '^ *If$' 1000
}

row_long_line() {
  # One line of 10 MB: words, numbers and operators with no newline until the end.
  gen > "$tmp/s.dxo" <<'PY'
import sys
unit = "x := x + 1; "
sys.stdout.write("x := 0; " + unit * (10 * 1024 * 1024 // len(unit)) + "write x\n")
PY
  run long_line "$tmp/s.dxo" && expect_count long_line '>>>' 0 && expect_last long_line "      Id: x"
}

row_empty_lines() {
  gen > "$tmp/s.dxo" <<'PY'
import sys; sys.stdout.write("\n" * 200000 + "write 1\n")
PY
  run empty_lines "$tmp/s.dxo" && expect_count empty_lines '^200001: write 1$' 1 &&
    expect_count empty_lines '^	200002: EOF$' 1 && expect_last empty_lines "      Const: Integer: 1"
}

row_random_bytes() {
  gen > "$tmp/s.dxo" <<'PY'
import random, sys
r = random.Random(20261221)
sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(1 << 20)))
PY
  run random_bytes "$tmp/s.dxo" && expect_count random_bytes '^Syntax tree:$' 1
}

row_many_names() {
  # The outline indents each further name one level deeper: about 25 MB of listing.
  gen 5000 > "$tmp/s.dxo" <<'PY'
import sys
n = int(sys.argv[1])
print("int " + ", ".join("v%d" % i for i in range(n)) + ";")
print("read v0")
PY
  run many_names "$tmp/s.dxo" 256 && expect_count many_names '>>>' 0 &&
    expect_count many_names '^ *Id: v' 5000 &&
    expect_count many_names "^$(printf '%*s' 10004 '')Id: v4999$" 1 && expect_last many_names "    Read: v0"
}

row_long_sum() {
  gen 5000 > "$tmp/s.dxo" <<'PY'
import sys
n = int(sys.argv[1])
lines = ["+".join(["a"] * 20) for i in range(n // 20)]
print("write " + "+\n".join(lines))
PY
  run long_sum "$tmp/s.dxo" 256 && expect_count long_sum '>>>' 0 && expect_count long_sum '^ *Op: +$' 4999 &&
    expect_last long_sum "        Id: a"
}

row_open_comment() {
  # Lines of 1041 bytes come in five pieces each: the end of input is met at line 5001.
  gen > "$tmp/s.dxo" <<'PY'
import sys
sys.stdout.write("write 1 {" + ("comment text " * 80 + "\n") * 1000)
PY
  run open_comment "$tmp/s.dxo" && expect_count open_comment '^	5001: ERROR Uncomplete comment,} expected! :$' 1 &&
    expect_last open_comment "      Const: Integer: 1"
}

rows=(parens_1000 parens_1001 statements_1000 statements_1001 million_parens million_ifs long_line
      empty_lines random_bytes many_names long_sum open_comment)
[ $# -gt 0 ] && rows=("$@")
for r in "${rows[@]}"; do
  start=$(date +%s%N)
  if "row_$r"; then
    pass=$((pass + 1))
    printf 'ok   %-16s %6d ms\n' "$r" "$(( ($(date +%s%N) - start) / 1000000 ))"
  else
    fail=$((fail + 1))
    echo "FAIL $r"
  fi
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
