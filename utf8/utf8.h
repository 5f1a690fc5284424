// UTF-8 as the tools' reports need it (daxo-dump's writers, daxo-check's
// reports): which bytes form valid sequences, and a text with every other
// byte replaced by U+FFFD.
#pragma once

#include <cstddef>

constexpr unsigned char DEL = 0x7F;             // the one control byte above the blank
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is not valid UTF-8

// The length of the valid UTF-8 sequence at p (n bytes left there), or 0.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t n);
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
