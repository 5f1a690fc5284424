// UTF-8 as the tools' reports need it (daxo-dump's writers, daxo-check's
// reports): which bytes form valid sequences and what code points they are,
// a text with every other byte replaced by U+FFFD, and the one spelling of
// an escaped byte or code point.
#pragma once

#include <cstddef>

constexpr unsigned char DEL = 0x7F;             // the one control byte above the blank
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is not valid UTF-8

// The valid UTF-8 sequence at p (n bytes left there): its length, with its
// code point in *cp; 0, and *cp unchanged, when the bytes there are none.
std::size_t decodeUtf8(const unsigned char* p, std::size_t n, char32_t* cp);
// The length of the valid UTF-8 sequence at p (n bytes left there), or 0.
inline std::size_t utf8SequenceLength(const unsigned char* p, std::size_t n) {
    char32_t cp = 0;
    return decodeUtf8(p, n, &cp);
}
// Whether the n bytes at text are valid UTF-8, as most texts are: those go out as they are.
bool isValidUtf8(const char* text, std::size_t n);

// Hands the n bytes at text to put(bytes, count) piece by piece, each byte
// that is not part of valid UTF-8 as U+FFFD; false as soon as put is.
template <typename Put>
bool repairUtf8(const char* text, std::size_t n, Put put) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (!(len == 0 ? put(REPLACEMENT, sizeof REPLACEMENT - 1) : put(text + i, len))) return false;
        i += len == 0 ? 1 : len;
    }
    return true;
}

// The letters of the hexadecimal digits in an escape; each format keeps the
// case it has always written.
enum HexCase : int { HEX_LOWER = 0, HEX_UPPER = 1 };
constexpr std::size_t MAX_ESCAPE = 10;  // "\U0010FFFF"
// cp escaped as Python escapes it: \xHH below U+0100 (a byte), \uHHHH below
// U+10000, else \UHHHHHHHH. Written at out, which has room for MAX_ESCAPE
// bytes; returns the end of what was written.
char* writeEscape(char* out, char32_t cp, HexCase hex);
