#!/usr/bin/env bash
# need_sandbox.sh COMMAND [ARGS...]: runs the command, a test whose students
# run in daxo-check's sandbox, when bubblewrap can make namespaces here;
# otherwise says why and exits 77, which ctest reports as skipped. Inside a
# chroot and in many containers it cannot, and daxo-check then refuses every
# suite, as it should. The probe is bubblewrap's own, not daxo-check's, so
# that a fault of daxo-check's sandbox still fails the test.
set -u
if ! command -v bwrap >/dev/null 2>&1; then
  echo "skipped: bubblewrap (bwrap) is not installed"
  exit 77
fi
if ! why=$(bwrap --unshare-user --unshare-pid --unshare-ipc --unshare-net --new-session --die-with-parent \
  --ro-bind / / --proc /proc --dev /dev true 2>&1 </dev/null); then
  echo "skipped: bubblewrap cannot make its namespaces here: $why"
  exit 77
fi
exec "$@"
