#!/usr/bin/env bash
# Makes the pictures of the documentation: docs/tree-sample.svg, the tree of
# examples/sample.dxo drawn by daxo-dump --tree=svg.
#   make-docs.sh [DAXO_DUMP]           writes docs/tree-sample.svg
#   make-docs.sh --check [DAXO_DUMP]   fails when it is not what the tool makes now
# DAXO_DUMP defaults to build/dump/daxo-dump. Status 77 (skipped) when that
# daxo-dump was built without Graphviz.
set -u
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
dump=${1:-build/dump/daxo-dump}
[ -x "$dump" ] || { echo "make-docs.sh: no daxo-dump at $dump (build it first)" >&2; exit 2; }
dump=$(cd "$(dirname "$dump")" && pwd)/$(basename "$dump")
target=docs/tree-sample.svg
tmp=$(mktemp)
trap 'rm -f -- "$tmp"' EXIT
# From the examples folder, so the picture holds no path of this machine.
(cd examples && "$dump" --tree=svg sample.dxo) >"$tmp" 2>"$tmp.err"
status=$?
if [ "$status" -ne 0 ]; then
  if grep -q libgraphviz-dev "$tmp.err"; then cat "$tmp.err"; rm -f "$tmp.err"; exit 77; fi
  cat "$tmp.err" >&2
  rm -f "$tmp.err"
  exit 1
fi
rm -f "$tmp.err"
if [ "$check" -eq 1 ]; then
  if cmp -s "$tmp" "$target"; then exit 0; fi
  echo "$target is not what daxo-dump makes now; run scripts/make-docs.sh:"
  diff -u --label "$target" --label "daxo-dump --tree=svg" "$target" "$tmp" | head -n 40
  exit 1
fi
mkdir -p docs
cp "$tmp" "$target"
echo "wrote $target"
