#!/usr/bin/env bash
# A whole course: --class on three submissions (a perfect student, one that
# loses a line in one case, one that prints nothing) with -j 3 gives the
# right table, CSV and reports; a student name with a comma is quoted in the
# CSV; --max-timeouts and --budget stop a student that keeps timing out.
#   class.sh DAXO_CHECK DAXO PROJECT_ROOT
set -u
[ $# -eq 3 ] || { echo "usage: $0 DAXO_CHECK DAXO PROJECT_ROOT" >&2; exit 2; }
check=$1 daxo=$2 root=$3
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work" || exit 2
fail=0
# shellcheck source=sandboxed.sh
. "$root/check/tests/sandboxed.sh"
problem() { echo "FAIL: $*"; fail=1; }

mkdir -p suite class/alice class/bob "class/carol, jr"
for n in one two three; do cp "$root/examples/sample.dxo" "suite/$n.dxo"; done
student() {
  cp "$daxo" "class/$1/daxo"
  printf '#!/bin/sh\n%s\n' "$2" >"class/$1/lexer.sh"
  chmod +x "class/$1/lexer.sh"
}
student alice 'exec ./daxo "$1"'
student bob 'case $1 in two.dxo) ./daxo "$1" | sed 7d ;; *) exec ./daxo "$1" ;; esac'
student "carol, jr" 'exit 0'
"$check" --class class -j 3 --run ./lexer.sh --csv grades.csv --reports reports suite >table.txt 2>err
status=$?
[ "$status" -eq 1 ] || problem "--class: status $status, $(cat err)"
cat >want.csv <<'EOF'
student,score,max_score,one,three,two
alice,3,3,1,1,1
bob,2.75,3,1,1,0.75
"carol, jr",0,3,0,0,0
EOF
cmp -s grades.csv want.csv || problem "--csv: $(diff want.csv grades.csv)"
[ "$(head -n 1 table.txt)" = "$(printf 'student\tscore\tmax\tone\tthree\ttwo')" ] || problem "table: $(head -n 1 table.txt)"
grep -q "^bob	2.75	3	1	1	0.75$" table.txt || problem "table: no row for bob"
for s in alice bob "carol, jr"; do [ -s "reports/$s.txt" ] || problem "no report for $s"; done
grep -q "^FAIL two (score 0.75 of 1)" reports/bob.txt || problem "bob's report: $(head -n 3 reports/bob.txt)"
"$check" --class class --run ./lexer.sh --format=junit --reports junit suite >/dev/null 2>err
xmllint --noout --schema "$root/check/tests/junit.xsd" junit/bob.xml 2>/dev/null || problem "--format=junit --reports: bob.xml"

# A student that times out on every case: stopped after 2 in a row, or by its budget.
mkdir -p slow/dave
cp "$daxo" slow/dave/daxo
printf '#!/bin/sh\nexec sleep 30\n' >slow/dave/lexer.sh
chmod +x slow/dave/lexer.sh
(cd slow/dave && "$check" --run ./lexer.sh --timeout 0.5 --max-timeouts 2 --format=json ../../suite) >stopped.json
python3 - stopped.json <<'EOF' || fail=1
import json, sys
runs = [c["run"] for c in json.load(open(sys.argv[1]))["cases"]]
if runs != ["timeout", "timeout", "not run"]:
    print(f"FAIL: --max-timeouts 2: {runs}")
    sys.exit(1)
EOF
(cd slow/dave && "$check" --run ./lexer.sh --timeout 5 --budget 1 --format=json ../../suite) >budget.json
python3 - budget.json <<'EOF' || fail=1
import json, sys
cases = json.load(open(sys.argv[1]))["cases"]
runs = [c["run"] for c in cases]
if runs != ["timeout", "not run", "not run"] or "--budget" not in cases[1]["problem"]:
    print(f"FAIL: --budget 1: {runs}")
    sys.exit(1)
EOF
"$check" --class nosuch --run ./lexer.sh suite >/dev/null 2>err
[ $? -eq 2 ] && grep -q "cannot read the class nosuch" err || problem "--class nosuch: $(cat err)"
"$check" --class class -j 0 --run ./lexer.sh suite >/dev/null 2>err
[ $? -eq 2 ] || problem "-j 0 not refused"

[ "$fail" -eq 0 ] && echo "a class of three graded into its table, CSV and reports; slow students stopped"
exit "$fail"
