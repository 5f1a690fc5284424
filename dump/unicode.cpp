// The classes of code points for the text views, from a table made by
// dump/make_unicode_table.py out of Python's own Unicode data, so what is
// escaped is what Python's repr escapes.
#include "dump/unicode.h"

#include <algorithm>
#include <iterator>

namespace {

struct CharRange {
    char32_t first;
    char32_t last;
    CharClass kind;
};

#include "dump/unicode_table.inc"

}  // namespace

CharClass charClass(char32_t cp) {
    const CharRange* end = std::end(CHAR_RANGES);
    const CharRange* r =
        std::upper_bound(std::begin(CHAR_RANGES), end, cp, [](char32_t c, const CharRange& x) { return c < x.first; });
    if (r == std::begin(CHAR_RANGES)) return CHAR_NARROW;
    --r;
    return cp <= r->last ? r->kind : CHAR_NARROW;
}
