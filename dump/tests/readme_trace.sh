#!/usr/bin/env bash
# The --trace=text of examples/sample.dxo in docs/daxo-dump.md (the block after
# "<!-- trace: sample -->") is what daxo-dump writes now.
#   readme_trace.sh DAXO_DUMP PROJECT_ROOT
set -u
[ $# -eq 2 ] || { echo "usage: $0 DAXO_DUMP PROJECT_ROOT" >&2; exit 2; }
dump=$1 root=$2
shown=$(awk '/^<!-- trace: sample -->$/ {mark = 1; next} mark && /^```$/ {if (inside) exit; inside = 1; next} inside' \
  "$root/docs/daxo-dump.md")
[ -n "$shown" ] || { echo "no trace of the sample in docs/daxo-dump.md"; exit 1; }
made=$(cd "$root/examples" && "$dump" --trace=text sample.dxo)
if [ "$shown" != "$made" ]; then
  echo "the trace of the sample in docs/daxo-dump.md is not what daxo-dump --trace=text writes:"
  diff <(printf '%s\n' "$shown") <(printf '%s\n' "$made") | head -n 40
  exit 1
fi
echo "docs/daxo-dump.md shows the sample's trace as daxo-dump writes it"
