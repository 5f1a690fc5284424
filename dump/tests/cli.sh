#!/usr/bin/env bash
# The command line of daxo-dump: each row gives the exit status, a file for
# standard input (or -), text that standard error must hold (or -), text that
# standard output must hold (or -), and the arguments. Runs in a scratch
# folder holding sample.dxo, mistakes.dxo, link.dxo (a hard link to
# sample.dxo), a folder d.dir and a tree too large for SVG (big.dxo).
#   cli.sh DAXO_DUMP PROJECT_ROOT SVG(ON|OFF)
set -u
[ $# -eq 3 ] || { echo "usage: $0 DAXO_DUMP PROJECT_ROOT SVG" >&2; exit 2; }
dump=$1 root=$2 svg=$3
# shellcheck source=../../tests/lib/cli-rows.sh
. "$root/tests/lib/cli-rows.sh"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cp "$root/examples/sample.dxo" "$root/examples/mistakes.dxo" "$work/"
mkdir "$work/d.dir"
ln "$work/sample.dxo" "$work/link.dxo"
{ printf 'int a0'; for ((i = 1; i < 2500; i++)); do printf ', a%d' "$i"; done; printf ';\nread a0\n'; } >"$work/big.dxo"
cd "$work" || exit 2

if [ "$svg" = ON ]; then
  svg_rows=(
    "0|-|-|<svg|--tree=svg sample.dxo"
    "2|-|more than the 2000|-|--tree=svg big.dxo"
  )
else
  svg_rows=("2|-|libgraphviz-dev|-|--tree=svg sample.dxo")
fi
rows=(
  # status | stdin | stderr holds | stdout holds | arguments
  "0|-|-|Usage: daxo-dump|--help"
  "0|-|-|daxo-dump 1.0|--version"
  "0|-|-|\"version\":2|sample.dxo"
  "0|-|-|\"file\":\"sample.dxo\"|sample"
  "0|-|-|(program|--tree=sexp sample.dxo"
  "0|-|-|\"nodes\":[{\"id\":0,\"parent\":null,\"role\":\"root\",\"kind\":\"program\"|--flat sample.dxo"
  "0|-|-|  \"tree\": {|--pretty sample.dxo"
  "1|-|-|    {|--errors=json --pretty mistakes.dxo"
  "0|-|-|      \"parent\": 0,|--tree=json --flat --pretty sample.dxo"
  "2|-|--flat is a form of --tree=json|-|--tree=sexp --flat sample.dxo"
  "2|-|--flat is a form of --tree=json|-|--tokens=json --flat sample.dxo"
  "2|-|--pretty lays out JSON|-|--tokens=text --pretty sample.dxo"
  "0|-|-|ordering=out|--tree dot sample.dxo"
  "0|-|-|INT|--tokens=text sample.dxo"
  "0|-|-|\"file\":\"sample.dxo\",\"tokens\"|--tokens=json sample.dxo"
  "0|-|-|\"file\":\"sample.dxo\",\"errors\":[]|--errors=json sample.dxo"
  "1|-|-|mistakes.dxo:|--errors=text mistakes.dxo"
  "1|-|-|\"kind\":\"syntax\"|--errors=json mistakes.dxo"
  "1|-|-|(program|--tree=sexp mistakes.dxo"
  "0|-|-|enter parse|--trace=text sample.dxo"
  "1|-|-|\"repair\":\"pretended\"|--errors=json mistakes.dxo"
  "1|-|-|\"kind\":\"skip\"|--trace=json mistakes.dxo"
  "1|mistakes.dxo|-|\"events\"|--trace json -"
  "2|-|excludes|-|--trace=text --tokens=text sample.dxo"
  "2|-|not 'yaml'|-|--trace=yaml sample.dxo"
  "2|-|error writing standard output|-|--trace=text sample.dxo >/dev/full"
  "0|sample.dxo|-|\"file\":\"<stdin>\"|-"
  "1|mistakes.dxo|-|<stdin>:|--errors=text -"
  "0|-|-|-|-o out.json sample.dxo"
  "2|-|FILE is required|-|"
  "0|-|-|E0203 two statements without \";\" between them|--explain"
  "0|-|-|# E0204: an if whose condition|--explain E0204"
  "0|-|-|## How to fix it|--explain=e0204"
  "0|-|-|-|--explain E0101 -o explained.md"
  "2|-|no error has the code 'E9999'|-|--explain E9999"
  "0|-|-|E0101 a character|--explain="
  "2|-|--explain takes no source|-|--explain E0204 sample.dxo"
  "2|-|--explain takes no source|-|--explain --errors=text"
  "2|-|error writing standard output|-|--explain E0204 >/dev/full"
  "2|-|-o took 'sample.dxo' as the output|-|-o sample.dxo"
  "2|-|--tree: needs a FORMAT (json, sexp, dot, svg), not 'sample.dxo'|-|--tree sample.dxo"
  "2|-|--errors: needs a FORMAT (json, text), not 'sample'|-|--errors sample"
  "2|-|--tokens: 1 required FORMAT missing|-|sample.dxo --tokens"
  "2|-|will not write to sample.dxo: it is the source file sample.dxo|-|-o sample.dxo sample.dxo"
  "2|-|will not write to ./sample.dxo|-|sample -o ./sample.dxo"
  "2|-|will not write to link.dxo|-|--tokens=text -o link.dxo sample.dxo"
  "2|sample.dxo|will not write to sample.dxo: it is the source file <stdin>|-|--tree=sexp -o sample.dxo -"
  "2|-|-|-|sample.dxo mistakes.dxo"
  "2|-|-|-|--bogus sample.dxo"
  "2|-|not 'xml'|-|--tree=xml sample.dxo"
  "2|-|-|-|--tokens=sexp sample.dxo"
  "2|-|excludes|-|--tree=dot --tokens=text sample.dxo"
  "2|-|cannot open missing.dxo|-|missing"
  "2|-|cannot open d.dir: Is a directory|-|d.dir"
  "2|-|cannot write|-|-o no/such/folder/out.json sample.dxo"
  "2|-|error writing|-|-o /dev/full sample.dxo"
  "2|-|error writing standard output|-|--tokens=text sample.dxo >/dev/full"
  "${svg_rows[@]}"
)
fail=0
run_cli_rows daxo-dump "$dump" "daxo-dump: " "${rows[@]}"
# No refusal above touched the source, and appending standard output to it
# is refused too.
cmp -s sample.dxo "$root/examples/sample.dxo" || { echo "FAIL: sample.dxo was changed"; fail=1; }
"$dump" --tokens=text sample.dxo >>sample.dxo 2>"$work/stderr"
got=$?
if [ "$got" -ne 2 ] || ! grep -qF 'will not write to standard output: it is the source file' "$work/stderr" ||
  ! cmp -s sample.dxo "$root/examples/sample.dxo"; then
  echo "FAIL: daxo-dump sample.dxo >>sample.dxo: status $got, or the source changed"
  fail=1
fi
# -o wrote the same document as standard output does.
"$dump" sample.dxo >"$work/direct.json"
cmp -s out.json "$work/direct.json" || { echo "FAIL: -o out.json differs from standard output"; fail=1; }
[ "$fail" -eq 0 ] && echo "${#rows[@]} rows passed"
[ "$fail" -eq 0 ]
