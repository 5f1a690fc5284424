#!/usr/bin/env bash
# "cmake --install" after the quick start's build: a fresh build folder in
# which only the targets scripts/run-example.sh builds (daxo and daxo-dump)
# were made, installed and checked by tests/install.sh (daxo-check and its
# page must then be absent, the rest present).
#   install_quick_start.sh PROJECT_SOURCE_DIR
# CMAKE names the cmake to use (ctest passes its own); default: cmake on PATH.
set -u
[ $# -eq 1 ] || { echo "usage: $0 PROJECT_SOURCE_DIR" >&2; exit 2; }
src=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
# The targets as run-example.sh names them.
targets=$(sed -n 's/^targets=(\(.*\))$/\1/p; s/^  targets+=(\(.*\))$/\1/p' "$src/scripts/run-example.sh" | tr '\n' ' ')
[ -n "$targets" ] || { echo "cannot find the targets in scripts/run-example.sh"; exit 1; }
# shellcheck source=tests/lib/scratch-build.sh
. "$src/tests/lib/scratch-build.sh"
# shellcheck disable=SC2086  # the target names, one word each
scratch_build "$src" "$tmp/build" $targets || exit 1
echo "built: $targets"
[ ! -e "$tmp/build/check/daxo-check" ] || { echo "daxo-check was built too: not the quick start's build"; exit 1; }
bash "$src/tests/install.sh" "$src" "$tmp/build" && echo "cmake --install after the quick start's build: what it made, installed"
