#!/usr/bin/env bash
# Builds and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the shared conformance
# listings when they are present beside the project, and a bounded fuzzing
# run (FUZZ_SECONDS, default 120; 0 skips it), after formatting and static
# analysis checks.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
# groff and man-db, for the manual page check of the install test.
bash scripts/setup.sh groff man

# Each workflow (CMakePresets.json) configures, builds and runs ctest.
echo "== normal build"
cmake --workflow --preset default

echo "== sanitizer build"
cmake --workflow --preset asan

if [ -x "$root/../shared/conformance/run.sh" ] || [ -f "$root/../shared/conformance/run.sh" ]; then
  echo "== conformance listings"
  bash "$root/../shared/conformance/run.sh" build/daxo
  bash "$root/../shared/conformance/run.sh" build-asan/daxo
fi
echo "== formatting and static analysis"
bash scripts/lint.sh

fuzz_seconds=${FUZZ_SECONDS:-120}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing for $fuzz_seconds s"
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
echo "all tests passed"
