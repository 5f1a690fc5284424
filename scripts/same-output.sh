#!/usr/bin/env bash
# Compares every output of two builds of daxo and daxo-dump, byte for byte,
# on the fixtures, the examples, the conformance cases, the fuzz seeds and a
# few generated programs: standard output, standard error (with the build's
# folder written as BUILD) and the exit status of daxo and of every view of
# daxo-dump. For a change that must leave what the tools write as it was.
#   same-output.sh OLD_BUILD NEW_BUILD     (folders holding daxo and dump/daxo-dump)
# Prints the first differences and exits 1 when there are any.
set -u
export LC_ALL=C
[ $# -eq 2 ] || { echo "usage: same-output.sh OLD_BUILD NEW_BUILD" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1" && pwd) new=$(cd "$2" && pwd)
for b in "$old" "$new"; do
  if [ ! -x "$b/daxo" ] || [ ! -x "$b/dump/daxo-dump" ]; then
    echo "same-output.sh: no daxo and dump/daxo-dump in $b" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/in"
i=0
for f in "$root"/tests/listings/*.dxo "$root"/examples/*.dxo "$root"/dump/tests/programs/*.dxo \
  "$root"/../shared/conformance/cases/*.dxo "$root"/tests/fuzz/corpus/*; do
  [ -f "$f" ] || continue
  i=$((i + 1))
  cp "$f" "$work/in/$i-$(basename "${f%.dxo}").dxo"
done
for size in 3K 64K 1M; do
  for seed in 1 2; do python3 "$root/bench/gen.py" "$size" "$work/in/gen-$size-$seed.dxo" --seed "$seed"; done
done
views=("--tree=json" "--tree=json --pretty" "--tree=json --flat" "--tree=json --flat --pretty" "--tree=sexp"
  "--tree=dot" "--tree=svg" "--tokens=json" "--tokens=json --pretty" "--tokens=text" "--errors=json"
  "--errors=json --pretty" "--errors=text" "--trace=json" "--trace=json --pretty" "--trace=text")
differences=0 runs=0
# Runs one command of either build in the inputs' folder; the output in $work/out.OLD_OR_NEW.
run() {
  local which=$1 build=$2
  shift 2
  (cd "$work/in" && "$@" >"$work/out.$which" 2>"$work/err.$which"; echo "$?" >"$work/rc.$which")
  sed -i "s#$build#BUILD#g" "$work/err.$which"
}
compare() {
  local what=$1
  runs=$((runs + 1))
  for part in out err rc; do
    if ! cmp -s "$work/$part.old" "$work/$part.new"; then
      differences=$((differences + 1))
      if [ "$differences" -le 10 ]; then
        echo "DIFFERENT ($part): $what"
        diff <(head -c 100000 "$work/$part.old") <(head -c 100000 "$work/$part.new") | head -n 8
      fi
      return
    fi
  done
}
for src in "$work"/in/*.dxo; do
  name=$(basename "$src")
  size=$(stat -c %s "$src")
  run old "$old" "$old/daxo" "$name"
  run new "$new" "$new/daxo" "$name"
  compare "daxo $name"
  for view in "${views[@]}"; do
    # Graphviz lays out small trees only; the largest programs are left to the other views.
    case $view in --tree=svg) [ "$size" -le 70000 ] || continue ;; esac
    # shellcheck disable=SC2086 # the view is words
    run old "$old" "$old/dump/daxo-dump" $view "$name"
    # shellcheck disable=SC2086
    run new "$new" "$new/dump/daxo-dump" $view "$name"
    compare "daxo-dump $view $name"
  done
done
echo "$runs runs compared, $differences different"
[ "$differences" -eq 0 ]
