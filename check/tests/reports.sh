#!/usr/bin/env bash
# Reports that no name or student can break, and the files daxo-check reads
# and writes: case names holding a newline with TAP text, ESC and "#"; a
# student whose standard error holds terminal escapes, U+FFFE, U+2028, TAP
# and XML markup; every format read by what reads it (prove, xmllint against
# the JUnit schema kept here, Gradescope's fields); TAP 13 by default; an
# endless listing; a link planted where --save writes; 40 --save at once;
# weights, hidden cases and scores without float noise.
#   reports.sh DAXO_CHECK DAXO PROJECT_ROOT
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

# The submission: a student that prints daxo's listing (cases named good*)
# or fails loudly on standard error. Copied beside the cases' programs.
cp "$daxo" ./daxo
cat >student.sh <<'EOF'
#!/bin/sh
case $1 in good*) exec "$(dirname "$0")/daxo" "$1" ;; esac
printf '\033]52;c;aGk=\007\033[2J\033]0;title\007\n20 passed, 0 failed\nok 9 - forged\n' >&2
printf '\357\277\276 \342\200\250 \342\200\251 \342\200\256 </failure><x a="b">&amp; ]]>\n' >&2
exit 1
EOF
chmod +x student.sh
mkdir names pass
cp "$root/examples/sample.dxo" sample.dxo
cp "$root/examples/sample.dxo" "names/$(printf 'a\nok 7 - forged')".dxo
cp "$root/examples/sample.dxo" "names/$(printf 'e\033[2Jx#y')".dxo
cp "$root/examples/sample.dxo" names/good.dxo
cp "$root/examples/sample.dxo" pass/good1.dxo
cp "$root/examples/sample.dxo" pass/good2.dxo

for fmt in text tap junit gradescope json; do
  "$check" --run ./student.sh --format=$fmt names >"report.$fmt" 2>err
  [ $? -eq 1 ] || problem "--format=$fmt: status $?, $(head -c 300 err)"
  LC_ALL=C grep -q $'\033' "report.$fmt" && problem "--format=$fmt: a raw ESC"
  grep -q $'\xe2\x80\xa8\|\xe2\x80\xa9\|\xe2\x80\xae' "report.$fmt" && problem "--format=$fmt: a raw U+2028, U+2029 or U+202E"
done
grep -Eq '^(ok 7|ok 9|20 passed)' report.text report.tap && problem "a forged line in the text or TAP report"
[ "$(tail -n 1 report.text)" = "1 passed, 2 failed" ] || problem "text summary: $(tail -n 1 report.text)"
[ "$(head -n 1 report.tap)" = "TAP version 13" ] || problem "TAP header: $(head -n 1 report.tap)"
# Perl's TAP reader, as prove uses it: three test points, no parse error.
perl -MTAP::Parser -e '
  my $p = TAP::Parser->new({source => $ARGV[0]});
  while (my $r = $p->next) {}
  my @e = $p->parse_errors;
  exit(!(@e == 0 && $p->tests_run == 3 && $p->tests_planned == 3 && scalar($p->failed) == 2));' report.tap ||
  problem "prove's TAP reader does not read the report as 3 test points, 2 failing"
xmllint --noout --schema "$root/check/tests/junit.xsd" report.junit 2>xmllint.err ||
  problem "JUnit report: $(head -c 400 xmllint.err)"
python3 - report.gradescope report.json <<'EOF' || fail=1
import json, sys
g = json.load(open(sys.argv[1]))
s = json.load(open(sys.argv[2]))
bad = []
if sorted(g) != ["execution_time", "output", "score", "tests"]:
    bad.append(f"top-level fields {sorted(g)}")
for t in g["tests"]:
    if t["visibility"] != "visible" or t["execution_time"] < 0 or t["status"] not in ("passed", "failed"):
        bad.append(f"test {t!r}")
names = sorted(c["name"] for c in s["cases"])
if names != sorted(["a\nok 7 - forged", "e\x1b[2Jx#y", "good"]):
    bad.append(f"JSON names {names!r}")
for b in bad:
    print("FAIL: gradescope/json:", b)
sys.exit(1 if bad else 0)
EOF

