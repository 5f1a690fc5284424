#!/usr/bin/env bash
# --pretty lays JSON out as jq does: for every example and every JSON view
# (the tree nested and flat, the tokens, the errors), the output of --pretty
# is byte for byte what `jq .` prints of the one-line form; for sources with
# texts that need escaping, it is the same data.
#   pretty.sh DAXO_DUMP PROJECT_ROOT
set -u
[ $# -eq 2 ] || { echo "usage: $0 DAXO_DUMP PROJECT_ROOT" >&2; exit 2; }
dump=$1 root=$2
command -v jq >/dev/null || { echo "jq not found (Debian package jq; scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$root/examples" || exit 2
fail=0 count=0
for src in *.dxo; do
  for view in --tree=json "--tree=json --flat" --tokens=json --errors=json; do
    read -r -a options <<<"$view"
    "$dump" "${options[@]}" "$src" >"$work/one-line.json"
    "$dump" "${options[@]}" --pretty "$src" >"$work/pretty.json"
    jq . "$work/one-line.json" >"$work/jq.json" || fail=1
    if ! cmp -s "$work/jq.json" "$work/pretty.json"; then
      echo "FAIL: daxo-dump $view --pretty $src is not what jq prints:"
      diff -u --label jq --label --pretty "$work/jq.json" "$work/pretty.json" | head -n 20
      fail=1
    fi
    count=$((count + 1))
  done
done
# Texts that RapidJSON escapes (jq would escape them in other letters): the
# document laid out reads as the same data as the one-line form.
for src in "$root/dump/tests/programs/bytes.dxo" "$root/tests/listings/scan_illegal.dxo" \
  "$root/tests/listings/scan_strings.dxo"; do
  for view in --tree=json "--tree=json --flat" --tokens=json --errors=json --trace=json; do
    read -r -a options <<<"$view"
    "$dump" "${options[@]}" "$src" >"$work/one-line.json"
    "$dump" "${options[@]}" --pretty "$src" >"$work/pretty.json"
    if ! cmp -s <(jq -c . "$work/one-line.json") <(jq -c . "$work/pretty.json"); then
      echo "FAIL: daxo-dump $view --pretty $(basename "$src") is not the data of the one-line form"
      fail=1
    fi
    count=$((count + 1))
  done
done
[ "$fail" -eq 0 ] && echo "$count documents laid out as jq lays them out"
[ "$fail" -eq 0 ]
