// The source reader. The source is read in large blocks and cut into pieces
// of at most PIECE_LIMIT bytes, each up to and including a newline: a piece
// is what a fixed line buffer of LINE_BUFFER_SIZE bytes holds, and is
// numbered, counted in lineno and echoed as a line of its own. A zero byte is
// an ordinary byte of a piece, and only the true end of input gives
// END_OF_INPUT (a byte 0xFF is the character 255).
#include "scanner/reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/limits.h"
#include "base/listing.h"
#include "driver/globals.h"

int lineno = 0;

namespace {

constexpr int LINE_NUMBER_WIDTH = 4;  // of the echo's "%4d: "
constexpr std::size_t BLOCK_SIZE = 1 << 16;

char lineBuf[LINE_BUFFER_SIZE];  // the current piece
int linepos = 0;                 // next byte of lineBuf to deliver
int bufsize = 0;                 // bytes in lineBuf
int EOF_flag = 0;                // set once a new piece could not be read; stays set

long long pieceOffset = 0;  // offset in the source of lineBuf[0]
// The source line (counted by newlines), byte column and line's start of
// lineBuf[0], and of the byte after the piece: where the next piece, or the
// end of input, stands.
int pieceLine = 1;
int pieceColumn = 1;
long long pieceLineStart = 0;
int afterLine = 1;
int afterColumn = 1;
long long afterLineStart = 0;

char blockBuf[BLOCK_SIZE];          // bytes read from `source` and not yet cut into pieces
const char* block = blockBuf;       // the block being cut: blockBuf, or the bytes of setSourceBytes
std::size_t blockPos = 0;           // first byte of block not yet in a piece
std::size_t blockLen = 0;           // bytes in block
long long blockOffset = 0;          // offset in the source of block[0]
const char* memoryBytes = nullptr;  // the source, when it is held in memory
std::size_t memoryLength = 0;
bool inputEnded = false;  // nothing more will be read: the end of input is final
bool readFailed = false;  // a read error ended the input

// Reads the next block; false when input has ended. A read interrupted by a
// signal is tried again; any other failure ends the input where it struck.
bool refillBlock() {
    blockOffset += static_cast<long long>(blockLen);
    blockPos = 0;
    blockLen = 0;
    if (inputEnded) return false;
    if (memoryBytes != nullptr) {
        block = memoryBytes;
        blockLen = memoryLength;
        inputEnded = true;
        return blockLen != 0;
    }
    if (source == nullptr) {
        inputEnded = true;
        return false;
    }
    for (;;) {
        std::size_t n = std::fread(blockBuf, 1, BLOCK_SIZE, source);
        if (std::ferror(source)) {
            if (errno == EINTR) {
                std::clearerr(source);
                if (n == 0) continue;
            } else {
                inputEnded = true;  // the bytes read before the failure still count
                readFailed = true;
            }
        } else if (n == 0) {
            inputEnded = true;
        }
        blockLen = n;
        return n != 0;
    }
}

// Cuts the next piece into lineBuf; returns its length, 0 at end of input.
int readPiece() {
    pieceOffset = blockOffset + static_cast<long long>(blockPos);
    int n = 0;
    while (n < PIECE_LIMIT) {
        if (blockPos == blockLen) {
            if (!refillBlock()) break;
            if (n == 0) pieceOffset = blockOffset;
        }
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

// Writes "%4d: " with lineno, then the piece exactly as read; its own newline ends the echo.
void echoPiece() {
    char prefix[LINE_NUMBER_WIDTH + 16] = "    ";
    char* digits = prefix + LINE_NUMBER_WIDTH;
    char* end = std::to_chars(digits, prefix + sizeof prefix - 2, lineno).ptr;
    // Right-aligned in four columns: the blanks before a shorter number are the prefix's own.
    std::size_t width = static_cast<std::size_t>(end - digits);
    const char* first = width < LINE_NUMBER_WIDTH ? end - LINE_NUMBER_WIDTH : digits;
    *end++ = ':';
    *end++ = ' ';
    writeBytes(first, static_cast<std::size_t>(end - first));
    writeBytes(lineBuf, static_cast<std::size_t>(bufsize));
}

// Moves the source line and column on past the piece just cut; a piece
// without a newline is the start or middle of a longer line. Wraps rather
// than overflows, as lineno does, on inputs of more than 2^31 lines.
void countSourceLines() {
    pieceLine = afterLine;
    pieceColumn = afterColumn;
    pieceLineStart = afterLineStart;
    if (lineBuf[bufsize - 1] == '\n') {
        afterLine = static_cast<int>(static_cast<unsigned>(afterLine) + 1u);
        afterColumn = 1;
        afterLineStart = pieceOffset + bufsize;
    } else {
        afterColumn = static_cast<int>(static_cast<unsigned>(afterColumn) + static_cast<unsigned>(bufsize));
    }
}

// The place of lineBuf[i], or of the byte after the piece when i is bufsize.
ReadPosition piecePosition(int i) {
    if (i >= bufsize) return {{afterLine, afterColumn, pieceOffset + bufsize}, afterLineStart};
    return {
        {pieceLine, static_cast<int>(static_cast<unsigned>(pieceColumn) + static_cast<unsigned>(i)), pieceOffset + i},
        pieceLineStart};
}

// A new piece is needed. Every such request counts one more line, also after
// the end of input: that is the number the trace shows for tokens found there.
int nextPiece() {
    // Unsigned, so that past 2^31 pieces and reads it wraps instead of
    // overflowing, which would be undefined.
    lineno = static_cast<int>(static_cast<unsigned>(lineno) + 1u);
    int n = EOF_flag ? 0 : readPiece();
    if (n == 0) {
        EOF_flag = 1;
        return END_OF_INPUT;
    }
    bufsize = n;
    linepos = 0;
    if (recordingOn) countSourceLines();
    if (EchoSource && listing != nullptr) echoPiece();  // with no listing, nothing to format
    return static_cast<unsigned char>(lineBuf[linepos++]);
}

}  // namespace

int getNextChar() {
    if (linepos < bufsize) return static_cast<unsigned char>(lineBuf[linepos++]);
    return nextPiece();
}

void ungetNextChar() {
    if (!EOF_flag) linepos--;
}

ReadPosition lastCharPosition() {
    if (EOF_flag) return nextCharPosition();
    return piecePosition(linepos - 1);
}

ReadPosition nextCharPosition() {
    if (EOF_flag) return {{afterLine, afterColumn, blockOffset + static_cast<long long>(blockPos)}, afterLineStart};
    return piecePosition(linepos);
}

void setSourceBytes(const char* bytes, std::size_t length) {
    memoryBytes = bytes != nullptr ? bytes : "";
    memoryLength = bytes != nullptr ? length : 0;
}

bool sourceReadFailed() { return readFailed; }

void resetReader() {
    lineno = 0;
    linepos = 0;
    bufsize = 0;
    EOF_flag = 0;
    pieceOffset = 0;
    pieceLine = 1;
    pieceColumn = 1;
    pieceLineStart = 0;
    afterLine = 1;
    afterColumn = 1;
    afterLineStart = 0;
    block = blockBuf;
    blockPos = 0;
    blockLen = 0;
    blockOffset = 0;
    memoryBytes = nullptr;
    memoryLength = 0;
    inputEnded = false;
    readFailed = false;
}
