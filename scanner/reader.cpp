// The source reader. The source is read in large blocks, then cut into lines
// of at most PIECE_LIMIT bytes: each such piece is numbered, counted in
// lineno and echoed as a line of its own, exactly as a fixed line buffer
// would deliver it.
#include "scanner/reader.h"

#include <cstddef>
#include <cstring>

#include "driver/globals.h"
#include "scanner/output.h"

int lineno = 0;

namespace reader_state {
char lineBuf[LINE_BUFFER_SIZE + LINE_BUFFER_SLACK];
int linepos = 0;
int bufsize = 0;
int EOF_flag = 0;
char linePrefix[SHORT_TEXT_BLOCK];
std::size_t linePrefixLength = 0;
std::size_t linePrefixPad = 0;
int linePrefixLine = 0;
}  // namespace reader_state

using namespace reader_state;

namespace {

// A line longer than this, its newline counted, is delivered in several pieces.
constexpr int PIECE_LIMIT = LINE_BUFFER_SIZE - 2;
constexpr int LINE_NUMBER_WIDTH = 4;
constexpr std::size_t BLOCK_SIZE = 1 << 16;

// Bytes past the end of the block and of lineBuf that the copies in whole
// chunks may read or write; their content is never delivered.
constexpr std::size_t CHUNK = 16;
static_assert(LINE_BUFFER_SLACK >= CHUNK, "a piece is copied in whole chunks");

char block[BLOCK_SIZE + CHUNK];  // bytes read from `source` and not yet cut into pieces
std::size_t blockPos = 0;        // first byte of block not yet in a piece
std::size_t blockLen = 0;        // bytes in block

// Copies n bytes as whole chunks, the last one running on past n: a piece is
// a few dozen bytes, where a general copy spends most of its time choosing
// how to copy.
char* putChunks(char* out, const char* from, std::size_t n) {
    for (std::size_t i = 0; i < n; i += CHUNK) std::memcpy(out + i, from + i, CHUNK);
    return out + n;
}

bool refillBlock() {
    blockPos = 0;
    blockLen = source != nullptr ? std::fread(block, 1, BLOCK_SIZE, source) : 0;
    return blockLen != 0;
}

// Cuts the next piece into lineBuf: up to and including a newline, at most
// PIECE_LIMIT bytes. Returns its length, 0 at end of input.
int readPiece() {
    int n = 0;
    while (n < PIECE_LIMIT) {
        if (blockPos == blockLen && !refillBlock()) break;
        std::size_t room = static_cast<std::size_t>(PIECE_LIMIT - n);
        std::size_t avail = blockLen - blockPos;
        if (avail > room) avail = room;
        const char* start = block + blockPos;
        const void* newline = std::memchr(start, '\n', avail);
        std::size_t take =
            newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : avail;
        putChunks(lineBuf + n, start, take);  // both buffers have a chunk to spare
        n += static_cast<int>(take);
        blockPos += take;
        if (newline != nullptr) break;
    }
    return n;
}

// Sets linePrefix to lineno's "%4d: ". Lines are numbered one after
// another, so the text is counted up in place rather than formatted.
void updateLinePrefix() {
    if (linePrefixLength != 0 && lineno > 0 && lineno - 1 == linePrefixLine) {
        linePrefixLength = countUp(linePrefix, linePrefixLength - 2, linePrefixLength);
        if (linePrefixPad > 0 && linePrefix[linePrefixPad - 1] != ' ') --linePrefixPad;
    } else {
        char number[MAX_NUMBER_TEXT];
        int n = formatNumber(lineno, number);
        linePrefixPad = n < LINE_NUMBER_WIDTH ? static_cast<std::size_t>(LINE_NUMBER_WIDTH - n) : 0;
        std::memset(linePrefix, ' ', linePrefixPad);
        std::memcpy(linePrefix + linePrefixPad, number, static_cast<std::size_t>(n));
        linePrefixLength = linePrefixPad + static_cast<std::size_t>(n) + 2;
        linePrefix[linePrefixLength - 2] = ':';
        linePrefix[linePrefixLength - 1] = ' ';
    }
    linePrefixLine = lineno;
}

// Echoes the piece of n bytes in lineBuf with its number.
void echoPiece(std::size_t n) {
    constexpr std::size_t CHUNKED = LINE_ROOM - SHORT_TEXT_BLOCK - CHUNK;  // what fits the room of a line
    if (n > CHUNKED) {
        writeBlock(linePrefix, linePrefixLength);
        writeBytes(lineBuf, n);
        return;
    }
    char* out = reserveLine();
    out = putBlock(out, linePrefix, linePrefixLength);
    commitLine(putChunks(out, lineBuf, n));  // no newline added: the piece has its own
}

}  // namespace

int reader_state::nextPiece() {
    // Every request past the last piece counts one more line, also after the
    // end of input: that is the number the trace shows for tokens found there.
    lineno = static_cast<int>(static_cast<unsigned>(lineno) + 1u);
    updateLinePrefix();
    int n = readPiece();
    if (n == 0) {
        EOF_flag = 1;
        return END_OF_INPUT;
    }
    if (EchoSource) echoPiece(static_cast<std::size_t>(n));
    bufsize = n;
    linepos = 0;
    return static_cast<unsigned char>(lineBuf[linepos++]);
}

void resetReader() {
    lineno = 0;
    linepos = 0;
    bufsize = 0;
    EOF_flag = 0;
    blockPos = 0;
    blockLen = 0;
    linePrefixLength = 0;
    linePrefixLine = 0;
}
