#!/usr/bin/env bash
# Builds with coverage instrumentation, runs the tests, and prints the line
# and branch coverage of the front end's sources. A measurement for finding
# untested behaviour, not a gate.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh gcovr
cmake -S . -B build-cov -DCMAKE_BUILD_TYPE=Debug -DDAXO_COVERAGE=ON >/dev/null
cmake --build build-cov -j "$(nproc)"
find build-cov -name '*.gcda' -delete
ctest --test-dir build-cov -j "$(nproc)" --output-on-failure >/dev/null
filters=(--filter 'driver/' --filter 'scanner/' --filter 'tree/' --filter 'parser/')
echo "== lines"
gcovr -r . --object-directory build-cov "${filters[@]}" --txt
echo "== branches"
gcovr -r . --object-directory build-cov "${filters[@]}" --txt --branches
