#!/usr/bin/env bash
# The command line of daxo-check: each row gives the exit status, a file for
# standard input (or -), text that standard error must hold (or -), text that
# standard output must hold (or -), and the arguments. Runs in a scratch
# folder holding sample.dxo, its listing sample.out, bad.out (the worked
# example: a blank lost in "ID, name= x"), a folder d.dir, a suite s.dir and
# late.sh, a student that passes.
# The JSON report is checked against its schema when VALIDATE is given.
#   cli.sh DAXO_CHECK DAXO VALIDATE PROJECT_ROOT
set -u
[ $# -eq 4 ] || { echo "usage: $0 DAXO_CHECK DAXO VALIDATE PROJECT_ROOT" >&2; exit 2; }
check=$1 daxo=$2 validate=$3 root=$4
# shellcheck source=../../tests/lib/cli-rows.sh
. "$root/tests/lib/cli-rows.sh"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# shellcheck source=sandboxed.sh
. "$root/check/tests/sandboxed.sh"
cp "$root/examples/sample.dxo" "$work/"
cd "$work" || exit 2
"$daxo" sample.dxo >sample.out
sed 's/ID, name= x/ID,name= x/' sample.out >bad.out
# A student's debug print among the trace: a difference there, in the trace, graded or not.
sed '6a debug: x is 3' sample.out >stray.out
mkdir d.dir s.dir
cp sample.dxo s.dir/
# A student that writes daxo's listing, closes its output and ends a little later.
cp "$daxo" daxo
printf '#!/bin/sh\n./daxo "$1"\nexec >&-\nsleep 0.3\n' >late.sh
chmod +x late.sh

rows=(
  # status | stdin | stderr holds | stdout holds | arguments
  "0|-|-|Usage: daxo-check|--help"
  "0|-|-|daxo-check 1.0|--version"
  "0|-|-|sample.out: the same as daxo's listing|sample.dxo sample.out"
  "0|-|-|the same|sample sample.out"
  "1|-|-|bad.out:6:8: differs in trace (source line 2, token \"ID, name= x\"): whitespace only|sample.dxo bad.out"
  "1|-|-|sections: banner same, echo same, trace differs, error same, tree same|sample.dxo bad.out"
  "1|bad.out|-|<stdin>:6:8:|sample.dxo -"
  "0|sample.out|-|the same|sample.dxo -"
  "1|-|-|\"same\":false|--format=json sample.dxo bad.out"
  "0|-|-|\"first\":null|--format=json sample.dxo sample.out"
  "1|-|-|not ok 1 - bad.out|--format=tap sample.dxo bad.out"
  "1|-|-|<failure message=|--format=junit sample.dxo bad.out"
  "1|-|-|\"max_score\":1.0|--format=gradescope sample.dxo bad.out"
  "0|-|-|the same|--sections echo,tree sample.dxo bad.out"
  "1|-|-|differs in trace|--sections trace sample.dxo bad.out"
  "1|-|-|expected: (hidden)|--hide-expected sample.dxo bad.out"
  "1|-|-|sections: banner same, echo same, trace differs, error same, tree same|sample.dxo stray.out"
  "1|-|-|sections: echo same, trace differs|--sections echo,trace sample.dxo stray.out"
  "2|-|unknown section 'foo'|-|--sections echo,foo sample.dxo sample.out"
  "2|-|give SOURCE and LISTING|-|sample.dxo"
  "2|-|give SOURCE and LISTING|-|"
  "2|-|give SOURCE and LISTING|-|sample.dxo sample.out bad.out"
  "2|-|cannot open missing.dxo|-|missing sample.out"
  "2|-|cannot open d.dir|-|d.dir sample.out"
  "2|-|cannot open nothere.out|-|sample.dxo nothere.out"
  "2|-|cannot open d.dir|-|sample.dxo d.dir"
  "2|-|error writing the report|-|sample.dxo bad.out >/dev/full"
  "2|-|xml not in|-|--format=xml sample.dxo sample.out"
  "2|-|--run|-|--timeout 3 sample.dxo sample.out"
  "2|-|unclosed '|-|--run ' s.dir"
  "2|-|cannot read the suite nosuch|-|--run cat nosuch"
  "2|-|no cases|-|--run cat d.dir"
  "2|-|--timeout must be more than 0|-|--run cat --timeout 0 s.dir"
  "2|-|excludes|-|--run cat --save s.dir"
  "1|-|-|could not be run: ./no-such-program: No such file|--run ./no-such-program s.dir"
  "1|-|-|0 passed, 1 failed|--run true s.dir"
  "0|-|-|1 passed, 0 failed|--run ./late.sh s.dir"
  "0|-|-|1 passed, 0 failed|--run ./late.sh --timeout 1e300 s.dir"
  "0|-|-|1 passed, 0 failed|--run ./late.sh --timeout inf s.dir"
  "1|-|-|missing lines|--run true s.dir"
  "2|-|chroot not in|-|--run true --sandbox=chroot s.dir"
  "2|-|--env BAD-NAME: give NAME or NAME=VALUE|-|--run true --env BAD-NAME s.dir"
  "2|-|--max-memory|-|--run true --max-memory 0 s.dir"
  "2|-|--run|-|--sandbox=none sample.dxo sample.out"
)
fail=0
run_cli_rows daxo-check "$check" "" "${rows[@]}"
# Closed standard streams: reading or writing them fails, as it would.
"$check" sample.dxo - <&- 2>"$work/stderr"
[ $? -eq 2 ] && grep -q "cannot read <stdin>" "$work/stderr" || { echo "FAIL: a closed standard input"; fail=1; }
"$check" sample.dxo sample.out >&- 2>"$work/stderr"
[ $? -eq 2 ] && grep -q "error writing the report" "$work/stderr" || { echo "FAIL: a closed standard output"; fail=1; }
if [ -n "$validate" ]; then
  for listing in sample.out bad.out; do
    "$check" --format=json sample.dxo "$listing" >"$work/report.json"
    "$validate" "$root/check/schema/compare.schema.json" "$work/report.json" ||
      { echo "FAIL: the JSON report of $listing is not valid under its schema"; fail=1; }
  done
fi
[ "$fail" -eq 0 ] && echo "${#rows[@]} rows passed"
[ "$fail" -eq 0 ]
