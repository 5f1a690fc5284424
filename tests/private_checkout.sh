#!/usr/bin/env bash
# The fault rows of tests/faults.sh from a copy of the checkout inside a
# folder only its owner may enter (mode 0700, as root's home folder is on
# Debian), built there and run as the user running the tests: no row may
# depend on another user reaching the build or the sources.
#   private_checkout.sh PROJECT_SOURCE_DIR
# CMAKE names the cmake to use (ctest passes its own); default: cmake on PATH.
set -u
[ $# -eq 1 ] || { echo "usage: $0 PROJECT_SOURCE_DIR" >&2; exit 2; }
src=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
home=$tmp/home
mkdir -m 700 "$home"
tree=$home/daxo
mkdir "$tree"
# The sources, without the build folders, logs and the playground's packages.
tar -C "$src" --exclude='./build*' --exclude=./logs --exclude=./web/node_modules --exclude=./.git -cf - . |
  tar -C "$tree" -xf - || { echo "cannot copy the checkout"; exit 1; }
[ "$(stat -c %a "$home")" = 700 ] || { echo "the folder is not private: mode $(stat -c %a "$home")"; exit 1; }

# shellcheck source=tests/lib/scratch-build.sh
. "$src/tests/lib/scratch-build.sh"
scratch_build "$tree" "$tree/build" daxo daxo_fail_alloc daxo_no_threads || exit 1
cd "$home" || exit 1
bash "$tree/tests/faults.sh" "$tree/build/daxo" "$tree/build/tests/libdaxo_fail_alloc.so" "$tree/build/tests/daxo_no_threads" \
  >"$tmp/faults.log" 2>&1
status=$?
cat "$tmp/faults.log"
# A row skipped for want of a tool is fine; one skipped because of who runs it is not.
if grep -q 'skipped:.*\(user\|permission\|Permission\)' "$tmp/faults.log"; then
  echo "a row was skipped for the user running it"
  exit 1
fi
[ "$status" -eq 0 ] && echo "the fault rows pass from a checkout in a 0700 folder, as $(id -un)"
