// The source reader, private to the scanner (and its tests): delivers the
// source one character at a time with one character of pushback, echoing
// each line to the listing with its number as it is first read.
#pragma once

#include <cstddef>

#include "base/record.h"

constexpr int END_OF_INPUT = -1;

// The next byte of the source as 0..255, or END_OF_INPUT once input has ended.
int getNextChar();
// Pushes back the character just delivered; a no-op once input has ended.
void ungetNextChar();

// Asked only while recording, so cold, as the record functions are.
// Where the character just delivered stands (at end of input: where the input ended).
[[gnu::cold]] ReadPosition lastCharPosition();
// Where the next character to be delivered stands.
[[gnu::cold]] ReadPosition nextCharPosition();

// Starts over with nothing read and lineno 0, reading from `source`.
void resetReader();
