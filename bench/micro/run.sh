#!/usr/bin/env bash
# Installs what the microbenchmarks need (scripts/setup.sh benchmark: Google
# Benchmark, libbenchmark-dev), builds them in Release into build-micro/ and
# runs them; arguments go to the benchmark program, e.g.
#   bench/micro/run.sh --benchmark_filter=Scan
# The build's output goes to build-micro/build.log, shown when it fails.
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build-micro
bash "$root/scripts/setup.sh" benchmark
mkdir -p "$build"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDAXO_MICROBENCH=ON -DDAXO_TESTS=OFF &&
  cmake --build "$build" -j "$jobs" --target daxo_micro; } >"$build/build.log" 2>&1; then
  tail -n 25 "$build/build.log" >&2
  echo "bench/micro/run.sh: building failed; see $build/build.log" >&2
  exit 1
fi
exec "$build/bench/micro/daxo_micro" "$@"
