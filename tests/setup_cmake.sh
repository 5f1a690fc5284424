#!/usr/bin/env bash
# scripts/setup.sh against a fake cmake on the PATH: a version older than
# CMakePresets.json's cmakeMinimumRequired stops it with a message naming
# both versions, before anything is installed; a recent enough one passes.
# Fake apt-get and sudo record their calls, so nothing is really installed.
#   setup_cmake.sh PROJECT_SOURCE_DIR
set -u
[ $# -eq 1 ] || { echo "usage: $0 PROJECT_SOURCE_DIR" >&2; exit 2; }
src=$1
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
fail=0

fake=$tmp/fake
mkdir -p "$fake"
# cmake prints the first line a real one would, from FAKE_CMAKE_LINE.
# shellcheck disable=SC2016  # expanded by the fake, not here
printf '#!/bin/sh\necho "$FAKE_CMAKE_LINE"\n' >"$fake/cmake"
# apt-get logs; "install" of cmake puts the fake cmake in BIN (the case below
# where cmake is missing at first).
cat >"$fake/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$tmp/apt.calls"
case " \$* " in *" install "*" cmake "*) cp "$fake/cmake" "\$FAKE_BIN/cmake" ;; esac
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*

# case LINE STATUS TEXT: cmake --version says LINE; setup.sh must end with
# STATUS, and its standard error contain TEXT ("" for none at all).
check() {
  local line=$1 status=$2 text=$3
  rm -f "$tmp/apt.calls"
  FAKE_CMAKE_LINE=$line PATH=$fake:$PATH bash "$src/scripts/setup.sh" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL '$line': status $got, expected $status"; cat "$tmp/err"; fail=1
  fi
  if [ -z "$text" ] && [ -s "$tmp/err" ]; then
    echo "FAIL '$line': unexpected standard error:"; cat "$tmp/err"; fail=1
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$tmp/err"; then
    echo "FAIL '$line': standard error lacks '$text':"; cat "$tmp/err"; fail=1
  fi
  if [ "$status" -ne 0 ] && [ -f "$tmp/apt.calls" ]; then
    echo "FAIL '$line': apt-get ran before the version check stopped setup.sh:"; cat "$tmp/apt.calls"; fail=1
  fi
}

old="CMake 3.25 or later is needed (CMakePresets.json)"
check "cmake version 3.18.4" 1 "$old, but $fake/cmake is version 3.18.4"
check "cmake version 3.24.3" 1 "version 3.24.3"
check "cmake version 2.8.12.2" 1 "version 2.8.12"
check "cmake version 3.9.0" 1 "version 3.9.0"
check "cmake version 3.25.0" 0 ""
check "cmake version 3.25.1" 0 ""
check "cmake version 3.31.0-rc2" 0 ""
check "cmake version 4.0" 0 ""
check "cmake version 10.1.2" 0 ""
check "not cmake at all" 1 "does not say which version it is"

# No cmake at first: setup.sh installs it, then finds it too old. The PATH
# holds only the tools setup.sh uses, so cmake, g++ and the rest are missing.
bin=$tmp/bin
mkdir -p "$bin"
for tool in bash sh sed tr id mktemp tail rm cat env cp dirname tee; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
ln -s "$fake/apt-get" "$bin/apt-get"
ln -s "$fake/sudo" "$bin/sudo"
rm -f "$tmp/apt.calls"
FAKE_BIN=$bin FAKE_CMAKE_LINE="cmake version 3.20.0" PATH=$bin bash "$src/scripts/setup.sh" >"$tmp/out" 2>"$tmp/err"
got=$?
if [ "$got" -ne 1 ] || ! grep -qF "$old, but $bin/cmake is version 3.20.0" "$tmp/err"; then
  echo "FAIL missing cmake: status $got, expected 1 with the version message:"; cat "$tmp/out" "$tmp/err"; fail=1
fi
if ! grep -q 'install .* cmake' "$tmp/apt.calls" 2>/dev/null; then
  echo "FAIL missing cmake: apt-get was not asked to install cmake"; fail=1
fi

[ "$fail" -eq 0 ] && echo "setup.sh cmake version check: all cases passed"
[ "$fail" -eq 0 ]
