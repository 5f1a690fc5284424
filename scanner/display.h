// The token trace's own path to the token display, private to the scanner:
// the recognizer knows the text's length and keeps it in a block of fixed
// size, so the whole trace line is written with a few copies of fixed width.
// The tree printer's "Op: " lines take the same table in place.
#pragma once

#include <cstddef>

#include "scanner/output.h"
#include "scanner/scanner.h"

constexpr std::size_t TOKEN_TEXT_BLOCK = 48;  // holds MAX_TOKEN_TEXT characters and the terminator
static_assert(TOKEN_TEXT_BLOCK > MAX_TOKEN_TEXT, "the block holds the longest text");

// Room a token's display takes at the cursor: the display, the text, the newline.
constexpr std::size_t DISPLAY_ROOM = SHORT_TEXT_BLOCK + TOKEN_TEXT_BLOCK + 1;

// Puts at out, which has room for DISPLAY_ROOM bytes, what printToken(token,
// text) writes, text being `length` characters, terminated, in a block of at
// least TOKEN_TEXT_BLOCK readable bytes; returns the cursor after it. Returns
// null for TK_ERROR and kinds out of range, whose displays printToken alone
// writes; what was put at out then is no part of the line.
char* putTokenDisplay(char* out, int token, const char* text, std::size_t length);

// Writes the first prefixLength bytes of prefix, then the display of token
// as putTokenDisplay puts it, or through printToken where it puts none.
void writeTokenLine(const char (&prefix)[SHORT_TEXT_BLOCK], std::size_t prefixLength, TokenType token, const char* text,
                    std::size_t length);
