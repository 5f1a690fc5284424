#!/usr/bin/env bash
# Runs daxo on DIR/NAME.dxo from inside DIR and compares its standard output
# with DIR/NAME.out byte for byte; standard error must be empty, the status 0.
#   run_listing.sh DAXO DIR NAME OUTDIR
set -u
daxo=$1 dir=$2 name=$3 outdir=$4
mkdir -p "$outdir"
out="$outdir/$name.out" err="$outdir/$name.err"
(cd "$dir" && "$daxo" "$name.dxo" >"$out" 2>"$err")
status=$?
ok=1
if [ "$status" -ne 0 ]; then echo "exit status $status"; ok=0; fi
if [ -s "$err" ]; then echo "standard error:"; head -c 2000 "$err"; ok=0; fi
if ! cmp -s "$dir/$name.out" "$out"; then
  diff -u -a --label "expected $name.out" --label actual "$dir/$name.out" "$out" | head -n 60
  ok=0
fi
[ "$ok" -eq 1 ]
