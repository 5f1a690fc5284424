#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands there: the
# program, which must list examples/sample.dxo as the build's own listing
# does, and the manual page, which man must format without a warning and
# whose quoted literals must come out at 80 columns exactly as written;
# daxo-dump and daxo-check with their pages exactly when the build made
# them, and daxo-dump's catalogue of errors with it; the editor files; the playground page when it has been made.
#   install.sh PROJECT_SOURCE_DIR BUILD_DIR
# CMAKE names the cmake to use (ctest passes its own); default: cmake on PATH.
set -u
[ $# -eq 2 ] || { echo "usage: $0 PROJECT_SOURCE_DIR BUILD_DIR" >&2; exit 2; }
src=$1 build=$2
cmake=${CMAKE:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
prefix=$tmp/prefix
fail=0

if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  echo "cmake --install failed:"
  cat "$tmp/install.log"
  exit 1
fi

daxo=$prefix/bin/daxo
page=$prefix/share/man/man1/daxo.1
[ -x "$daxo" ] || { echo "missing or not executable: bin/daxo"; fail=1; }
[ -f "$page" ] || { echo "missing: share/man/man1/daxo.1"; fail=1; }
# A tool's manual page as man shows it at 80 columns, without a warning
# (skipped without man); false, with what man said, otherwise.
page_formats() {
  command -v man >/dev/null 2>&1 || return 0
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$1" 2>&1 >/dev/null | cmp -s - /dev/null && return 0
  echo "man -l $(basename "$1") warned or failed:"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$1" 2>&1 >/dev/null
  return 1
}

# daxo-dump and its page, beside daxo's, when the build made it.
if [ -x "$build/dump/daxo-dump" ]; then
  dump_page=$prefix/share/man/man1/daxo-dump.1
  if [ ! -x "$prefix/bin/daxo-dump" ] || [ ! -f "$dump_page" ]; then
    echo "missing: bin/daxo-dump or share/man/man1/daxo-dump.1"
    fail=1
  else
    (cd "$src/examples" && "$prefix/bin/daxo-dump" sample.dxo) >"$tmp/dump.json"
    (cd "$src/examples" && "$build/dump/daxo-dump" sample.dxo) >"$tmp/dump.expected"
    cmp -s "$tmp/dump.json" "$tmp/dump.expected" || { echo "installed daxo-dump writes another tree"; fail=1; }
    page_formats "$dump_page" || fail=1
    # The catalogue of errors as documents: an entry per code daxo-dump
    # lists, the same text as its --explain prints.
    codes=$("$prefix/bin/daxo-dump" --explain | cut -d' ' -f1)
    [ -n "$codes" ] || { echo "installed daxo-dump --explain lists no code"; fail=1; }
    for code in $codes; do
      doc=$prefix/share/doc/daxo/errors/$code.md
      if ! "$prefix/bin/daxo-dump" --explain "$code" | cmp -s - "$doc"; then
        echo "share/doc/daxo/errors/$code.md is missing or not what daxo-dump --explain $code prints"
        fail=1
      fi
    done
  fi
elif [ -e "$prefix/bin/daxo-dump" ] || [ -e "$prefix/share/man/man1/daxo-dump.1" ] || [ -e "$prefix/share/doc/daxo/errors" ]; then
  echo "daxo-dump, its page or its catalogue installed, though the build did not make it"
  fail=1
fi

# daxo-check and its page, when the build made it: the installed program
# finds the sample's own listing the same, and the page formats cleanly.
if [ -x "$build/check/daxo-check" ]; then
  check_page=$prefix/share/man/man1/daxo-check.1
  if [ ! -x "$prefix/bin/daxo-check" ] || [ ! -f "$check_page" ]; then
    echo "missing: bin/daxo-check or share/man/man1/daxo-check.1"
    fail=1
  else
    if ! (cd "$src/examples" && "$prefix/bin/daxo-check" sample.dxo sample.out) >"$tmp/check.out" 2>&1; then
      echo "installed daxo-check does not find examples/sample.out the same:"
      cat "$tmp/check.out"
      fail=1
    fi
    page_formats "$check_page" || fail=1
  fi
elif [ -e "$prefix/bin/daxo-check" ] || [ -e "$prefix/share/man/man1/daxo-check.1" ]; then
  echo "daxo-check or its page installed, though the build did not make it"
  fail=1
fi

[ "$fail" -eq 0 ] || { echo "installed files:"; (cd "$prefix" && find . -type f); exit 1; }

# The installed program, given a path: the banner names that path, and every
# other line is the expected listing.
sample=$src/examples/sample.dxo
"$daxo" "$sample" >"$tmp/out" 2>"$tmp/err"
status=$?
if [ "$status" -ne 0 ]; then echo "daxo exit status $status, expected 0"; fail=1; fi
if [ -s "$tmp/err" ]; then echo "daxo standard error:"; head -c 2000 "$tmp/err"; fail=1; fi
banner=$(sed -n 2p "$tmp/out")
if [ "$banner" != "DAXO COMPILATION: $sample" ]; then
  echo "banner: '$banner', expected 'DAXO COMPILATION: $sample'"
  fail=1
fi
sed 2d "$src/examples/sample.out" >"$tmp/expected"
sed 2d "$tmp/out" >"$tmp/actual"
if ! cmp -s "$tmp/expected" "$tmp/actual"; then
  echo "listing differs from examples/sample.out (banner line left out):"
  diff -u -a --label expected --label actual "$tmp/expected" "$tmp/actual" | head -n 60
  fail=1
fi

# The page as man shows it, with every groff warning on, at a fixed width
# (line-breaking warnings depend on it).
if command -v man >/dev/null 2>&1; then
  if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" >"$tmp/man.out" 2>"$tmp/man.err"; then
    echo "man -l failed:"
    cat "$tmp/man.err"
    fail=1
  elif [ -s "$tmp/man.err" ]; then
    echo "man -l warned:"
    cat "$tmp/man.err"
    fail=1
  elif ! grep -q '^NAME' "$tmp/man.out"; then
    echo "man -l printed no NAME section"
    fail=1
  fi
else
  echo "man not found: manual page check skipped"
fi

# Every quoted literal ("Syntax tree:", "ERROR message :text", ...) at 80
# columns as man shows it, against the same page set unjustified on lines
# too long to break: a blank stretched by justification, a break or a
# hyphen inside a literal, shows as a difference. A newline inside a literal
# is shown as \n.
literals() { awk 'BEGIN { RS = "\"" } NR % 2 == 0 { gsub(/\n/, "\\n"); print "\"" $0 "\"" }'; }
if command -v man >/dev/null 2>&1 && command -v groff >/dev/null 2>&1; then
  literals <"$tmp/man.out" >"$tmp/man80.lit"
  { printf '.na\n'; cat "$page"; } | groff -man -Tutf8 -P-cbou -rLL=20000n 2>&1 | literals >"$tmp/written.lit"
  if [ ! -s "$tmp/written.lit" ]; then
    echo "no quoted literal found in the manual page"
    fail=1
  elif grep -F '\n' "$tmp/written.lit"; then
    echo "the literals above hold a line break even on 20000-column lines"
    fail=1
  elif ! cmp -s "$tmp/written.lit" "$tmp/man80.lit"; then
    printf '%s\n' "quoted literals in the manual page at 80 columns differ from the source's (\\n: a line break):"
    diff -u --label "as written" --label "at 80 columns" "$tmp/written.lit" "$tmp/man80.lit"
    fail=1
  fi
else
  echo "man or groff not found: check of the manual page's literals skipped"
fi

# The editor files, always; the playground page when it has been made.
data=$prefix/share/daxo
for f in daxo.tmLanguage.json vim/syntax/daxo.vim vim/ftdetect/daxo.vim; do
  cmp -s "$src/editors/$f" "$data/editors/$f" || { echo "missing or not the same: share/daxo/editors/$f"; fail=1; }
done
for built in "$build/build-web/daxo-playground.html" "$src/build-web/daxo-playground.html"; do
  [ -f "$built" ] || continue
  cmp -s "$built" "$data/daxo-playground.html" || { echo "missing or not the same: share/daxo/daxo-playground.html"; fail=1; }
  break
done

[ "$fail" -eq 0 ]
