#!/usr/bin/env bash
# Builds and runs every test, step by step, and stops at the first step that
# fails. A step's own output goes to logs/LABEL.log; the terminal gets one
# line per step, "LABEL: what passed (seconds)", or, when it fails, the log's
# path and its last lines.
#
# The steps: the packages; the normal build and the one under
# AddressSanitizer and UndefinedBehaviorSanitizer (each configured, built
# and tested by its workflow in CMakePresets.json); the shared conformance
# listings on both, when they are present beside the project; the
# MemorySanitizer build; the clang -Werror build; the playground in headless
# Chromium; daxo-check's TAP; formatting and static analysis; a bounded
# fuzzing run (FUZZ_SECONDS, default 120; 0 skips it).
#
# Adding a step is one line:  step "LABEL" COMMAND [ARGS...]
# The last line the command prints is the summary shown after LABEL, so it
# should say what passed ("12 passed"). The command may read its own log's
# path in STEP_LOG. "workflow PRESET" runs a preset's workflow and sums up
# its tests.
set -eu -o pipefail
cd "$(dirname "$0")/.."
exec 3>&1
root=$(pwd)
logs=$root/logs
mkdir -p "$logs"
rm -f -- "$logs"/*.log

fuzz_seconds=${FUZZ_SECONDS:-120}
case $fuzz_seconds in
  '' | *[!0-9]*) echo "test-all.sh: FUZZ_SECONDS must be a whole number of seconds, not '$fuzz_seconds'" >&2; exit 2 ;;
esac

# step LABEL COMMAND [ARGS...]: runs the command with its output in the
# step's log; prints the summary, or the log's tail and stops.
step() {
  local label=$1 start=$SECONDS status summary
  shift
  STEP_LOG=$logs/$(printf '%s' "$label" | tr -cs 'A-Za-z0-9' '-' | sed 's/^-//; s/-$//').log
  status=0
  "$@" >"$STEP_LOG" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$label: FAILED (status $status); full output in $STEP_LOG, which ends:"
    tail -n 25 "$STEP_LOG" | sed 's/^/    /'
    exit 1
  fi
  summary=$(sed '/^[[:space:]]*$/d' "$STEP_LOG" | tail -n 1)
  echo "$label: ${summary:-passed} ($((SECONDS - start)) s)"
}

# The summaries of the steps below. Each returns the status of what it runs:
# a step runs with errexit off.
# What setup.sh says while it installs also goes to the terminal (fd 3), as
# it happens: on a fresh machine this step takes most of the time.
packages() {
  bash scripts/setup.sh "$@" | tee /dev/fd/3 || return
  if grep -q '^setup.sh: installing' "$STEP_LOG"; then
    echo "installed what was missing (the build and test packages, and: $*)"
  else
    echo "all present (the build and test packages, and: $*)"
  fi
}
workflow() {
  cmake --workflow --preset "$1" || return
  local count
  count=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$STEP_LOG" | tail -n 1)
  echo "${count:-all} tests passed"
}
lint() {
  bash scripts/lint.sh || return
  # lint.sh's own count lines, when it prints them.
  local format tidy
  format=$(grep -m 1 '^all [0-9]* files formatted' "$STEP_LOG" || true)
  tidy=$(grep -m 1 '^no findings in [0-9]* files' "$STEP_LOG" || true)
  echo "clean (clang-format: ${format:-clean}; clang-tidy: ${tidy:-clean}; cppcheck: no findings)"
}

# groff and man-db, for the manual page check of the install test; the
# playground's build and its browser.
step "packages" packages groff man web chromium
step "normal build" workflow default
step "sanitizer build" workflow asan
conformance=$root/../shared/conformance/run.sh
if [ -f "$conformance" ]; then
  step "conformance (normal build)" bash "$conformance" build/daxo
  step "conformance (sanitizer build)" bash "$conformance" build-asan/daxo
else
  echo "conformance: skipped, no $conformance beside the project"
fi
step "MemorySanitizer build" bash scripts/msan.sh
step "clang -Werror build" bash scripts/clang-build.sh
step "playground (headless Chromium)" bash web/test.sh build/daxo
step "daxo-check TAP (npm tap-parser)" bash check/tests/tap.sh build
step "formatting and static analysis" lint
if [ "$fuzz_seconds" -gt 0 ]; then
  step "fuzzing" bash scripts/fuzz.sh "$fuzz_seconds"
fi
echo "all tests passed (logs in $logs)"
