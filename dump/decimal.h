// Integers in decimal for the writers, written in place: split by their
// size into pieces of one, two or four digits, each pair from a table,
// without std::to_chars's checks of the room left. The caller makes the
// room (MAX_DECIMAL bytes). Internal to dump/.
// Fast path: about 26 of --tree=json's instructions per source byte and 22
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
constexpr std::uint32_t HUNDRED = 100;
constexpr std::uint32_t TEN_THOUSAND = 10000;
constexpr std::uint32_t MILLION = 1000000;
constexpr std::uint32_t HUNDRED_MILLION = 100000000;
constexpr std::uint64_t TEN_TO_THE_16 = 10000000000000000ULL;

// u < 100, in two digits.
inline char* two(char* p, std::uint32_t u) {
    std::memcpy(p, PAIRS + 2 * u, 2);
    return p + 2;
}
// u < 100, in one digit or two.
inline char* upToTwo(char* p, std::uint32_t u) {
    if (u < 10) {
        *p = static_cast<char>('0' + u);
        return p + 1;
    }
    return two(p, u);
}
// u < 10000, in four digits.
inline char* four(char* p, std::uint32_t u) { return two(two(p, u / HUNDRED), u % HUNDRED); }
// u < 100000000, in eight digits.
inline char* eight(char* p, std::uint32_t u) { return four(four(p, u / TEN_THOUSAND), u % TEN_THOUSAND); }

// u without leading zeros.
inline char* digits32(char* p, std::uint32_t u) {
    if (u < HUNDRED) return upToTwo(p, u);
    if (u < TEN_THOUSAND) return two(upToTwo(p, u / HUNDRED), u % HUNDRED);
    if (u < MILLION) return four(upToTwo(p, u / TEN_THOUSAND), u % TEN_THOUSAND);
    if (u < HUNDRED_MILLION) {
        std::uint32_t low = u % MILLION;
        return two(four(upToTwo(p, u / MILLION), low / HUNDRED), low % HUNDRED);
    }
    return eight(upToTwo(p, u / HUNDRED_MILLION), u % HUNDRED_MILLION);  // the first at most 42
}

}  // namespace decimal_detail

// The digits of v past 32 bits, in pieces of eight.
inline char* longDigits(char* out, std::uint64_t v) {
    using namespace decimal_detail;
    char* p = out;
    if (v >= TEN_TO_THE_16) {
        p = digits32(p, static_cast<std::uint32_t>(v / TEN_TO_THE_16));  // at most 1844
        p = eight(p, static_cast<std::uint32_t>(v / HUNDRED_MILLION % HUNDRED_MILLION));
    } else {
        p = digits32(p, static_cast<std::uint32_t>(v / HUNDRED_MILLION));
    }
    return eight(p, static_cast<std::uint32_t>(v % HUNDRED_MILLION));
}

// Writes the digits of v at out and returns the end.
inline char* writeDigits(char* out, std::uint64_t v) {
    using namespace decimal_detail;
    if (v < HUNDRED) return upToTwo(out, static_cast<std::uint32_t>(v));  // most columns, without a call
    if (v <= UINT32_MAX) return digits32(out, static_cast<std::uint32_t>(v));
    return longDigits(out, v);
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
