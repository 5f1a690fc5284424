#!/usr/bin/env bash
# Builds and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the shared conformance
# listings when they are present beside the project, and a bounded fuzzing
# run (FUZZ_SECONDS, default 120; 0 skips it).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
bash scripts/setup.sh

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDAXO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure

if [ -x "$root/../shared/conformance/run.sh" ] || [ -f "$root/../shared/conformance/run.sh" ]; then
  echo "== conformance listings"
  bash "$root/../shared/conformance/run.sh" build/daxo
  bash "$root/../shared/conformance/run.sh" build-asan/daxo
fi
fuzz_seconds=${FUZZ_SECONDS:-120}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing for $fuzz_seconds s"
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
echo "all tests passed"
