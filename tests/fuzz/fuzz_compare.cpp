// daxo-check's comparison on two listings held in memory, as the playground's
// compare view gives it any bytes pasted: the input up to its first zero byte
// is the expected listing, the rest the one got (without a zero byte, the
// input against itself). The comparison must end, find a difference exactly
// when the bytes differ, place it inside the listings, and say that a
// section differs, one that has lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "check/compare.h"

namespace {
Input inMemory(const char* bytes, size_t length) {
    Input in;
    in.bytes = bytes;
    in.length = length;
    return in;
}

void compare(const char* expected, size_t expectedLength, const char* got, size_t gotLength) {
    const bool graded[SECTION_COUNT] = {true, true, true, true, true};
    Comparison c = compareListings(inMemory(expected, expectedLength), inMemory(got, gotLength), graded, 0);
    if (c.ranOut) return;  // libFuzzer's memory limit, not a fault of the comparison
    bool equal = expectedLength == gotLength && std::memcmp(expected, got, gotLength) == 0;
    if (c.same != equal) std::abort();
    if (c.same) return;
    if (c.line < 1 || c.column < 1) std::abort();
    bool anyDiffers = false;
    for (int s = 0; s < SECTION_COUNT; ++s) {
        if (!c.sectionSame[s] && !c.sectionSeen[s]) std::abort();  // a section differs only where it has lines
        anyDiffers = anyDiffers || !c.sectionSame[s];
    }
    if (!anyDiffers) std::abort();  // listings that differ have a section that differs
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    if (zero == nullptr) {
        compare(bytes, size, bytes, size);
        if (size > 0) compare(bytes, size, bytes, size - 1);
        return 0;
    }
    size_t split = static_cast<const char*>(zero) - bytes;
    compare(bytes, split, bytes + split + 1, size - split - 1);
    return 0;
}
