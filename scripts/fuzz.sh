#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each from the seed corpus for its
# share of a bounded time: daxo_fuzz (the front end) and, where daxo-dump's
# libraries are installed, daxo_fuzz_invariants (those of the records: the
# trace, the spans, the places) and daxo_fuzz_WRITER for each writer, and,
# where daxo-check is built, daxo_fuzz_compare (its comparison) and
# daxo_fuzz_weights (its reader of --weights files). Fails
# on any crash, leak, hang or sanitizer report.
#   fuzz.sh [SECONDS]     (default 120, shared among the targets)
# The build's and libFuzzer's output go to build-fuzz/build.log and
# build-fuzz/fuzz-TARGET.log; the last lines printed say what was run.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-120}
case $seconds in
  '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
bash scripts/setup.sh clang
# At most four compilers at once: the machine may be shared.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
mkdir -p build-fuzz
if ! { cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDAXO_FUZZ=ON -DDAXO_TESTS=OFF >build-fuzz/build.log 2>&1; }; then
  tail -n 25 build-fuzz/build.log
  echo "fuzz.sh: configuring the fuzz targets failed; see build-fuzz/build.log"
  exit 1
fi
mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\.\.\. \(daxo_fuzz[a-z_]*\)$/\1/p' |
  grep -v '^daxo_fuzz_replay$' | sort)
if ! cmake --build build-fuzz -j "$jobs" --target "${targets[@]}" >>build-fuzz/build.log 2>&1; then
  tail -n 25 build-fuzz/build.log
  echo "fuzz.sh: building the fuzz targets failed; see build-fuzz/build.log"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# The seeds: the corpus, and the sources (not the expected listings) of the
# examples and the golden listings.
mkdir -p "$work/seeds"
cp tests/listings/*.dxo examples/*.dxo "$work/seeds/"
seeds=(tests/fuzz/corpus "$work/seeds")
# The comparison's seeds are listings: each golden one alone (compared with
# itself) and beside the next one, after a zero byte.
mkdir -p "$work/listings"
previous=
for out in tests/listings/*.out; do
  cp "$out" "$work/listings/"
  [ -z "$previous" ] || { cat "$previous"; printf '\0'; cat "$out"; } >"$work/listings/pair-$(basename "$out")"
  previous=$out
done
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
# New inputs go to a scratch folder per target; a crashing input is left in build-fuzz/.
failed=0
for t in "${targets[@]}"; do
  log=build-fuzz/fuzz-$t.log
  mkdir -p "$work/new-$t"
  status=0
  binary=build-fuzz/$t
  target_seeds=("${seeds[@]}")
  [ "$t" != daxo_fuzz_compare ] || target_seeds=("$work/listings")
  [ "$t" != daxo_fuzz_weights ] || target_seeds=(tests/fuzz/weights)
  [ -x "$binary" ] || binary=build-fuzz/dump/$t  # the writers' targets are built with daxo-dump
  [ -x "$binary" ] || binary=build-fuzz/check/$t  # and daxo-check's comparison with daxo-check
  "$binary" -max_total_time="$share" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/"$t"- "$work/new-$t" "${target_seeds[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  added=$(find "$work/new-$t" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    echo "$t: fuzzing found a problem (status $status); the input is in build-fuzz/$t-crash-*, -leak-* or" \
      "-timeout-*, libFuzzer's output in $log"
    failed=1
    continue
  fi
  echo "$t: ${runs:-?} inputs in $share s ($((${runs:-0} / share)) a second), $added new ones found (not kept)"
done
[ "$failed" -eq 0 ] || exit 1
echo "${#targets[@]} targets fuzzed for $share s each: no crash, leak, hang or sanitizer report"
