// The source reader, private to the scanner (and its tests): delivers `source`
// one character at a time, echoing each line to the listing as it is read.
#pragma once

constexpr int END_OF_INPUT = -1;

// The next byte of the source as 0..255, or END_OF_INPUT.
int getNextChar();
// Pushes back the character just delivered; a no-op once input has ended.
void ungetNextChar();
// Starts over with nothing read and lineno 0.
void resetReader();
