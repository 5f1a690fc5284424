#!/usr/bin/env bash
# The source line and the caret of --errors=text. Each row gives a source
# (a printf format), text that the header of the report to look at holds
# (the first report that holds it is taken), the line it
# must quote and the caret line under it (printf formats too: "%8s^" is eight
# blanks and a caret). The quoted line is the source line's bytes without
# its line ending; a zero byte and each byte that is not UTF-8 is one U+FFFD
# (written M below); what Python's repr escapes is escaped as it does; the
# caret counts one column per character shown, two for a wide one, none for
# a combining mark.
#   quote.sh DAXO_DUMP
set -u
[ $# -eq 1 ] || { echo "usage: $0 DAXO_DUMP" >&2; exit 2; }
dump=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
M='\xef\xbf\xbd'
# 400 wide characters (1200 bytes), for cuts inside one on a line of several errors.
wide=$(for _ in $(seq 400); do printf '%s' '\xe4\xb8\xad'; done)
wide166=$(for _ in $(seq 166); do printf '%s' '\xe4\xb8\xad'; done)
rows=(
  # source | report holds | quoted line | caret line
  "write \0 1\n|integer 1|write $M 1|%8s^"                        # a zero byte: the line goes on after it
  "write \0 1\n|Illegal character|write $M 1|%6s^"                        # the error at the zero byte itself
  "read x ) ;\r\n|unexpected ')'|read x ) ;|%7s^"                       # CRLF: no carriage return shown
  "int x;\r\nread x ) ;\r\n|unexpected ')'|read x ) ;|%7s^"             # ... on a later line too
  "write \x80 @\n|Illegal character: '@'|write $M @|%8s^"                      # a stray continuation byte: one mark, one column
  "write \x80\xbf\xbf @\n|Illegal character: '@'|write $M$M$M @|%10s^"         # ... three of them
  "x\xe9y := 1;\n|identifier 'y'|x${M}y := 1;|%2s^"                    # a lead byte without its continuation
  "\xef\xbb\xbfwrite @\n|Illegal character: '@'|\\\\ufeffwrite @|%12s^"        # a byte-order mark is U+FEFF, escaped
  "\xef\xbb\xbfwrite @\n|'\\xbb'|\\\\ufeffwrite @|^"            # ... its second byte's error under the escape
  "write \xc2\x9b @\n|Illegal character: '@'|write \\\\x9b @|%11s^"            # U+009B, a C1 control
  "write \xe2\x80\xae @\n|Illegal character: '@'|write \\\\u202e @|%13s^"      # U+202E, right-to-left override
  "write \xe2\x81\xa6 @\n|Illegal character: '@'|write \\\\u2066 @|%13s^"      # U+2066, left-to-right isolate
  "write \xcd\xb8 @\n|Illegal character: '@'|write \\\\u0378 @|%13s^"          # U+0378, unassigned
  "write \xf4\x8f\xbf\xbf @\n|Illegal character: '@'|write \\\\U0010ffff @|%17s^"  # U+10FFFF, a noncharacter
  "write \xee\x80\x80 @\n|Illegal character: '@'|write \\\\ue000 @|%13s^"      # U+E000, private use
  "write \xc2\xa0 @\n|Illegal character: '@'|write \\\\xa0 @|%11s^"            # U+00A0, a blank other than the blank
  "write \x1b[31m @\n|'\\x1b'|write \\\\x1b[31m @|%6s^"        # an escape sequence
  "write \x7f @\n|Illegal character: '@'|write \\\\x7f @|%11s^"                # DEL
  "write 1\r+ @\n|Illegal character: '@'|write 1\\\\r+ @|%11s^"                # a carriage return inside a line
  "write '\xe4\xb8\xad' @\n|Illegal character: '@'|write '\xe4\xb8\xad' @|%11s^"      # a wide character takes two columns
  "write 'e\xcc\x81' @\n|Illegal character: '@'|write 'e\xcc\x81' @|%10s^"     # a combining mark takes none
  "write\t@\n|Illegal character: '@'|write\t@|%5s\t^"                          # a tab under a tab
  "write 1 +|end of input|write 1 +|%9s^"                            # end of input on a last line without newline
  "%300s@\n|Illegal character: '@'|%300s@|%300s^"                              # a line longer than the listing's pieces
  "%1200s@%1200s\n|Illegal character: '@'|...%500s@%499s...|%503s^"            # a long line cut on both sides
  "@%1200s\n|'@'|@%499s...|^"                               # ... on one side
  # Later reports on a line already quoted:
  "@ '\xe4\xb8\xad' \x80 # \x01 %%\n|Illegal character: '%'|@ '\xe4\xb8\xad' $M # \\\\x01 %%|%16s^"  # past marks, escapes, a wide one
  "@%1200s#%1200s\n|Illegal character: '#'|...%500s#%499s...|%503s^"        # cut on both sides
  "@${wide}#\n|Illegal character: '#'|...${wide166}#|%335s^"                # the cut moved past a character's inner bytes
  "@\r\n# \t$\r\n|Illegal character: '\$'|# \t\$|%2s\t^"                    # CRLF lines, a tab
)
fail=0
for row in "${rows[@]}"; do
  IFS='|' read -r src holds line caret <<<"$row"
  # shellcheck disable=SC2059  # the fields are printf formats
  printf "$src" >"$work/p.dxo"
  "$dump" --errors=text "$work/p.dxo" >"$work/out" 2>"$work/err"
  # shellcheck disable=SC2059
  { printf "$line"; echo; printf "$caret"; echo; } >"$work/expected"
  # The report's quote is the two lines after its header.
  HOLDS=$holds awk '/: error(\[[A-Z]+[0-9]+\])?: / && index($0, ENVIRON["HOLDS"]) && !done { getline a; getline b; print a; print b; done = 1 }' \
    "$work/out" >"$work/got"
  if ! cmp -s "$work/expected" "$work/got" || [ -s "$work/err" ]; then
    fail=1
    echo "FAIL: source $src, the report with $holds:"
    diff -a --label expected --label actual "$work/expected" "$work/got" | cut -c1-200
    head -c 300 "$work/err"
  fi
done
[ "$fail" -eq 0 ] && echo "${#rows[@]} rows passed"
[ "$fail" -eq 0 ]
