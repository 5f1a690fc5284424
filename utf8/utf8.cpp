// Which bytes form valid UTF-8.
#include "utf8/utf8.h"

namespace {

// The well-formed UTF-8 sequences, after the Unicode standard's table of
// them: by lead byte, the length and the range of the second byte, which
// rules out overlong forms, surrogates and anything past U+10FFFF. Further
// bytes are continuation bytes.
struct Utf8Form {
    unsigned char leadLow, leadHigh;
    unsigned char length;
    unsigned char secondLow, secondHigh;
};
const Utf8Form UTF8_FORMS[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};
constexpr unsigned char UTF8_FIRST_LEAD = 0x80;  // bytes below are ASCII, one byte each
constexpr unsigned char CONTINUATION_LOW = 0x80;
constexpr unsigned char CONTINUATION_HIGH = 0xBF;

}  // namespace

std::size_t utf8SequenceLength(const unsigned char* p, std::size_t n) {
    if (p[0] < UTF8_FIRST_LEAD) return 1;
    for (const Utf8Form& form : UTF8_FORMS) {
        if (p[0] < form.leadLow || p[0] > form.leadHigh) continue;
        if (n < form.length || p[1] < form.secondLow || p[1] > form.secondHigh) return 0;
        for (std::size_t i = 2; i < form.length; ++i) {
            if (p[i] < CONTINUATION_LOW || p[i] > CONTINUATION_HIGH) return 0;
        }
        return form.length;
    }
    return 0;
}

bool isValidUtf8(const char* text, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}
