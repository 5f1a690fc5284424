#!/usr/bin/env bash
# Builds with coverage instrumentation, runs the tests, and prints the line
# and branch coverage of the front end's sources. A measurement for finding
# untested behaviour, not a gate. The build's and the tests' output go to
# build-cov/coverage.log, shown in part when either fails.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh gcovr
# At most four compilers at once: the machine may be shared.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
mkdir -p build-cov
log=build-cov/coverage.log
failed() {
  tail -n 25 "$log"
  echo "coverage.sh: $1 failed; see $log"
  exit 1
}
{ cmake -S . -B build-cov -DCMAKE_BUILD_TYPE=Debug -DDAXO_COVERAGE=ON &&
  cmake --build build-cov -j "$jobs"; } >"$log" 2>&1 || failed "the coverage build"
find build-cov -name '*.gcda' -delete
ctest --test-dir build-cov -j "$jobs" --output-on-failure >>"$log" 2>&1 || failed "a test"
tests=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
filters=(--filter 'base/' --filter 'driver/' --filter 'scanner/' --filter 'tree/' --filter 'parser/')
echo "== lines"
gcovr -r . --object-directory build-cov "${filters[@]}" --txt
echo "== branches"
gcovr -r . --object-directory build-cov "${filters[@]}" --txt --branches
echo "coverage of ${tests:-all} passing tests, above (build and test output in $log)"
