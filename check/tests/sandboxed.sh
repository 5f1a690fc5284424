# Sourced by daxo-check's tests that run students in the sandbox, after
# $check and $work are set. In a sanitizer build the students run sanitized
# copies of daxo, which need far more address space than the sandbox gives
# by default: $check becomes a wrapper that asks for it.
if [ -n "${DAXO_CHECK_SANITIZED:-}" ]; then
  printf '#!/bin/sh\ncase " $* " in *" --run "*) exec "%s" --max-memory=70368744177664 "$@" ;; esac\nexec "%s" "$@"\n' \
    "$check" "$check" >"$work/daxo-check"
  chmod +x "$work/daxo-check"
  check=$work/daxo-check
fi
