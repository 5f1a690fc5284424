#!/usr/bin/env bash
# The editor grammars must know exactly the scanner's reserved words: the
# words are read from the scanner's own table, not copied here.
set -eu
root=$1
words=$(python3 - "$root/scanner/scan.cpp" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
table = re.search(r"reservedWords\[\] = \{(.*?)\};", text, re.S).group(1)
print("\n".join(re.findall(r'"(\w+)",\s*TK_\w+', table)))
PY
)
[ "$(echo "$words" | wc -l)" -eq 20 ] || { echo "could not read the reserved-word table"; exit 1; }
echo "$words" | python3 "$root/editors/check_keywords.py"
