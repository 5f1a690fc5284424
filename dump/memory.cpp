// The writers' containers and the flag that says their memory ran out.
#include "dump/memory.h"

#include <cstdint>
#include <cstring>

namespace {
bool outOfMemory = false;  // raised by a failed growth; read by daxo-dump's main
}  // namespace

bool dumpRanOutOfMemory() { return outOfMemory; }
void clearDumpOutOfMemory() { outOfMemory = false; }
void noteDumpOutOfMemory() { outOfMemory = true; }

bool growItems(void** items, std::size_t* room, std::size_t need, std::size_t size) {
    if (need <= *room) return true;
    // Room 16 with need 17 grows to 24; room 24 with need 100 goes straight to 100; an empty array
    // starts at 16.
    std::size_t want = *room + *room / 2;
    if (want < need) want = need;
    if (want < 16) want = 16;
    // Dividing keeps want * size from wrapping round to a small block. A failed realloc leaves the
    // old block alive, so *items and *room still hold.
    void* p = want <= SIZE_MAX / size ? std::realloc(*items, want * size) : nullptr;
    if (p == nullptr) {
        outOfMemory = true;
        return false;
    }
    *items = p;
    *room = want;
    return true;
}

void Text::clear() {
    chars.clear();
    if (chars.items != nullptr) chars.items[0] = '\0';
}

bool Text::append(const char* s, std::size_t n) {
    // The extra one is for the closing zero byte, which count leaves out. Growth may move the
    // block, so s must not point into this text.
    if (!chars.reserve(chars.count + n + 1)) return false;
    std::memcpy(chars.items + chars.count, s, n);
    chars.count += n;
    chars.items[chars.count] = '\0';
    return true;
}

bool Text::append(const char* s) { return append(s, std::strlen(s)); }

bool Text::append(char c) { return append(&c, 1); }

bool Text::append(std::size_t n, char c) {
    if (!chars.reserve(chars.count + n + 1)) return false;
    std::memset(chars.items + chars.count, c, n);
    chars.count += n;
    chars.items[chars.count] = '\0';
    return true;
}

// A failed append drops its operand from the result, and only the flag tells.
Text operator+(const Text& a, std::string_view b) {
    Text t;
    t += a;
    t += b;
    return t;
}

Text operator+(std::string_view a, const Text& b) {
    Text t;
    t += a;
    t += b;
    return t;
}

Text operator+(const Text& a, const Text& b) {
    Text t;
    t += a;
    t += b;
    return t;
}