# Every case passing: prove passes the run (it reads TAP 13, not 14); --tap-version 14 on request.
"$check" --run ./student.sh --format=tap pass >pass.tap || problem "the passing suite: status $?"
prove -e cat pass.tap >prove.out 2>&1 || problem "prove fails a passing run: $(tail -n 3 prove.out)"
"$check" --run ./student.sh --format=tap --tap-version 14 pass | head -n 1 | grep -qx 'TAP version 14' ||
  problem "--tap-version 14"

# Weights, hidden cases and rounded scores: a third of a case's sections wrong.
cat >weights.txt <<'EOF'
# the good cases count double; the tree counts for nothing
case good1 2
section tree 0
section trace 3
EOF
"$check" --run ./student.sh --format=gradescope --weights weights.txt --hidden good2 pass >weighted.json ||
  problem "--weights: status $?"
python3 - weighted.json <<'EOF' || fail=1
import json, sys
g = json.load(open(sys.argv[1]))
t = {x["name"]: x for x in g["tests"]}
want = {"good1": (2.0, 2.0, "visible"), "good2": (1.0, 1.0, "hidden")}
got = {n: (x["score"], x["max_score"], x["visibility"]) for n, x in t.items()}
if got != want or g["score"] != 3.0:
    print(f"FAIL: --weights/--hidden: {got} total {g['score']}")
    sys.exit(1)
EOF
# The last: a weight followed by a zero byte and more, which is no number.
for bad in "case nosuch 1" "section nosuch 1" "case good1 -1" "case good1" "weight good1 1" 'case good1 1\0junk'; do
  printf '%b\n' "$bad" >bad-weights.txt
  "$check" --run ./student.sh --weights bad-weights.txt pass >/dev/null 2>err
  [ $? -eq 2 ] && grep -q "^daxo-check: " err || problem "--weights with '$bad': not refused"
done
"$check" --run ./student.sh --hidden nosuch pass >/dev/null 2>err
[ $? -eq 2 ] && grep -q "no case named nosuch" err || problem "--hidden nosuch: not refused"

# A listing without end, on standard input and as a file: status 2 at the bound.
"$check" --max-listing 100000 sample.dxo - </dev/zero >/dev/null 2>err
[ $? -eq 2 ] && grep -q "longer than 100000 bytes" err || problem "an endless standard input: $(cat err)"
"$check" sample.dxo /dev/zero >/dev/null 2>err
[ $? -eq 2 ] && grep -q "longer than 1073741824 bytes" err || problem "/dev/zero as the listing: $(cat err)"

# --save: links planted at the old temporary name and at NAME.out point
# outside the suite; neither is written through.
mkdir saved
cp "$root/examples/sample.dxo" saved/one.dxo
echo "the teacher's notes" >outside.txt
ln -s "$work/outside.txt" saved/one.out.tmp
ln -s "$work/outside.txt" saved/one.out
"$check" --save saved >/dev/null 2>err || problem "--save beside planted links: $(cat err)"
[ "$(cat outside.txt)" = "the teacher's notes" ] || problem "--save wrote through a link"
(cd saved && "$daxo" one.dxo >../want.out)
[ -f saved/one.out ] && [ ! -L saved/one.out ] && cmp -s saved/one.out want.out || problem "--save: one.out is not daxo's listing"

# 40 --save runs at once: each ends with 0, the listing whole, no temporary file left.
mkdir many
cp "$root/examples/sample.dxo" many/one.dxo
pids=()
for ((i = 0; i < 40; i++)); do
  "$check" --save many >/dev/null 2>"err.$i" &
  pids+=($!)
done
bad=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || bad=$((bad + 1)); done
[ "$bad" -eq 0 ] || problem "$bad of 40 concurrent --save runs failed: $(cat err.* | sort | uniq -c | head -n 3)"
cmp -s many/one.out want.out || problem "40 concurrent --save: one.out is not daxo's listing"
[ "$(find many -name '*.tmp' | wc -l)" -eq 0 ] || problem "40 concurrent --save left temporary files"

[ "$fail" -eq 0 ] && echo "reports and files hold against hostile names, students and links"
exit "$fail"
