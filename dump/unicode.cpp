// The classes of code points for the text views, from a table made by
// dump/make_unicode_table.py out of Python's own Unicode data, so what is
// escaped is what Python's repr escapes.
#include "dump/unicode.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

struct CharRange {
    char32_t first;
    char32_t last;
    CharClass kind;
};

#include "dump/unicode_table.inc"

constexpr char32_t LAST_LATIN1 = 0xFF;
constexpr char32_t LAST_BMP = 0xFFFF;
constexpr unsigned char LEAD_PAYLOAD[] = {0, 0x7F, 0x1F, 0x0F, 0x07};  // by sequence length
constexpr unsigned char CONTINUATION_PAYLOAD = 0x3F;
constexpr int CONTINUATION_BITS = 6;

}  // namespace

CharClass charClass(char32_t cp) {
    const CharRange* end = std::end(CHAR_RANGES);
    const CharRange* r =
        std::upper_bound(std::begin(CHAR_RANGES), end, cp, [](char32_t c, const CharRange& x) { return c < x.first; });
    if (r == std::begin(CHAR_RANGES)) return CHAR_NARROW;
    --r;
    return cp <= r->last ? r->kind : CHAR_NARROW;
}

char32_t decodeUtf8(const unsigned char* p, std::size_t len) {
    if (len == 0 || len >= std::size(LEAD_PAYLOAD)) return 0;
    char32_t cp = p[0] & LEAD_PAYLOAD[len];
    for (std::size_t i = 1; i < len; ++i) cp = (cp << CONTINUATION_BITS) | (p[i] & CONTINUATION_PAYLOAD);
    return cp;
}

std::size_t formatEscape(char (&escape)[MAX_ESCAPE], char32_t cp) {
    auto value = static_cast<unsigned long>(cp);
    const char* form = cp <= LAST_LATIN1 ? "\\x%02lx" : cp <= LAST_BMP ? "\\u%04lx" : "\\U%08lx";
    return static_cast<std::size_t>(std::snprintf(escape, MAX_ESCAPE, form, value));
}
