#!/usr/bin/env bash
# daxo-dump --grammar: each form is golden/grammar.FORMAT byte for byte, the
# JSON is valid under its schema and --pretty holds the same document, -o
# writes the same, and the command lines that make no sense are refused
# with status 2: a FILE, another view, no FILE and no --grammar.
#   grammar.sh DAXO_DUMP DUMP_VALIDATE PROJECT_ROOT
# DUMP_UPDATE=1 writes the goldens instead (read every change in the diff).
set -u
[ $# -eq 3 ] || { echo "usage: $0 DAXO_DUMP DUMP_VALIDATE PROJECT_ROOT" >&2; exit 2; }
dump=$1 validate=$2 root=$3
golden=$root/dump/tests/golden
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
fail=0

for format in json text; do
  "$dump" --grammar=$format >"$work/grammar.$format" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || { echo "--grammar=$format: status $status, $(head -c 300 "$work/err")"; fail=1; }
  if [ "${DUMP_UPDATE:-0}" = 1 ]; then
    cp "$work/grammar.$format" "$golden/grammar.$format"
  elif ! cmp -s "$golden/grammar.$format" "$work/grammar.$format"; then
    echo "grammar.$format differs from the golden file:"
    diff -u --label expected --label actual "$golden/grammar.$format" "$work/grammar.$format" | head -n 60
    fail=1
  fi
  "$dump" --grammar=$format -o "$work/out.$format" || fail=1
  cmp -s "$work/out.$format" "$work/grammar.$format" || { echo "-o: not what standard output has"; fail=1; }
done
"$validate" "$root/dump/schema/grammar.schema.json" "$work/grammar.json" || fail=1
"$dump" --grammar=json --pretty >"$work/pretty.json" || fail=1
python3 - "$work/grammar.json" "$work/pretty.json" <<'PY' || fail=1
import json, sys
one, pretty = (json.load(open(p)) for p in sys.argv[1:])
if one != pretty:
    sys.exit("--pretty: not the same document")
# The table is the one the rules' sets give: no kind predicts two ways.
for d in one["decisions"]:
    if d["recovery"] not in d["alternatives"]:
        sys.exit(d["rule"] + ": the recovery is no alternative")
if one["conflicts"]:
    sys.exit("conflicts: " + json.dumps(one["conflicts"]))
PY

# Refused, with a message.
while IFS='|' read -r args; do
  # shellcheck disable=SC2086 # the arguments are words
  "$dump" $args >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q '^daxo-dump: ' "$work/err" || [ -s "$work/out" ]; then
    echo "daxo-dump $args: status $status, standard error '$(head -c 200 "$work/err")'"
    fail=1
  fi
done <<'ROWS'
--grammar=json examples/sample.dxo
--grammar=text --trace=json
--grammar=yaml
--grammar
--pretty --grammar=text

ROWS
exit $fail
