#!/usr/bin/env bash
# Builds daxo with MemorySanitizer (clang, origins tracked, no profile, no
# tests: GoogleTest is not instrumented) in build-msan/ and runs it over the
# golden listings, the examples and the fuzz corpus. Fails on any report of
# an uninitialised value, and on a listing that differs from its .out file.
#   msan.sh
set -u
cd "$(dirname "$0")/.." || exit 2
root=$(pwd)
bash scripts/setup.sh clang || exit 2
# The C++ runtime stays shared: linked in statically, its uninstrumented code
# would sit inside the instrumented program.
flags="-fsanitize=memory -fsanitize-memory-track-origins -fno-omit-frame-pointer"
cmake -S . -B build-msan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=memory" \
  -DDAXO_TESTS=OFF -DDAXO_STATIC_RUNTIME=OFF >/dev/null || exit 2
cmake --build build-msan -j 4 --target daxo >/dev/null || exit 2
daxo=$root/build-msan/daxo
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
export MSAN_OPTIONS=halt_on_error=1

pass=0 fail=0
# check DIR FILE: runs daxo on FILE from inside DIR; compares the listing
# with DIR/NAME.out when there is one.
check() {
  local dir=$1 file=$2 expected=
  [[ $file == *.dxo ]] && [ -f "$dir/${file%.dxo}.out" ] && expected=$dir/${file%.dxo}.out
  (cd "$dir" && "$daxo" "$file" >"$tmp/out" 2>"$tmp/err")
  local status=$? bad=
  grep -q 'MemorySanitizer' "$tmp/err" && bad+=" MemorySanitizer report;"
  [ "$status" -eq 0 ] || bad+=" status $status;"
  [ -z "$expected" ] || cmp -s "$tmp/out" "$expected" || bad+=" listing differs from ${expected#"$root"/};"
  if [ -z "$bad" ]; then pass=$((pass + 1)); return; fi
  fail=$((fail + 1))
  echo "FAIL ${dir#"$root"/}/$file:$bad"
  head -n 40 "$tmp/err"
}

for f in tests/listings/*.dxo examples/*.dxo; do check "$root/$(dirname "$f")" "$(basename "$f")"; done
# The corpus files have no extension: "./" keeps daxo from adding one.
for f in tests/fuzz/corpus/*; do check "$root/tests/fuzz/corpus" "./$(basename "$f")"; done
echo "msan: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
