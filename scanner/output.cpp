// The listing buffer. The listing is several bytes per source byte, written in
// pieces of a few bytes each, so the pieces are gathered here and reach the
// stdio stream as whole blocks.
#include "scanner/output.h"

#include <cstring>

#include "driver/globals.h"

namespace {

constexpr std::size_t OUTPUT_BUFFER_SIZE = 1 << 16;
char outBuf[OUTPUT_BUFFER_SIZE];  // text not yet handed to `listing`
std::size_t outLen = 0;           // bytes used in outBuf

const char BLANKS[] = "                                                                "
                      "                                                                ";

}  // namespace

int formatNumber(int n, char* text) {
    char digits[MAX_NUMBER_TEXT];
    char* end = digits + sizeof digits;
    char* p = end;
    // The magnitude is taken in unsigned arithmetic, which also holds INT_MIN.
    unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) *--p = '-';
    int length = static_cast<int>(end - p);
    std::memcpy(text, p, static_cast<std::size_t>(length));
    return length;
}

void flushListing() {
    if (outLen != 0 && listing != nullptr) {
        std::fwrite(outBuf, 1, outLen, listing);
    }
    outLen = 0;
}

void resetListing() { outLen = 0; }

void writeBytes(const char* text, std::size_t length) {
    if (length > OUTPUT_BUFFER_SIZE - outLen) {
        flushListing();
        if (length >= OUTPUT_BUFFER_SIZE) {
            if (listing != nullptr) std::fwrite(text, 1, length, listing);
            return;
        }
    }
    std::memcpy(outBuf + outLen, text, length);
    outLen += length;
}

void writeText(const char* text) { writeBytes(text, std::strlen(text)); }

void writeChar(char c) {
    if (outLen == OUTPUT_BUFFER_SIZE) flushListing();
    outBuf[outLen++] = c;
}

void writeNumber(int n) { writeNumberPadded(n, 0); }

void writeNumberPadded(int n, int width) {
    char text[MAX_NUMBER_TEXT];
    int length = formatNumber(n, text);
    if (width > length) writeSpaces(width - length);
    writeBytes(text, static_cast<std::size_t>(length));
}

void writeSpaces(int count) {
    constexpr int chunk = static_cast<int>(sizeof BLANKS - 1);
    while (count > 0) {
        int n = count < chunk ? count : chunk;
        writeBytes(BLANKS, static_cast<std::size_t>(n));
        count -= n;
    }
}
