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
constexpr unsigned char LEAD_PAYLOAD[] = {0, 0x7F, 0x1F, 0x0F, 0x07};  // by sequence length
constexpr unsigned char CONTINUATION_PAYLOAD = 0x3F;
constexpr int CONTINUATION_BITS = 6;

constexpr char32_t LAST_BYTE = 0xFF;
constexpr char32_t LAST_BMP = 0xFFFF;
constexpr int HEX_DIGIT_BITS = 4;
constexpr char32_t HEX_DIGIT_MASK = 0xF;

}  // namespace

std::size_t decodeUtf8(const unsigned char* p, std::size_t n, char32_t* cp) {
    if (p[0] < UTF8_FIRST_LEAD) {
        *cp = p[0];
        return 1;
    }
    for (const Utf8Form& form : UTF8_FORMS) {
        if (p[0] < form.leadLow || p[0] > form.leadHigh) continue;
        if (n < form.length || p[1] < form.secondLow || p[1] > form.secondHigh) return 0;
        char32_t value = p[0] & LEAD_PAYLOAD[form.length];
        for (std::size_t i = 1; i < form.length; ++i) {
            if (p[i] < CONTINUATION_LOW || p[i] > CONTINUATION_HIGH) return 0;
            value = (value << CONTINUATION_BITS) | (p[i] & CONTINUATION_PAYLOAD);
        }
        *cp = value;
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

char* writeEscape(char* out, char32_t cp, HexCase hex) {
    static const char DIGITS[2][17] = {"0123456789abcdef", "0123456789ABCDEF"};
    int digits = 8;
    char letter = 'U';
    if (cp <= LAST_BYTE) {
        digits = 2;
        letter = 'x';
    } else if (cp <= LAST_BMP) {
        digits = 4;
        letter = 'u';
    }
    *out++ = '\\';
    *out++ = letter;
    for (int i = digits - 1; i >= 0; --i) *out++ = DIGITS[hex][(cp >> (HEX_DIGIT_BITS * i)) & HEX_DIGIT_MASK];
    return out;
}
