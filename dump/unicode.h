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
// The code point of the valid UTF-8 sequence of len bytes at p.
char32_t decodeUtf8(const unsigned char* p, std::size_t len);
// Python's escape for cp: \xNN below U+0100, \uNNNN below U+10000, else
// \UNNNNNNNN, in lower-case hex, made in `escape`; returns its length.
constexpr std::size_t MAX_ESCAPE = 16;
std::size_t formatEscape(char (&escape)[MAX_ESCAPE], char32_t cp);
