// Integers in decimal for the writers, written in place: the length found
// from the highest bit set, then two digits per step from a table, without
// std::to_chars's checks of the room left. The caller makes the room
// (MAX_DECIMAL bytes). Internal to dump/.
// Fast path: about 35 of --tree=json's instructions per source byte and 29
// of --tokens=json's, against std::to_chars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

constexpr std::size_t MAX_DECIMAL = 20;  // "-9223372036854775808", "18446744073709551615"

namespace decimal_detail {

constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t POWERS[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

}  // namespace decimal_detail

// The digits of v: log10 from the bit length (1233 / 4096 is just above
// log10 2), less one where v is below that power of ten.
inline std::size_t decimalLength(std::uint64_t v) {
    std::uint64_t w = v | 1;  // the same length, and a bit set for clz
    auto bits = static_cast<std::size_t>(64 - __builtin_clzll(w));
    std::size_t t = (bits * 1233) >> 12;
    return t + (w >= decimal_detail::POWERS[t] ? 1 : 0);
}

// Writes the digits of v at out and returns the end. The pairs below 2^32
// are split with 32-bit arithmetic, which is cheaper.
inline char* writeDigits(char* out, std::uint64_t v) {
    char* end = out + decimalLength(v);
    char* p = end;
    for (; v > UINT32_MAX; v /= 100) {
        p -= 2;
        std::memcpy(p, decimal_detail::PAIRS + 2 * (v % 100), 2);
    }
    auto u = static_cast<std::uint32_t>(v);
    for (; u >= 100; u /= 100) {
        p -= 2;
        std::memcpy(p, decimal_detail::PAIRS + 2 * (u % 100), 2);
    }
    if (u >= 10) {
        std::memcpy(p - 2, decimal_detail::PAIRS + 2 * u, 2);
    } else {
        p[-1] = static_cast<char>('0' + u);
    }
    return end;
}

// Writes v, with its sign, at out and returns the end.
template <typename Integer>
char* writeDecimal(char* out, Integer v) {
    static_assert(std::is_integral_v<Integer> && sizeof(Integer) <= sizeof(std::uint64_t), "an integer");
    auto magnitude = static_cast<std::uint64_t>(v);
    if constexpr (std::is_signed_v<Integer>) {
        if (v < 0) {
            *out++ = '-';
            magnitude = std::uint64_t{0} - magnitude;  // the lowest value too
        }
    }
    return writeDigits(out, magnitude);
}
