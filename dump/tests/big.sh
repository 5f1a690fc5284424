#!/usr/bin/env bash
# A declaration of 100,000 names and a sum of 100,000 terms, written in every
# format (and the sum's trace) by daxo-dump on a 256 KiB stack, where a
# writer that recursed once per name or operator would crash. Checks the
# status and the size of each output (lines, edges, array members), and that
# the JSON is valid. The flat
# tree of the sum and of 1000 nested ifs (the deepest the parser takes) loads
# in Python's json and in jq, which refuse the nested form of both; --pretty
# stops indenting after 64 levels.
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
with open("ifs.dxo", "w") as f:
    f.write("if x then " * 1000 + "write x" + " end" * 1000 + "\n")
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

# The flat form: sum has program, assign, n - 1 ops and n ids; ifs has the
# program, 1000 ifs with their condition and a null else each, the write and
# its id.
for prog in sum:$((2 * n + 1)) ifs:3003; do
  name=${prog%%:*} nodes=${prog#*:}
  (ulimit -s 256 && exec "$dump" --tree=json --flat -o "$name.flat.json" "$name.dxo") 2>"$name.flat.err"
  check "$name --flat: exit status" 0 "$?"
  check "$name --flat: nodes read by Python's json" "$nodes" \
    "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["nodes"]))' "$name.flat.json" 2>&1)"
  check "$name --flat: nodes read by jq" "$nodes" "$(jq '.nodes | length' "$name.flat.json" 2>&1)"
  # The nested form is what those tools cannot read: the reason for --flat.
  "$dump" -o "$name.tree.json" "$name.dxo"
  jq -e .version "$name.tree.json" >/dev/null 2>&1 && { echo "FAIL: jq read the nested $name tree"; fail=1; }
done
check "ifs --flat: nodes on the longest path from the root" 1003 "$(jq '.nodes as $a | [$a[] | . as $e | [limit(3000;
  $e | recurse(if .parent == null then empty else $a[.parent] end))] | length] | max' ifs.flat.json)"
(ulimit -s 256 && exec "$dump" --pretty -o sum.pretty.json sum.dxo)
check "sum --pretty: exit status" 0 "$?"
"$validate" - sum.pretty.json || fail=1
check "sum --pretty: widest indentation" 128 "$(awk '{ match($0, /^ */); if (RLENGTH > m) m = RLENGTH } END { print m }' sum.pretty.json)"
[ "$fail" -eq 0 ] && echo "both programs written in every format (and traced) on a 256 KiB stack, and the flat trees read by Python and jq"
[ "$fail" -eq 0 ]
