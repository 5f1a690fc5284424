// The tools' one UTF-8 decoder and their one spelling of an escape: a table
// of sequences, valid and not, with the code point and length each gives,
// and of code points with their escapes in both letter cases.
#include <gtest/gtest.h>

#include <string>

#include "utf8/utf8.h"

namespace {

struct Sequence {
    const char* bytes;
    std::size_t length;  // 0: not valid UTF-8
    char32_t cp;
};

const Sequence SEQUENCES[] = {
    {"A", 1, U'A'},
    {"\x7F", 1, 0x7F},
    {"\xC2\x80", 2, 0x80},
    {"\xDF\xBF", 2, 0x7FF},
    {"\xE0\xA0\x80", 3, 0x800},
    {"\xED\x9F\xBF", 3, 0xD7FF},
    {"\xEF\xBF\xBD", 3, 0xFFFD},
    {"\xF0\x90\x80\x80", 4, 0x10000},
    {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
    {"\x80", 0, 0},              // a continuation byte alone
    {"\xC0\xAF", 0, 0},          // overlong
    {"\xE0\x9F\xBF", 0, 0},      // overlong
    {"\xED\xA0\x80", 0, 0},      // a surrogate
    {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
    {"\xE2\x82", 0, 0},          // cut short
    {"\xE2\x28\xA1", 0, 0},      // a bad continuation
    {"\xFF", 0, 0},
};

TEST(Utf8, DecodesValidSequencesAndRefusesTheRest) {
    for (const Sequence& s : SEQUENCES) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.bytes);
        std::size_t n = std::char_traits<char>::length(s.bytes);
        char32_t cp = 0xFFFFFFFF;
        EXPECT_EQ(decodeUtf8(p, n, &cp), s.length) << s.bytes;
        EXPECT_EQ(cp, s.length != 0 ? s.cp : 0xFFFFFFFF) << s.bytes;  // untouched when not valid
        EXPECT_EQ(utf8SequenceLength(p, n), s.length) << s.bytes;
        EXPECT_EQ(isValidUtf8(s.bytes, n), s.length == n) << s.bytes;
    }
}

struct Escape {
    char32_t cp;
    const char* lower;
    const char* upper;
};

const Escape ESCAPES[] = {
    {0x00, "\\x00", "\\x00"},
    {0x1B, "\\x1b", "\\x1B"},
    {0x7F, "\\x7f", "\\x7F"},
    {0xAD, "\\xad", "\\xAD"},
    {0xFF, "\\xff", "\\xFF"},
    {0x100, "\\u0100", "\\u0100"},
    {0x200E, "\\u200e", "\\u200E"},
    {0xFFFF, "\\uffff", "\\uFFFF"},
    {0x10000, "\\U00010000", "\\U00010000"},
    {0xE01EF, "\\U000e01ef", "\\U000E01EF"},
    {0x10FFFF, "\\U0010ffff", "\\U0010FFFF"},
};

TEST(Utf8, EscapesAsPythonDoesInEitherCase) {
    for (const Escape& e : ESCAPES) {
        char out[MAX_ESCAPE];
        EXPECT_EQ(std::string(out, writeEscape(out, e.cp, HEX_LOWER)), e.lower);
        EXPECT_EQ(std::string(out, writeEscape(out, e.cp, HEX_UPPER)), e.upper);
    }
}

}  // namespace
