// Numbers in decimal, written straight into a writer's output buffer: the
// writers format millions of places (line, column, offset, id), nearly all
// small and none negative, so they skip the sign and the buffer a general
// formatter would fill and copy. Shared by every writer in dump/. Internal to dump/.
#pragma once

#include <cstddef>
#include <cstring>

// The most bytes writeDecimal writes: "-9223372036854775808", or the 20
// digits of the largest unsigned long long.
constexpr std::size_t MAX_DECIMAL = 20;

namespace decimal_detail {
constexpr char DIGIT_PAIRS[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr unsigned long long TEN = 10;
constexpr unsigned long long HUNDRED = 100;

inline std::size_t digitCount(unsigned long long n) {
    std::size_t count = 1;
    while (n >= HUNDRED) {
        n /= HUNDRED;
        count += 2;
    }
    return n >= TEN ? count + 1 : count;
}
}  // namespace decimal_detail

// Writes n at p, which has room for MAX_DECIMAL bytes, and returns the end
// of what it wrote; two digits at a time from the back. (A third of what
// std::to_chars into a Text then copied cost in --tree=dot: 119 M of 687 M.)
inline char* writeUnsigned(char* p, unsigned long long n) {
    using namespace decimal_detail;
    char* end = p + digitCount(n);
    char* q = end;
    while (n >= HUNDRED) {
        q -= 2;
        std::memcpy(q, DIGIT_PAIRS + 2 * (n % HUNDRED), 2);
        n /= HUNDRED;
    }
    if (n >= TEN) {
        std::memcpy(q - 2, DIGIT_PAIRS + 2 * n, 2);
    } else {
        q[-1] = static_cast<char>('0' + n);
    }
    return end;
}

// The same for any long long, a minus sign first when it is negative.
inline char* writeDecimal(char* p, long long n) {
    if (n >= 0) return writeUnsigned(p, static_cast<unsigned long long>(n));
    *p = '-';
    // Negated as unsigned, so the most negative number has its magnitude too.
    return writeUnsigned(p + 1, 0ULL - static_cast<unsigned long long>(n));
}
