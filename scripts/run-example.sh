#!/usr/bin/env bash
# Runs daxo on FILE, building it first when the build is missing or out of
# date. FILE is taken relative to the folder you call the script from and is
# completed as daxo completes it (a name without "." gets ".dxo"). With no
# FILE, runs examples/sample.dxo from the repository root.
#   run-example.sh [FILE]
# The build is build/ (the default preset), or the folder DAXO_BUILD names.
# A folder without CMakeCache.txt is set up (scripts/setup.sh) and configured;
# otherwise "cmake --build" alone brings daxo (and daxo-dump, when its
# libraries were found) up to date, which does nothing when it already is.
# Build output goes to run-example.log in the build folder, shown when the
# build fails; setup.sh's lines go to standard error as well.
set -eu
usage="usage: $0 [FILE]"
case $# in
  0) ;;
  1) case $1 in -h | --help) echo "$usage"; exit 0 ;; esac ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DAXO_BUILD:-$root/build}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
log=$build/run-example.log
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4

fail() {
  echo "run-example.sh: $1 failed; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
}

mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "run-example.sh: setting up and configuring $build (output in $log)" >&2
  # What setup.sh says while it installs (each package as it is set up) also
  # goes to the terminal: on a fresh machine this is most of the wait.
  bash "$root/scripts/setup.sh" 2>&1 | tee "$log" >&2
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "scripts/setup.sh"
  (cd "$root" && cmake --preset default -B "$build") >>"$log" 2>&1 ||
    { rm -f "$build/CMakeCache.txt"; fail "configuring"; }
  echo "run-example.sh: building daxo and daxo-dump" >&2
else
  : >"$log"
fi
# daxo-dump too, when the libraries it needs were found (README: "after the quick start's build").
targets=(daxo)
if grep -q '^RAPIDJSON_INCLUDE_DIR:PATH=/' "$build/CMakeCache.txt" 2>/dev/null &&
   grep -q '^CLI11_INCLUDE_DIR:PATH=/' "$build/CMakeCache.txt" 2>/dev/null; then
  targets+=(daxo-dump)
fi
cmake --build "$build" --target "${targets[@]}" -j "$jobs" >>"$log" 2>&1 || fail "building"

if [ $# -eq 0 ]; then
  cd "$root"
  exec "$build/daxo" examples/sample.dxo
fi
exec "$build/daxo" "$1"
