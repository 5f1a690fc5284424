#!/usr/bin/env bash
# Builds the playground and runs its tests in headless Chromium.
#   bash web/test.sh [DAXO]     (DAXO, default build/daxo: the reference for bytes no golden file holds)
# The page lands in build-web/daxo-playground.html; CHROME names another Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
daxo=${1:-$root/build/daxo}
[ -x "$daxo" ] || { echo "test.sh: no daxo at $daxo (build it first)" >&2; exit 1; }
bash "$here/build.sh" "$root/build-web"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
PLAYGROUND="$root/build-web/daxo-playground.html" DAXO="$daxo" \
  node --test --test-reporter=tap "$here/tests/" | tee "$log" || status=$?
passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log")
failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log")
echo "playground: ${passed:-0} passed, ${failed:-0} failed"
[ "$status" -eq 0 ] && [ "${passed:-0}" -gt 0 ]
