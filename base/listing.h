// The listing writer. Every module writes the listing through these
// functions, so the text keeps its time order in one buffer, which goes to
// `listing` in large blocks when it fills and on flushListing(). With no
// `listing` stream the text is dropped.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

void writeBytes(const char* bytes, std::size_t length);  // zero bytes included
void writeText(const char* text);                        // up to its terminating zero byte
void writeChar(char c);
void writeSpaces(int count);  // nothing for a count below 1
void writeNumber(int n);      // as "%d"

// A string literal, whose length the compiler knows.
template <std::size_t N>
inline void writeLiteral(const char (&s)[N]) {
    writeBytes(s, N - 1);
}

// Writes a, b and c and then a newline, with one test for room: the line of
// a token in the trace, and of a node in the tree.
void writeLine(std::string_view a, std::string_view b, std::string_view c);

// Fast path: each line of the token trace is built in place in the buffer
// (printTokenAfter through listingSpace: about 5.8 instructions per source
// byte against filling the display apart and writing it with writeLine).
// Its fixed parts, the line number and the token's display, are short texts
// kept in blocks of SHORT_TEXT bytes and copied a whole block at a time.
constexpr std::size_t SHORT_TEXT = 16;
struct ShortText {
    char bytes[SHORT_TEXT];  // the text, then whatever fills the block
    unsigned char length;
};

// Fast path: most pieces of a line are short, and up to 16 bytes go as two
// fixed moves that may overlap, without a call (about 1.5 instructions per source byte).
inline void copyShortBytes(char* out, const char* bytes, std::size_t length) {
    if (length >= 8 && length <= 16) {
        std::memcpy(out, bytes, 8);
        std::memcpy(out + length - 8, bytes + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        std::memcpy(out, bytes, 4);
        std::memcpy(out + length - 4, bytes + length - 4, 4);
    } else if (length < 4) {
        for (std::size_t i = 0; i < length; ++i) out[i] = bytes[i];
    } else {
        std::memcpy(out, bytes, length);
    }
}

// A line filled in place: listingSpace gives room for `most` bytes (at most
// LISTING_SPACE_MOST) at the listing's end, the caller fills
// some of it and says how many with listingFilled, before anything else is
// written. The token displays and the tree lines go so, through the same
// functions that fill the buffers of other callers.
constexpr std::size_t LISTING_SPACE_MOST = 1024;
char* listingSpace(std::size_t most);
void listingFilled(std::size_t length);

// Hands everything buffered to `listing`; call before reading the stream or exiting.
void flushListing();
// Forgets anything buffered and not yet flushed, for a new run.
void resetListing();
// Bytes of listing written since the run began, whether or not a stream takes them.
std::size_t listingLength();
