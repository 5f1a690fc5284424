#!/usr/bin/env bash
# One row of cases.txt: runs daxo-dump on the source in every format (from
# the source's folder, by its bare name, so no path shows in the output) and
# compares each output with golden/NAME.FORMAT byte for byte; checks that
# every format gives the same exit status (1 when there are errors, else 0),
# that each JSON document is valid under its schema, and that dot renders the
# DOT without a warning. The flat tree (--flat) must be valid under its
# schema and rebuild to the nested one, and --pretty must hold the same
# document as the one-line form.
# With "trace" after the source, the trace of the parse too (.trace.json, .trace.txt).
#   golden.sh DAXO_DUMP DUMP_VALIDATE DOT PROJECT_ROOT NAME SOURCE [trace]
# DUMP_UPDATE=1 writes the goldens instead (read every change in the diff).
set -u
[ $# -eq 6 ] || [ $# -eq 7 ] || { echo "usage: $0 DAXO_DUMP DUMP_VALIDATE DOT PROJECT_ROOT NAME SOURCE [trace]" >&2; exit 2; }
dump=$1 validate=$2 dot=$3 root=$4 name=$5 src=$6 trace=${7:-}
golden=$root/dump/tests/golden
schemas=$root/dump/schema
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$(dirname "$root/$src")" || exit 2
base=$(basename "$src")
fail=0

views=(tree.json:--tree=json tree.sexp:--tree=sexp tree.dot:--tree=dot tokens.json:--tokens=json
       tokens.txt:--tokens=text errors.json:--errors=json errors.txt:--errors=text)
docs=(tree tokens errors)
if [ "$trace" = trace ]; then
  views+=(trace.json:--trace=json trace.txt:--trace=text)
  docs+=(trace)
fi
statuses=()
for view in "${views[@]}"; do
  format=${view%%:*} option=${view#*:}
  out=$work/$name.$format
  "$dump" "$option" -o "$out" "$base" 2>"$work/stderr"
  statuses+=("$option=$?")
  if [ -s "$work/stderr" ]; then
    echo "$option: standard error:"
    head -c 2000 "$work/stderr"
    fail=1
  fi
  if [ "${DUMP_UPDATE:-0}" = 1 ]; then
    cp "$out" "$golden/$name.$format"
  elif ! cmp -s "$golden/$name.$format" "$out"; then
    echo "$name.$format differs from the golden file:"
    diff -u -a --label expected --label actual "$golden/$name.$format" "$out" | head -n 60
    fail=1
  fi
done

expect=0
[ -s "$work/$name.errors.txt" ] && expect=1
for s in "${statuses[@]}"; do
  if [ "${s##*=}" != "$expect" ]; then
    echo "${s%=*}: exit status ${s##*=}, expected $expect"
    fail=1
  fi
done

for doc in "${docs[@]}"; do
  "$validate" "$schemas/$doc.schema.json" "$work/$name.$doc.json" || fail=1
done

: >"$work/stderr"
"$dump" --tree=json --flat -o "$work/flat.json" "$base" 2>>"$work/stderr"
"$validate" "$schemas/tree-flat.schema.json" "$work/flat.json" || fail=1
python3 "$root/dump/tests/flat_check.py" "$work/flat.json" "$work/$name.tree.json" || fail=1
for doc in "${docs[@]}"; do
  "$dump" --$doc=json --pretty -o "$work/pretty.json" "$base" 2>>"$work/stderr"
  python3 -c 'import json, sys; sys.exit(len({json.dumps(json.load(open(p, encoding="utf-8"))) for p in sys.argv[1:]}) != 1)' \
    "$work/pretty.json" "$work/$name.$doc.json" || { echo "--$doc=json --pretty: not the same document"; fail=1; }
done
if [ -s "$work/stderr" ]; then
  echo "--flat or --pretty: standard error:"
  head -c 2000 "$work/stderr"
  fail=1
fi

if [ -z "$dot" ]; then
  echo "dot not found (Debian package graphviz): the DOT output is not rendered"
  fail=1
elif ! "$dot" -Tsvg -o "$work/tree.svg" "$work/$name.tree.dot" 2>"$work/dot.err" || [ -s "$work/dot.err" ]; then
  echo "dot could not render $name.tree.dot cleanly:"
  head -c 2000 "$work/dot.err"
  fail=1
fi
[ "$fail" -eq 0 ]
