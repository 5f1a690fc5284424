// The listing buffer, and the writes that are not inline.
#include "scanner/output.h"

#include "driver/globals.h"

namespace listing_buffer {

// Listing text gathers in one static buffer, with `used` marking its end, and goes to `listing` in
// one fwrite when room runs out or a flush is asked for.
char text[SIZE + SLACK];
std::size_t used = 0;
const char blanks[BLANKS_SIZE] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
};
static_assert(sizeof blanks == BLANKS_SIZE, "blanks fill their block");

void makeRoom() {
    if (used >= SIZE) flushListing();
}

void writeLong(const char* bytes, std::size_t length) {
    // Older text goes out first, which keeps the listing in order.
    flushListing();
    // Text of SIZE bytes or more bypasses the buffer; anything shorter fits at its start.
    if (length >= SIZE) {
        if (listing != nullptr) std::fwrite(bytes, 1, length, listing);
        return;
    }
    std::memcpy(text, bytes, length);
    used = length;
}

}  // namespace listing_buffer

void flushListing() {
    using namespace listing_buffer;
    if (used != 0 && listing != nullptr) std::fwrite(text, 1, used, listing);
    // Emptied even when `listing` is null, so unwanted text is dropped instead of filling the
    // buffer.
    used = 0;
}

void resetListing() { listing_buffer::used = 0; }

int formatNumber(int n, char* out) { return static_cast<int>(putNumber(out, n) - out); }

// Trailing nines become zeros and the carry goes to the byte before them: "  99: " becomes " 100:
// " at the same length, while "9999: " becomes "10000: ", one byte longer.
std::size_t countUp(char* text, std::size_t digitsEnd, std::size_t length) {
    std::size_t i = digitsEnd;
    while (i > 0 && text[i - 1] == '9') text[--i] = '0';
    if (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '8') {
        ++text[i - 1];
    } else if (i > 0 && text[i - 1] == ' ') {
        text[i - 1] = '1';
    } else {
        // Every digit was a 9 and nothing is free before them: the text grows.
        std::memmove(text + i + 1, text + i, length - i);
        text[i] = '1';
        ++length;
    }
    return length;
}

void writeNumber(int n) {
    char digits[MAX_NUMBER_TEXT];
    int length = formatNumber(n, digits);
    writeBytes(digits, static_cast<std::size_t>(length));
}
