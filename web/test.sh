#!/usr/bin/env bash
# Builds the playground and runs its tests in headless Chromium.
#   bash web/test.sh [DAXO]     (DAXO, default build/daxo: the reference for bytes no golden file holds)
# The page lands in build-web/daxo-playground.html; CHROME names another Chromium.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
daxo=${1:-$root/build/daxo}
bash "$here/build.sh" "$root/build-web"
[ -x "$daxo" ] || { echo "test.sh: no daxo at $daxo (build it first)" >&2; exit 1; }
PLAYGROUND="$root/build-web/daxo-playground.html" DAXO="$(cd "$(dirname "$daxo")" && pwd)/$(basename "$daxo")" \
  node --test --test-reporter=spec "$here/tests/"
