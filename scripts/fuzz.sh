#!/usr/bin/env bash
# Builds the libFuzzer target (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes the whole front end from the seed
# corpus for a bounded time. Fails on any crash, leak, hang or sanitizer report.
#   fuzz.sh [SECONDS]     (default 120)
# The build's and libFuzzer's output go to build-fuzz/build.log and
# build-fuzz/fuzz.log; the last line printed says what was run.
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
  -DDAXO_FUZZ=ON -DDAXO_TESTS=OFF && cmake --build build-fuzz -j "$jobs" --target daxo_fuzz; } \
  >build-fuzz/build.log 2>&1; then
  tail -n 25 build-fuzz/build.log
  echo "fuzz.sh: building the fuzz target failed; see build-fuzz/build.log"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# The seeds: the corpus, and the sources (not the expected listings) of the
# examples and the golden listings.
mkdir -p "$work/new" "$work/seeds"
cp tests/listings/*.dxo examples/*.dxo "$work/seeds/"
seeds=(tests/fuzz/corpus "$work/seeds")
# New inputs go to the scratch folder; a crashing input is left in build-fuzz/.
log=build-fuzz/fuzz.log
status=0
build-fuzz/daxo_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/ "$work/new" "${seeds[@]}" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log"
  echo "fuzzing found a problem (status $status); the input is in build-fuzz/crash-*, leak-* or timeout-*," \
    "libFuzzer's output in $log"
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
added=$(find "$work/new" -type f | wc -l)
echo "${runs:-?} inputs run in $seconds s, $added new ones found (not kept): no crash, leak, hang or sanitizer report"
