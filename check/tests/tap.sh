#!/usr/bin/env bash
# daxo-check's TAP report of the fake-student suite, read by npm's
# tap-parser (TAP 14; Debian's prove knows TAP only up to version 13).
# Installs web/'s npm packages when they are missing or older than the lock.
#   tap.sh [BUILD]   (BUILD: the build folder with daxo and check/daxo-check; default build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
web=$root/web
if [ ! -d "$web/node_modules" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && npm ci --no-audit --no-fund)
fi
validate=$build/dump/tests/dump_validate
[ -x "$validate" ] || validate=
tap=$(mktemp)
trap 'rm -f "$tap"' EXIT
python3 "$root/check/tests/suite.py" "$build/check/daxo-check" "$build/daxo" "$validate" "$root" --write-tap "$tap"
node "$root/check/tests/tap.mjs" "$tap"
