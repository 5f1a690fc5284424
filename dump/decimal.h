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
constexpr unsigned TEN = 10;
constexpr unsigned HUNDRED = 100;
constexpr unsigned THOUSAND = 1000;
constexpr unsigned TEN_THOUSAND = 10000;
constexpr unsigned HUNDRED_THOUSAND = 100000;
constexpr unsigned MILLION = 1000000;
constexpr unsigned long long UNSIGNED_LIMIT = 0xFFFFFFFFULL;

// Writes the digits of n backwards, two at a time, so that they end at end.
inline void fillDigits(char* end, unsigned n) {
    while (n >= HUNDRED) {
        end -= 2;
        std::memcpy(end, DIGIT_PAIRS + 2 * (n % HUNDRED), 2);
        n /= HUNDRED;
    }
    if (n >= TEN) {
        std::memcpy(end - 2, DIGIT_PAIRS + 2 * n, 2);
    } else {
        end[-1] = static_cast<char>('0' + n);
    }
}

inline char* writeHugeUnsigned(char* p, unsigned long long n);
}  // namespace decimal_detail

// Writes n at p, which has room for MAX_DECIMAL bytes, and returns the end
// of what it wrote. Places and ids fit in unsigned and are mostly short, so
// the count of digits is found by comparing and the digits are made in 32
// bits (FIGURE).
inline char* writeUnsigned(char* p, unsigned long long n) {
    using namespace decimal_detail;
    if (n > UNSIGNED_LIMIT) return writeHugeUnsigned(p, n);
    auto u = static_cast<unsigned>(n);
    std::size_t count = 0;
    if (u < HUNDRED) {
        count = u < TEN ? 1 : 2;
    } else if (u < TEN_THOUSAND) {
        count = u < THOUSAND ? 3 : 4;
    } else if (u < MILLION) {
        count = u < HUNDRED_THOUSAND ? 5 : 6;
    } else {
        count = 7;
        for (unsigned rest = u / 10000000U; rest > 0; rest /= TEN) ++count;
    }
    fillDigits(p + count, u);
    return p + count;
}

// A number past what unsigned holds: the digits above the last nine, then
// those nine, zeros first.
inline char* decimal_detail::writeHugeUnsigned(char* p, unsigned long long n) {
    constexpr unsigned long long BILLION = 1000000000ULL;
    constexpr std::size_t NINE = 9;
    char* end = writeUnsigned(p, n / BILLION);
    std::memset(end, '0', NINE);
    fillDigits(end + NINE, static_cast<unsigned>(n % BILLION));
    return end + NINE;
}

// The same for any long long, a minus sign first when it is negative.
inline char* writeDecimal(char* p, long long n) {
    if (n >= 0) return writeUnsigned(p, static_cast<unsigned long long>(n));
    *p = '-';
    // Negated as unsigned, so the most negative number has its magnitude too.
    return writeUnsigned(p + 1, 0ULL - static_cast<unsigned long long>(n));
}
