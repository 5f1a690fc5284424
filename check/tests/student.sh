#!/usr/bin/env bash
# A fake student's front end for the suite tests: what it does is the case's
# name (its one argument, NAME.dxo). DAXO names the real front end.
ulimit -c 0  # no core file from the crash
case ${1%.dxo} in
  exact) exec "$DAXO" "$1" ;;
  lost_blank) "$DAXO" "$1" | sed '0,/ID, name=/s//ID,name=/' ;;
  missing_line) "$DAXO" "$1" | sed 7d ;;
  crash) "$DAXO" "$1" | head -n 4; kill -SEGV $$ ;;
  endless) while :; do :; done ;;
  gigabyte) yes "$(printf '%4000s' x)" | head -c 1073741824 ;;
  exit3) "$DAXO" "$1"; exit 3 ;;
  stdin) cat >/dev/null; exec "$DAXO" "$1" ;;
  leaves_child) (sleep 30 &); exec "$DAXO" "$1" ;;
  closes_output) exec >&-; sleep 30 ;;
  notes_pid) echo $$ >"${1%.dxo}.pid"; exec sleep 30 ;;
  joins_our_group)
    # Leaves its own group for daxo-check's, where a kill of its group misses it.
    exec python3 -c 'import os, time
os.setpgid(0, os.getpgid(os.getppid()))
time.sleep(30)' ;;
  escapes | escapes_holding_output)
    # A process that leaves the group for a session of its own, noting its
    # pid and session in NAME.pid; the second keeps the output open.
    [ "${1%.dxo}" = escapes ] && exec 3>/dev/null || exec 3>&1
    setsid sh -c 'read -r _ _ _ _ _ sid _ </proc/$$/stat; echo "$$ $sid" >"$0.pid"; exec sleep 30' "${1%.dxo}" \
      </dev/null >&3 2>/dev/null 3>&- &
    exec 3>&-
    until [ -s "${1%.dxo}.pid" ]; do sleep 0.01; done
    exec "$DAXO" "$1" ;;
  no_tree) "$DAXO" "$1" | sed '/^Syntax tree:/,$d' | sed '$d' ;;
  *) echo "student.sh: no such case: $1" >&2; exit 99 ;;
esac
