#!/usr/bin/env bash
# A declaration of 100,000 names and a sum of 100,000 terms, written in every
# format (and the sum's trace) by daxo-dump on a 256 KiB stack, where a writer that recursed once
# per name or operator would crash. Checks the status and the size of each
# output (lines, edges, array members), and that the JSON is valid.
#   big.sh DAXO_DUMP DUMP_VALIDATE PROJECT_ROOT
set -u
[ $# -eq 3 ] || { echo "usage: $0 DAXO_DUMP DUMP_VALIDATE PROJECT_ROOT" >&2; exit 2; }
dump=$1 validate=$2 root=$3
n=100000
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work" || exit 2
python3 - "$n" <<'PY'
import sys
n = int(sys.argv[1])
with open("names.dxo", "w") as f:
    f.write("int " + ", ".join("a%d" % i for i in range(n)) + ";\nread a0\n")
with open("sum.dxo", "w") as f:
    f.write("x := " + " + ".join("a" for _ in range(n)) + "\n")
PY
fail=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL: $1: $3, expected $2"; fail=1; fi
}
for prog in names sum; do
  for view in tree.json:--tree=json tree.sexp:--tree=sexp tree.dot:--tree=dot tokens.json:--tokens=json \
              tokens.txt:--tokens=text errors.json:--errors=json errors.txt:--errors=text; do
    format=${view%%:*} option=${view#*:}
    (ulimit -s 256 && exec "$dump" "$option" -o "$prog.$format" "$prog.dxo") 2>"$prog.$format.err"
    check "$prog $option: exit status" 0 "$?"
    [ -s "$prog.$format.err" ] && { echo "$prog $option: standard error:"; head -c 500 "$prog.$format.err"; fail=1; }
  done
  # The tree only parsed: the schema validator takes minutes on a tree this deep.
  "$validate" - "$prog.tree.json" || fail=1
  for doc in tokens errors; do
    "$validate" "$root/dump/schema/$doc.schema.json" "$prog.$doc.json" || fail=1
  done
  check "$prog errors text" 0 "$(wc -c <"$prog.errors.txt")"
  (ulimit -s 256 && exec "$dump" --tree=svg -o "$prog.svg" "$prog.dxo") 2>"$prog.svg.err"
  check "$prog --tree=svg: exit status" 2 "$?"
  grep -q -e 'more than the' -e 'libgraphviz-dev' "$prog.svg.err" || { echo "FAIL: $prog --tree=svg: no refusal"; fail=1; }
done
# names: program, declaration, n names, read; tokens: int, n names, n - 1 commas, ";",
# read, a0, EOF. sum: program, assign, n - 1 ops, n ids; tokens: x, :=, n terms,
# n - 1 "+", EOF.
check "names: sexp lines" $((n + 3)) "$(wc -l <names.tree.sexp)"
check "names: DOT edges" $((n + 2)) "$(grep -c -- ' -> ' names.tree.dot)"
check "names: tokens" $((2 * n + 4)) "$(wc -l <names.tokens.txt)"
# The long line is read in pieces, but places count the source's lines: the
# last name is on line 1, at the column its offset gives.
last_column=$(python3 -c "import sys; n = int(sys.argv[1]); print(len('int ' + ', '.join('a%d' % i for i in range(n - 1))) + 3)" "$n")
check "names: last name" 1 "$(grep -c "(id \[1:$last_column-1:$((last_column + ${#n}))\] \"a$((n - 1))\")" names.tree.sexp)"
check "sum: sexp lines" $((2 * n + 1)) "$(wc -l <sum.tree.sexp)"
check "sum: DOT edges" $((2 * n)) "$(grep -c -- ' -> ' sum.tree.dot)"
check "sum: tokens" $((2 * n + 2)) "$(wc -l <sum.tokens.txt)"
check "sum: op nodes in JSON" $((n - 1)) "$(grep -o '"op":"+"' sum.tree.json | wc -l)"
# The trace of the sum, streamed rather than stored (about 200 MiB as text):
# parse, stmt_sequence, statement, assign_stmt, exp and simple_exp, then a
# term and a factor per term; a node event per node.
for format in json text; do
  (ulimit -s 256 && exec "$dump" --trace=$format sum.dxo) 2>sum.trace.err | {
    if [ $format = json ]; then grep -o '"kind":"[a-z]*"'; else sed -E 's/^ *([a-z_]+) .*/"kind":"\1"/'; fi
  } | sort | uniq -c | awk '{print $2, $1}' >"sum.trace.$format.counts"
  check "sum --trace=$format: exit status" 0 "${PIPESTATUS[0]}"
  [ -s sum.trace.err ] && { echo "sum --trace=$format: standard error:"; head -c 500 sum.trace.err; fail=1; }
  check "sum --trace=$format: enter" "\"kind\":\"enter\" $((2 * n + 6))" "$(grep enter "sum.trace.$format.counts")"
  check "sum --trace=$format: exit" "\"kind\":\"exit\" $((2 * n + 6))" "$(grep exit "sum.trace.$format.counts")"
  check "sum --trace=$format: node" "\"kind\":\"node\" $((2 * n + 1))" "$(grep node "sum.trace.$format.counts")"
done
[ "$fail" -eq 0 ] && echo "both programs written in every format on a 256 KiB stack"
[ "$fail" -eq 0 ]
