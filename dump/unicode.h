// How the text views show a code point: as itself in one or two columns, as
// a combining mark in none, or escaped, as Python's repr escapes what its
// str.isprintable rejects (control, format and bidirectional characters,
// separators other than the blank, private use, unassigned). Internal to dump/.
#pragma once

#include <cstddef>

enum CharClass : int {
    CHAR_NARROW = 0,  // one column
    CHAR_WIDE,        // two columns (East Asian wide and full-width)
    CHAR_COMBINING,   // no column of its own
    CHAR_ESCAPED,     // shown as \xNN, \uNNNN or \UNNNNNNNN
};

CharClass charClass(char32_t cp);
