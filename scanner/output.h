// Buffered writing of the listing. Every module writes the listing through
// these functions, so the text keeps its time order in one buffer; the buffer
// goes to `listing` in large blocks when it fills and on flushListing().
//
// The listing is several bytes per source byte, written a few bytes at a
// time, so the common paths are inline: a write is a copy into the buffer.
#pragma once

#include <cstddef>
#include <cstring>

namespace listing_buffer {
// Writes of a fixed width may start anywhere before SIZE and run into SLACK,
// so `used` never exceeds SIZE + SLACK.
constexpr std::size_t SIZE = 1 << 16;
constexpr std::size_t SLACK = 256;
constexpr std::size_t BLANKS_SIZE = 64;
constexpr std::size_t STORE_WIDTH = 16;  // bytes one vector store moves
extern char text[SIZE + SLACK];          // written only through the functions below
extern std::size_t used;                 // bytes of text not yet handed to `listing`
extern const char blanks[BLANKS_SIZE];   // all ' '
void makeRoom();                         // flushes once `used` has reached SIZE
void writeLong(const char* bytes, std::size_t length);
}  // namespace listing_buffer

inline void writeBytes(const char* bytes, std::size_t length) {
    using namespace listing_buffer;
    if (length <= SIZE + SLACK - used) {
        std::memcpy(text + used, bytes, length);
        used += length;
    } else {
        writeLong(bytes, length);
    }
}

// A string literal, whose length the compiler knows.
template <std::size_t N>
inline void writeLiteral(const char (&s)[N]) {
    writeBytes(s, N - 1);
}

// Up to the terminating zero byte.
inline void writeText(const char* s) {
    using namespace listing_buffer;
    for (;;) {
        if (used >= SIZE) makeRoom();
        // At least SLACK bytes are free here: copy up to that many unchecked.
        char* out = text + used;
        for (std::size_t i = 0; i < SLACK; ++i) {
            char c = s[i];
            if (c == '\0') {
                used += i;
                return;
            }
            out[i] = c;
        }
        used += SLACK;
        s += SLACK;
    }
}

// A short fixed text (a token display, a line-number prefix) is kept in a
// block of this size, and written with one copy.
constexpr std::size_t SHORT_TEXT_BLOCK = 16;

// A line built in place: reserveLine() gives a cursor into the buffer with
// room for LINE_ROOM bytes, the put functions copy at the cursor and return
// it advanced, and commitLine() takes what was put. Nothing else may write
// the listing in between.
constexpr std::size_t LINE_ROOM = listing_buffer::SLACK;

inline char* reserveLine() {
    using namespace listing_buffer;
    if (used >= SIZE) makeRoom();
    return text + used;
}

inline void commitLine(const char* end) { listing_buffer::used = static_cast<std::size_t>(end - listing_buffer::text); }

// Puts the first `length` bytes of block with one copy of fixed width.
template <std::size_t N>
inline char* putBlock(char* out, const char (&block)[N], std::size_t length) {
    std::memcpy(out, block, N);
    return out + length;
}

// Puts `count` blanks, at most BLANKS_SIZE, as 16-byte stores (a single copy
// of 64 bytes compiles to a slow string move).
inline char* putBlanks(char* out, std::size_t count) {
    using namespace listing_buffer;
    static_assert(BLANKS_SIZE % STORE_WIDTH == 0, "blanks go in whole stores");
    for (std::size_t i = 0; i < count; i += STORE_WIDTH) std::memcpy(out + i, blanks, STORE_WIDTH);
    return out + count;
}

inline void writeChar(char c) {
    using namespace listing_buffer;
    if (used >= SIZE) makeRoom();
    text[used++] = c;
}

// Writes the first `length` bytes of a block of N bytes with one copy of
// fixed width, which the compiler turns into a few moves.
template <std::size_t N>
inline void writeBlock(const char (&block)[N], std::size_t length) {
    static_assert(N <= LINE_ROOM, "a block fits the room of a line");
    commitLine(putBlock(reserveLine(), block, length));
}

inline void writeSpaces(int count) {
    for (; count > 0; count -= static_cast<int>(listing_buffer::BLANKS_SIZE)) {
        std::size_t n = count < static_cast<int>(listing_buffer::BLANKS_SIZE) ? static_cast<std::size_t>(count)
                                                                              : listing_buffer::BLANKS_SIZE;
        commitLine(putBlanks(reserveLine(), n));
    }
}

void writeNumber(int n);  // as "%d"

constexpr int MAX_NUMBER_TEXT = 11;  // "-2147483648"
// Writes n as "%d" into out (at least MAX_NUMBER_TEXT bytes, not terminated); returns its length.
int formatNumber(int n, char* out);

// Line-number texts change by one from line to line, so they are counted up
// in place rather than formatted again. text[0, length) holds a non-negative
// number whose last digit is at text[digitsEnd - 1], after a non-digit (or
// at the start). Adds one to it and returns the new length: a blank before
// the digits takes a new leading digit, anything else makes room for it, so
// the buffer needs one byte more than length.
std::size_t countUp(char* text, std::size_t digitsEnd, std::size_t length);

// Hands everything buffered to `listing`; call before reading the stream or exiting.
void flushListing();
// Forgets anything buffered and not yet flushed (tests and the fuzz target).
void resetListing();

// The cursor for the next of several lines built in place one after another,
// after one that ended at out: as commitLine(out) then reserveLine() would
// give it, but `used` is brought up to date only when the buffer fills. The
// builder commits the last line before anything else writes the listing.
inline char* nextLine(char* out) {
    using namespace listing_buffer;
    if (out < text + SIZE) return out;
    commitLine(out);
    return reserveLine();
}

// "00", "01", ... "99": a number's digits are put two at a time.
constexpr unsigned DIGIT_PAIR_COUNT = 100;
inline constexpr char DIGIT_PAIRS[2 * DIGIT_PAIR_COUNT + 1] =
    "00010203040506070809"
    "10111213141516171819"
    "20212223242526272829"
    "30313233343536373839"
    "40414243444546474849"
    "50515253545556575859"
    "60616263646566676869"
    "70717273747576777879"
    "80818283848586878889"
    "90919293949596979899";

// Puts the two digits of pair, below DIGIT_PAIR_COUNT, at out.
inline void putDigitPair(char* out, unsigned pair) { std::memcpy(out, DIGIT_PAIRS + 2 * std::size_t{pair}, 2); }

// Puts n as "%d" at out, which has room for MAX_NUMBER_TEXT bytes; returns the cursor after it.
inline char* putNumber(char* out, int n) {
    constexpr unsigned base = 10;
    constexpr int maxDigits = MAX_NUMBER_TEXT - 1;  // all but the sign
    // The magnitude is taken in unsigned arithmetic, which also holds INT_MIN.
    unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    if (n < 0) *out++ = '-';
    if (m < base) {
        *out = static_cast<char>('0' + m);
        return out + 1;
    }
    int length = 2;
    for (unsigned bound = DIGIT_PAIR_COUNT; length < maxDigits && m >= bound; bound *= base) ++length;
    char* end = out + length;
    char* p = end;
    for (; m >= DIGIT_PAIR_COUNT; m /= DIGIT_PAIR_COUNT) {
        p -= 2;
        putDigitPair(p, m % DIGIT_PAIR_COUNT);
    }
    if (m >= base) {
        putDigitPair(p - 2, m);
    } else {
        p[-1] = static_cast<char>('0' + m);
    }
    return end;
}
