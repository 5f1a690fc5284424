# shellcheck shell=bash
# A build of some targets in a scratch folder, for the tests that need one
# of their own, sourced by them.
#   scratch_build SOURCE_DIR BUILD_DIR TARGET...
# Release as the normal build, without link-time optimisation, which costs
# build time and changes nothing these tests look at; CMAKE names the cmake
# (ctest passes its own). On failure, prints the log's end and returns 1.
scratch_build() {
  local src=$1 build=$2 jobs
  shift 2
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -le 4 ] || jobs=4
  mkdir -p "$build"
  if ! { "${CMAKE:-cmake}" -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF &&
    "${CMAKE:-cmake}" --build "$build" -j "$jobs" --target "$@"; } >"$build/scratch-build.log" 2>&1; then
    echo "the build of $* in $build failed:"
    tail -n 30 "$build/scratch-build.log"
    return 1
  fi
}
