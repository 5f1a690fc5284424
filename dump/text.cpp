// The tokens and the errors as lines of text: tokens in the manner of
// `python -m tokenize`, errors in the manner of compilers, with the source
// line and a caret. Texts from the source are shown so that no byte of it
// can act on a terminal: invalid UTF-8 and control bytes are escaped or
// replaced.
#include <cstring>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

constexpr unsigned char DEL = 0x7F;
constexpr std::size_t PIECE_SIZE = 254;  // the longest piece of a line the listing numbers as a line
const char REPLACEMENT[] = "\xEF\xBF\xBD";

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BITS = 0x80;

bool isContinuationByte(unsigned char c) { return (c & CONTINUATION_MASK) == CONTINUATION_BITS; }

// text as Python's repr shows a str: in single quotes unless it holds one and
// no double quote, with backslash escapes for the quote, backslashes and
// control bytes; bytes that are not valid UTF-8 become \xNN as well.
void repr(FILE* f, const char* text) {
    std::size_t n = std::strlen(text);
    char q = std::strchr(text, '\'') != nullptr && std::strchr(text, '"') == nullptr ? '"' : '\'';
    std::fputc(q, f);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        unsigned char c = p[i];
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len > 1) {
            std::fwrite(text + i, 1, len, f);
            i += len;
            continue;
        }
        if (c == static_cast<unsigned char>(q) || c == '\\') {
            std::fputc('\\', f);
            std::fputc(c, f);
        } else if (c == '\t') {
            std::fputs("\\t", f);
        } else if (c == '\r') {
            std::fputs("\\r", f);
        } else if (c == '\n') {
            std::fputs("\\n", f);
        } else if (len == 0 || c < ' ' || c == DEL) {
            std::fprintf(f, "\\x%02x", c);
        } else {
            std::fputc(c, f);
        }
        ++i;
    }
    std::fputc(q, f);
}

// Text for a terminal: valid UTF-8, each control byte but the tab and each
// byte that is not part of valid UTF-8 replaced by U+FFFD.
void printable(FILE* f, const char* text, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len == 0 || (len == 1 && ((p[i] < ' ' && p[i] != '\t') || p[i] == DEL))) {
            std::fputs(REPLACEMENT, f);
            ++i;
        } else {
            std::fwrite(text + i, 1, len, f);
            i += len;
        }
    }
}

void printable(FILE* f, const char* text) { printable(f, text, std::strlen(text)); }

// A token as an error report names it; `found` adds its text where it varies.
void describe(FILE* f, int kind, const char* text, bool found) {
    const char* fixed = tokenFixedText(kind);
    if (fixed != nullptr) {
        std::fprintf(f, "'%s'", fixed);
        return;
    }
    const char* what = nullptr;
    switch (kind) {
    case TK_EOF: std::fputs("end of input", f); return;
    case TK_ID: what = "identifier"; break;
    case TK_INTLIT: what = "integer"; break;
    case TK_FLOATLIT: what = "float number"; break;
    case TK_STRLIT: what = "string"; break;
    case TK_ERROR: what = "bad token"; break;
    default: what = "unknown token"; break;
    }
    std::fputs(what, f);
    if (!found || text[0] == '\0') return;
    std::fputc(' ', f);
    // A string's text has its own quotes; a number's needs none.
    if (kind == TK_STRLIT || kind == TK_INTLIT || kind == TK_FLOATLIT) {
        printable(f, text);
    } else {
        repr(f, text);
    }
}

void expectedList(FILE* f, TokenSet expected) {
    int left = 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) left += (expected & tokenBit(k)) != 0 ? 1 : 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((expected & tokenBit(k)) == 0) continue;
        describe(f, k, "", false);
        --left;
        if (left > 1) std::fputs(", ", f);
        if (left == 1) std::fputs(" or ", f);
    }
}

void message(FILE* f, const ErrorRecord& r) {
    if (r.kind == ERROR_LEXICAL) {
        std::fputs(r.message, f);
        if (r.foundText[0] != '\0') {
            std::fputs(": ", f);
            repr(f, r.foundText);
        }
        return;
    }
    if (std::strcmp(r.message, "unexpected token") == 0) {
        std::fputs("unexpected ", f);
    } else {
        std::fprintf(f, "%s at ", r.message);
    }
    describe(f, r.found, r.foundText, true);
    if (r.expected != 0) {
        std::fputs(", expected ", f);
        expectedList(f, r.expected);
    }
}

// The listing line the error is on, as its bytes: the piece that starts
// column - 1 bytes before the error and ends after its newline, at a zero
// byte (where the listing's echo of it ends) or after PIECE_SIZE bytes.
void sourceLine(FILE* f, const ErrorRecord& r, const char* bytes, std::size_t length) {
    if (bytes == nullptr || r.at.offset < 0 || r.at.column < 1) return;
    auto offset = static_cast<std::size_t>(r.at.offset);
    auto before = static_cast<std::size_t>(r.at.column - 1);
    if (offset > length || before > offset || before > PIECE_SIZE) return;
    std::size_t start = offset - before;
    std::size_t end = start;
    while (end < length && end - start < PIECE_SIZE && bytes[end] != '\0') {
        if (bytes[end++] == '\n') {
            --end;
            break;
        }
    }
    if (end == start && offset >= length) return;  // at the end of input, past the last line
    printable(f, bytes + start, end - start);
    std::fputc('\n', f);
    // Under each character before the column a blank, or a tab under a tab.
    for (std::size_t i = start; i < offset && i < end; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\t') {
            std::fputc('\t', f);
        } else if (!isContinuationByte(c)) {
            std::fputc(' ', f);
        }
    }
    std::fputs("^\n", f);
}

}  // namespace

bool writeTokensText(FILE* f, const Recording& rec) {
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& t = rec.tokens[i];
        char range[64];
        std::snprintf(range, sizeof range, "%d:%d-%d:%d", t.start.line, t.start.column, t.end.line, t.end.column);
        std::fprintf(f, "%-20s %-10s ", range, tokenKindName(t.kind));
        repr(f, t.text);
        std::fputc('\n', f);
    }
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}

bool writeErrorsText(FILE* f, const Recording& rec, const char* fileName, const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        const ErrorRecord& r = rec.errors[i];
        printable(f, fileName != nullptr ? fileName : "");
        std::fprintf(f, ":%d:%d: error: ", r.at.line, r.at.column);
        message(f, r);
        std::fputc('\n', f);
        sourceLine(f, r, bytes, length);
    }
    if (!rec.complete) std::fputs("note: memory ran out for the records; some errors may be missing\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}
