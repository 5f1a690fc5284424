// The listing buffer. The listing is several bytes per source byte, written a
// few bytes at a time, so it is gathered here and handed to the stream in
// blocks of BUFFER_SIZE.
#include "base/listing.h"

#include <charconv>
#include <cstring>

#include "driver/globals.h"

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;
constexpr int MAX_NUMBER_TEXT = 11;  // "-2147483648"

char buffer[BUFFER_SIZE];  // text not yet handed to `listing`
std::size_t used = 0;      // bytes of buffer in use; written only in this file
std::size_t handedOn = 0;  // bytes written before the buffer's, since the run began

void putBytes(const char* bytes, std::size_t length) {
    copyShortBytes(buffer + used, bytes, length);
    used += length;
}

// Makes room for length bytes in the buffer; false when they are too many for it.
bool makeRoom(std::size_t length) {
    if (length <= BUFFER_SIZE - used) return true;
    flushListing();
    return length <= BUFFER_SIZE;
}

}  // namespace

void writeBytes(const char* bytes, std::size_t length) {
    if (makeRoom(length)) {
        putBytes(bytes, length);
        return;
    }
    if (listing != nullptr) std::fwrite(bytes, 1, length, listing);  // longer than the buffer: straight out
    handedOn += length;
}

void writeText(const char* text) { writeBytes(text, std::strlen(text)); }

void writeChar(char c) {
    if (used == BUFFER_SIZE) flushListing();
    buffer[used++] = c;
}

void writeSpaces(int count) {
    while (count > 0) {
        std::size_t n = static_cast<std::size_t>(count);
        if (n > BUFFER_SIZE - used) {
            if (used == BUFFER_SIZE) flushListing();
            n = n < BUFFER_SIZE - used ? n : BUFFER_SIZE - used;
        }
        std::memset(buffer + used, ' ', n);
        used += n;
        count -= static_cast<int>(n);
    }
}

void writeNumber(int n) {
    makeRoom(MAX_NUMBER_TEXT);  // the buffer always holds that many
    std::to_chars_result r = std::to_chars(buffer + used, buffer + BUFFER_SIZE, n);
    used = static_cast<std::size_t>(r.ptr - buffer);
}

void writeLine(std::string_view a, std::string_view b, std::string_view c) {
    std::size_t length = a.size() + b.size() + c.size() + 1;
    if (!makeRoom(length)) {
        writeBytes(a.data(), a.size());
        writeBytes(b.data(), b.size());
        writeBytes(c.data(), c.size());
        writeChar('\n');
        return;
    }
    char* out = buffer + used;
    copyShortBytes(out, a.data(), a.size());
    out += a.size();
    copyShortBytes(out, b.data(), b.size());
    out += b.size();
    copyShortBytes(out, c.data(), c.size());
    out[c.size()] = '\n';
    used += length;
}

static_assert(LISTING_SPACE_MOST <= BUFFER_SIZE, "the room asked for fits the buffer once flushed");

char* listingSpace(std::size_t most) {
    makeRoom(most);
    return buffer + used;
}

void listingFilled(std::size_t length) { used += length; }

void flushListing() {
    if (used != 0 && listing != nullptr) std::fwrite(buffer, 1, used, listing);
    handedOn += used;
    used = 0;
}

void resetListing() {
    used = 0;
    handedOn = 0;
}

std::size_t listingLength() { return handedOn + used; }
