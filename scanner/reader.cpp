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
}  // namespace reader_state

using namespace reader_state;

namespace {

// A line longer than this, its newline counted, is delivered in several pieces.
constexpr int PIECE_LIMIT = LINE_BUFFER_SIZE - 2;
constexpr int LINE_NUMBER_WIDTH = 4;
constexpr std::size_t BLOCK_SIZE = 1 << 16;

// The echo's "%4d: " for the line numbered echoLine. Lines are numbered one
// after another, so the text is counted up in place rather than formatted.
char echoPrefix[SHORT_TEXT_BLOCK];
std::size_t echoPrefixLen = 0;
int echoLine = 0;

char block[BLOCK_SIZE];    // bytes read from `source` and not yet cut into pieces
std::size_t blockPos = 0;  // first byte of block not yet in a piece
std::size_t blockLen = 0;  // bytes in block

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
        std::memcpy(lineBuf + n, start, take);
        n += static_cast<int>(take);
        blockPos += take;
        if (newline != nullptr) break;
    }
    return n;
}

// Sets echoPrefix to lineno's "%4d: ".
void updateEchoPrefix() {
    if (echoPrefixLen != 0 && echoLine >= 0 && lineno > 0 && lineno - 1 == echoLine) {
        echoPrefixLen = countUp(echoPrefix, echoPrefixLen - 2, echoPrefixLen);
    } else {
        char number[MAX_NUMBER_TEXT];
        int n = formatNumber(lineno, number);
        std::size_t pad = n < LINE_NUMBER_WIDTH ? static_cast<std::size_t>(LINE_NUMBER_WIDTH - n) : 0;
        std::memset(echoPrefix, ' ', pad);
        std::memcpy(echoPrefix + pad, number, static_cast<std::size_t>(n));
        echoPrefixLen = pad + static_cast<std::size_t>(n) + 2;
        echoPrefix[echoPrefixLen - 2] = ':';
        echoPrefix[echoPrefixLen - 1] = ' ';
    }
    echoLine = lineno;
}

}  // namespace

int reader_state::nextPiece() {
    // Every request past the last piece counts one more line, also after the
    // end of input: that is the number the trace shows for tokens found there.
    lineno = static_cast<int>(static_cast<unsigned>(lineno) + 1u);
    int n = readPiece();
    if (n == 0) {
        EOF_flag = 1;
        return END_OF_INPUT;
    }
    if (EchoSource) {
        updateEchoPrefix();
        writeBlock(echoPrefix, echoPrefixLen);
        writeBytes(lineBuf, static_cast<std::size_t>(n));  // no newline added: the piece has its own
    }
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
    echoPrefixLen = 0;
}
