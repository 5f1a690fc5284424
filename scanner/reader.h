// The source reader, private to the scanner (and its tests): delivers `source`
// one character at a time, echoing each line to the listing as it is read.
//
// Delivering a character is the innermost step of the scanner, so its common
// path is inline, and the recognizer may look at the rest of the current
// piece in place and take a run of it at once (takeChars), which delivers
// those characters exactly as the same number of getNextChar calls would.
#pragma once

#include <cstddef>

#include "scanner/output.h"

constexpr int END_OF_INPUT = -1;

namespace reader_state {
constexpr int LINE_BUFFER_SIZE = 256;
// Past the piece: lets the recognizer copy a run with one fixed-width copy.
constexpr int LINE_BUFFER_SLACK = 64;
extern char lineBuf[LINE_BUFFER_SIZE + LINE_BUFFER_SLACK];  // the current piece; zero bytes are ordinary
extern int linepos;                                         // next byte of lineBuf to deliver
extern int bufsize;                                         // bytes in lineBuf
extern int EOF_flag;                                        // set once a new piece could not be read
int nextPiece();  // reads the next piece and delivers its first byte, or END_OF_INPUT

// lineno as the echo shows it, "%4d: ", kept in step with lineno so that the
// trace can take its digits instead of formatting them: the text of
// linePrefixLength bytes is that of linePrefixLine, its digits start at
// linePrefixPad. Written only by the reader.
extern char linePrefix[SHORT_TEXT_BLOCK];
extern std::size_t linePrefixLength;
extern std::size_t linePrefixPad;
extern int linePrefixLine;
}  // namespace reader_state

// The next byte of the source as 0..255, or END_OF_INPUT.
inline int getNextChar() {
    using namespace reader_state;
    if (linepos < bufsize) return static_cast<unsigned char>(lineBuf[linepos++]);
    return nextPiece();
}

// Pushes back the character just delivered; a no-op once input has ended.
inline void ungetNextChar() {
    if (!reader_state::EOF_flag) reader_state::linepos--;
}

// The bytes of the current piece not yet delivered: [pieceNext(), pieceEnd()).
// At least LINE_BUFFER_SLACK readable bytes follow pieceEnd().
inline const unsigned char* pieceNext() {
    return reinterpret_cast<const unsigned char*>(reader_state::lineBuf) + reader_state::linepos;
}
inline const unsigned char* pieceEnd() {
    return reinterpret_cast<const unsigned char*>(reader_state::lineBuf) + reader_state::bufsize;
}
// Delivers the next n bytes of the piece (n no more than are left) at once.
inline void takeChars(int n) { reader_state::linepos += n; }

// Starts over with nothing read and lineno 0.
void resetReader();
