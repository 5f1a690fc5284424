#!/usr/bin/env bash
# scripts/run-example.sh, called from a folder other than the repository root:
# FILE is found from that folder, extra arguments get the usage line, and the
# build is configured only when it has no CMakeCache.txt and otherwise only
# brought up to date. A fake cmake on the PATH records what the script asks
# of it; one case uses the real cmake on the build under test.
#   run_example.sh PROJECT_SOURCE_DIR BUILD_DIR DAXO
# CMAKE names the real cmake (ctest passes its own); default: cmake on PATH.
set -u
[ $# -eq 3 ] || { echo "usage: $0 PROJECT_SOURCE_DIR BUILD_DIR DAXO" >&2; exit 2; }
abs() { case $1 in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
src=$(abs "$1") real_build=$(abs "$2") daxo=$(abs "$3")
script=$src/scripts/run-example.sh
real_cmake=$(command -v "${CMAKE:-cmake}") || { echo "no cmake found"; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
fail=0

# The caller's folder, with a program in it and in a subfolder.
work=$tmp/work
mkdir -p "$work/sub"
cp "$src/examples/sum.dxo" "$work/prog.dxo"
cp "$src/examples/loops.dxo" "$work/sub/other.dxo"

# Fakes: cmake logs its arguments; "--preset ... -B DIR" writes DIR's cache;
# "--build DIR" links the real daxo into DIR, or fails when FAKE_BUILD_FAILS
# is set. apt-get and sudo only log, so setup.sh installs nothing.
fake=$tmp/fake
mkdir -p "$fake"
cat >"$fake/cmake" <<EOF
#!/usr/bin/env bash
echo "\$*" >>"$tmp/cmake.calls"
case \$1 in
  --version) echo "cmake version 3.25.1" ;;
  --preset) while [ \$# -gt 0 ] && [ "\$1" != -B ]; do shift; done
            mkdir -p "\$2" && touch "\$2/CMakeCache.txt" ;;
  --build) [ -z "\${FAKE_BUILD_FAILS:-}" ] || { echo "compiler says no"; exit 1; }
           ln -sf "$daxo" "\$2/daxo" ;;
esac
EOF
# shellcheck disable=SC2016  # expanded by the fake, not here
printf '#!/bin/sh\necho "$0 $*" >>"%s/apt.calls"\n' "$tmp" >"$fake/apt-get"
cp "$fake/apt-get" "$fake/sudo"
chmod +x "$fake"/*

# run NAME ARGS...: runs the script from $work with the fake cmake; leaves
# $tmp/NAME.out, NAME.err, NAME.status and the cmake calls in NAME.calls.
run() {
  local name=$1
  shift
  rm -f "$tmp/cmake.calls"
  (cd "$work" && PATH=$fake:$PATH bash "$script" "$@") >"$tmp/$name.out" 2>"$tmp/$name.err"
  echo $? >"$tmp/$name.status"
  # The first word of each call: --version, --preset or --build.
  if [ -f "$tmp/cmake.calls" ]; then cut -d' ' -f1 "$tmp/cmake.calls" | tr '\n' ' '; fi >"$tmp/$name.calls"
}

# expect NAME STATUS CALLS STDOUT_FILE STDERR_TEXT: the run's status, its
# cmake calls (first words), its exact standard output, and a text its
# standard error must contain ("" for an empty standard error).
expect() {
  local name=$1 status=$2 calls=$3 out=$4 err=$5
  local got_status got_calls
  got_status=$(cat "$tmp/$name.status")
  got_calls=$(cat "$tmp/$name.calls")
  if [ "$got_status" != "$status" ]; then
    echo "FAIL $name: status $got_status, expected $status"; fail=1
  fi
  if [ "$got_calls" != "$calls" ]; then
    echo "FAIL $name: cmake calls '$got_calls', expected '$calls'"; fail=1
  fi
  if ! cmp -s "$out" "$tmp/$name.out"; then
    echo "FAIL $name: standard output differs:"
    diff -u -a --label expected --label actual "$out" "$tmp/$name.out" | head -n 20
    fail=1
  fi
  if [ -z "$err" ] && [ -s "$tmp/$name.err" ]; then
    echo "FAIL $name: unexpected standard error:"; head -c 1000 "$tmp/$name.err"; fail=1
  elif [ -n "$err" ] && ! grep -qF -- "$err" "$tmp/$name.err"; then
    echo "FAIL $name: standard error lacks '$err':"; head -c 1000 "$tmp/$name.err"; fail=1
  fi
}

# What daxo itself prints for each argument, run from the same folders.
(cd "$work" && "$daxo" prog) >"$tmp/want.prog" 2>&1
(cd "$work" && "$daxo" sub/other.dxo) >"$tmp/want.other" 2>&1
(cd "$src" && "$daxo" examples/sample.dxo) >"$tmp/want.sample" 2>&1
: >"$tmp/empty"

configured=$tmp/configured
mkdir -p "$configured"
touch "$configured/CMakeCache.txt"
export DAXO_BUILD=$configured

# A configured build: only "cmake --build", then daxo from the caller's folder.
run bare_name prog
expect bare_name 0 "--build " "$tmp/want.prog" ""
run subfolder sub/other.dxo
expect subfolder 0 "--build " "$tmp/want.other" ""
run no_file
expect no_file 0 "--build " "$tmp/want.sample" ""
run missing nothere
expect missing 1 "--build " "$tmp/empty" "File nothere.dxo not found"
# Extra arguments: the usage line, and nothing built or run.
run two_files prog sub/other.dxo
expect two_files 2 "" "$tmp/empty" "usage: $script [FILE]"
run three_files a b c
expect three_files 2 "" "$tmp/empty" "usage: $script [FILE]"
# A failed build shows its log and runs nothing.
FAKE_BUILD_FAILS=1 run build_fails prog
expect build_fails 1 "--build " "$tmp/empty" "compiler says no"

# No cache: set up (setup.sh asks cmake its version), configure, build.
export DAXO_BUILD=$tmp/fresh
run fresh prog
expect fresh 0 "--version --preset --build " "$tmp/want.prog" "configuring $tmp/fresh"
# A build folder named relative to the caller's folder.
export DAXO_BUILD=relative
run relative prog
expect relative 0 "--version --preset --build " "$tmp/want.prog" "configuring $work/relative"
[ -f "$work/relative/CMakeCache.txt" ] || { echo "FAIL relative: no cache in $work/relative"; fail=1; }

# The real cmake on the build under test, which is up to date: daxo runs
# from the caller's folder with a bare name.
(cd "$work" && DAXO_BUILD=$real_build PATH=$(dirname "$real_cmake"):$PATH bash "$script" prog) \
  >"$tmp/real.out" 2>"$tmp/real.err"
echo $? >"$tmp/real.status"
: >"$tmp/real.calls"
expect real 0 "" "$tmp/want.prog" ""

[ "$fail" -eq 0 ] && echo "run-example.sh: all cases passed"
[ "$fail" -eq 0 ]
