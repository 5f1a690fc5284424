#!/usr/bin/env bash
# Installs what building and testing daxo needs and this machine lacks
# (Debian packages), and checks that CMake is as recent as the presets need.
# Safe to run again: it installs only what is missing, and prints nothing
# when nothing is. While it installs, it names each package as apt-get sets
# it up; apt-get's whole output goes to a log, shown in part when it fails.
# It waits up to APT_LOCK_WAIT seconds (default 600) for another apt-get or
# the machine's own updates to let go of the package lock.
#   setup.sh [EXTRA...]   (extras: see the case below)
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
need=()
have() { command -v "$1" >/dev/null 2>&1; }

# The oldest CMake the presets accept: cmakeMinimumRequired in CMakePresets.json.
cmake_needed() {
  tr -d ' \t\r\n' <"$root/CMakePresets.json" |
    sed -n 's/.*"cmakeMinimumRequired":{"major":\([0-9]*\),"minor":\([0-9]*\),"patch":\([0-9]*\)}.*/\1 \2 \3/p'
}

# Stops, naming both versions, when the cmake on the PATH is older than that.
check_cmake() {
  local want major minor patch version have_major have_minor have_patch
  want=$(cmake_needed)
  [ -n "$want" ] || { echo "setup.sh: cannot read cmakeMinimumRequired in CMakePresets.json" >&2; exit 1; }
  read -r major minor patch <<<"$want"
  local needed=$major.$minor
  [ "$patch" -eq 0 ] || needed=$needed.$patch
  needed="CMake $needed or later is needed (CMakePresets.json), but $(command -v cmake)"
  version=$(cmake --version 2>/dev/null |
    sed -n '1s/^cmake version \([0-9][0-9]*\)\.\([0-9][0-9]*\)\(\.\([0-9][0-9]*\)\)\{0,1\}.*/\1 \2 \4/p')
  if [ -z "$version" ]; then
    echo "setup.sh: $needed does not say which version it is" >&2
    exit 1
  fi
  read -r have_major have_minor have_patch <<<"$version"
  if [ "$have_major" -lt "$major" ] ||
    { [ "$have_major" -eq "$major" ] && { [ "$have_minor" -lt "$minor" ] ||
      { [ "$have_minor" -eq "$minor" ] && [ "${have_patch:-0}" -lt "$patch" ]; }; }; }; then
    echo "setup.sh: $needed is version $have_major.$have_minor${have_patch:+.$have_patch};" \
      "install a newer CMake (Debian 12 has 3.25) and run this again" >&2
    exit 1
  fi
}

if have cmake; then check_cmake; else need+=(cmake); fi
have g++ || need+=(g++)
have make || need+=(make)
have python3 || need+=(python3)  # generates the large test inputs
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
have strace || need+=(strace)  # injects read errors in tests/faults.sh
# daxo-dump: the JSON writer, the command-line parser, Graphviz's library for
# SVG, and the dot program its tests render with.
[ -f /usr/include/rapidjson/writer.h ] || need+=(rapidjson-dev)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/graphviz/gvc.h ] || need+=(libgraphviz-dev)
have pkg-config || need+=(pkg-config)  # finds Graphviz's library
have dot || need+=(graphviz)
have jq || need+=(jq)  # the tests read daxo-dump's JSON with it, as its users do
[ -f /usr/include/xxhash.h ] || need+=(libxxhash-dev)  # daxo-check: the section hashes
# daxo-check: its sandbox; the readers its reports' tests check them with (prove, xmllint).
have bwrap || need+=(bubblewrap)
have prove || need+=(perl)
have xmllint || need+=(libxml2-utils)
for extra in "$@"; do
  case $extra in
    clang)
      have clang++ || need+=(clang)
      # libFuzzer and the sanitizers' runtime come in a package of their own.
      compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null || need+=(libclang-rt-dev) ;;
    valgrind) have valgrind || need+=(valgrind) ;;
    time) [ -x /usr/bin/time ] || need+=(time) ;;
    groff) have groff || need+=(groff) ;;
    man) have man || need+=(man-db) ;;
    clang-format) have clang-format || need+=(clang-format) ;;
    clang-tidy) have clang-tidy || need+=(clang-tidy) ;;
    cppcheck) have cppcheck || need+=(cppcheck) ;;
    gcovr) have gcovr || need+=(gcovr) ;;
    benchmark) [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev) ;;  # the microbenchmarks
    web)  # the playground: Emscripten, node and npm for the bundle
      have em++ || need+=(emscripten)
      have node || need+=(nodejs)
      have npm || need+=(npm) ;;
    chromium) have chromium || [ -n "${CHROME:-}" ] || need+=(chromium) ;;  # the playground's tests
    *) echo "setup.sh: unknown extra '$extra'" >&2; exit 2 ;;
  esac
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif have sudo; then
    sudo=(sudo)
  else
    echo "setup.sh: installing ${need[*]} needs root or sudo" >&2
    exit 1
  fi
  log=$(mktemp "${TMPDIR:-/tmp}/daxo-setup.XXXXXX")
  echo "setup.sh: installing ${need[*]} and what they depend on (apt-get's output goes to $log, kept if it fails)"
  lock=(-o "DPkg::Lock::Timeout=${APT_LOCK_WAIT:-600}")
  apt_failed() {
    echo "setup.sh: apt-get failed; the last lines of its output (all of it in $log):" >&2
    tail -n 20 "$log" >&2
    exit 1
  }
  "${sudo[@]}" apt-get "${lock[@]}" update -q >>"$log" 2>&1 || apt_failed
  # sudo drops the environment, so the front-end setting goes through env.
  # Each package is named as it is set up, so a long install shows progress.
  set -o pipefail
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -q "${need[@]}" 2>&1 |
    tee -a "$log" | sed -un 's/^Setting up \([^ ]*\).*/setup.sh:   set up \1/p' || apt_failed
  rm -f -- "$log"
  [[ " ${need[*]} " != *" cmake "* ]] || check_cmake
fi
