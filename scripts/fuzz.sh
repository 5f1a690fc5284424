#!/usr/bin/env bash
# Builds the libFuzzer target (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes the whole front end from the seed
# corpus for a bounded time. Fails on any crash, leak, hang or sanitizer report.
#   fuzz.sh [SECONDS]     (default 120)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-120}
bash scripts/setup.sh clang
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDAXO_FUZZ=ON -DDAXO_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target daxo_fuzz
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# The seeds: the corpus, and the sources (not the expected listings) of the
# examples and the golden listings.
mkdir -p "$work/new" "$work/seeds"
cp tests/listings/*.dxo examples/*.dxo "$work/seeds/"
seeds=(tests/fuzz/corpus "$work/seeds")
# New inputs go to the scratch folder; a crashing input is left in build-fuzz/.
build-fuzz/daxo_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/ "$work/new" "${seeds[@]}" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "fuzzing found a problem (status $status); see build-fuzz/crash-* or leak-*"; exit 1; }
