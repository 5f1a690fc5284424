#!/usr/bin/env python3
"""Check that the editor grammars highlight exactly the given reserved words.

Reads the expected words from standard input, one per line (blank lines are
ignored), and compares them, as sets, with the words each grammar names as
keywords:

  * daxo.tmLanguage.json: the alternations "(word|word|...)" in the "match"
    patterns of the repository entry "keywords";
  * vim/syntax/daxo.vim: every word of every "syn[tax] keyword" line;
  * ../web/src/daxo-language.js (the playground's editor): the quoted words
    of the array "KEYWORDS = [...]".

Prints the differences and exits 1 on any mismatch, 0 when every grammar
agrees with the list.

    python3 editors/check_keywords.py < words.txt
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTMATE = os.path.join(HERE, "daxo.tmLanguage.json")
VIM = os.path.join(HERE, "vim", "syntax", "daxo.vim")
WEB = os.path.join(HERE, os.pardir, "web", "src", "daxo-language.js")

# "(if|then|...)" or "(?:if|then|...)": a group holding only words and bars.
ALTERNATION = re.compile(r"\((?:\?:)?([A-Za-z]+(?:\|[A-Za-z]+)*)\)")
# Options that may appear among the words of a :syntax keyword command.
VIM_OPTIONS = {"contained", "transparent", "skipwhite", "skipnl", "skipempty"}


def textmate_words(path):
    with open(path, encoding="utf-8") as f:
        grammar = json.load(f)
    entry = grammar.get("repository", {}).get("keywords")
    if entry is None:
        raise ValueError('no repository entry "keywords"')
    rules = [entry] + list(entry.get("patterns", []))
    words = set()
    for rule in rules:
        regex = rule.get("match")
        if regex is None:
            continue
        if "(?i" in regex:
            raise ValueError("keywords match ignoring case: " + regex)
        for group in ALTERNATION.findall(regex):
            words.update(group.split("|"))
    if not words:
        raise ValueError('no word alternation under "keywords"')
    return words


def vim_words(path):
    words = set()
    case_ignored = False
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split('"', 1)[0].strip()  # drop a trailing comment
            fields = line.split()
            if len(fields) >= 3 and fields[0] in ("syn", "synt", "synta", "syntax"):
                if fields[1] == "case" and fields[2] == "ignore":
                    case_ignored = True
                if fields[1] in ("keyword", "keywor", "keywo", "keyw", "key", "ke", "k"):
                    for word in fields[3:]:
                        if word in VIM_OPTIONS or "=" in word:
                            continue
                        # "wor[d]" names both "wor" and "word".
                        m = re.fullmatch(r"([^\[\]]*)\[([^\[\]]*)\]", word)
                        if m:
                            base, rest = m.groups()
                            words.update(base + rest[:i] for i in range(len(rest) + 1))
                        else:
                            words.add(word)
    if case_ignored:
        raise ValueError('"syn case ignore" would make keywords case-insensitive')
    if not words:
        raise ValueError("no syn keyword lines")
    return words


def web_words(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    arrays = re.findall(r"\bKEYWORDS\s*=\s*\[([^\]]*)\]", text)
    if len(arrays) != 1:
        raise ValueError("expected one KEYWORDS = [...] array, found %d" % len(arrays))
    body = re.sub(r"//[^\n]*", "", arrays[0])
    words = re.findall(r"[\"']([^\"']*)[\"']", body)
    leftover = re.sub(r"[\"'][^\"']*[\"']|[\s,]", "", body)
    if leftover:
        raise ValueError("KEYWORDS holds more than quoted words: " + leftover[:40])
    if not words:
        raise ValueError("KEYWORDS is empty")
    if re.search(r"toLowerCase|toUpperCase|/[a-z]*i[a-z]*\.test", text):
        raise ValueError("the web grammar folds case")
    return set(words)


def main():
    expected = {line.strip() for line in sys.stdin if line.strip()}
    ok = True
    for label, path, reader in (("TextMate", TEXTMATE, textmate_words),
                                ("Vim", VIM, vim_words),
                                ("Web", WEB, web_words)):
        try:
            found = reader(path)
        except (OSError, ValueError) as err:
            print("%s grammar %s: %s" % (label, path, err))
            ok = False
            continue
        missing = sorted(expected - found)
        extra = sorted(found - expected)
        if missing:
            print("%s grammar lacks: %s" % (label, " ".join(missing)))
        if extra:
            print("%s grammar has extra: %s" % (label, " ".join(extra)))
        if missing or extra:
            ok = False
        else:
            print("%s grammar: %d keywords, as expected" % (label, len(found)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
