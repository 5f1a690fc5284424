// The tokens and the errors as lines of text: tokens in the manner of
// `python -m tokenize`, errors in the manner of compilers, with the source
// line and a caret. Texts from the source are shown so that no byte of it
// can act on a terminal: invalid UTF-8 and control bytes are escaped or
// replaced.
#include <cstring>
#include <string>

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
std::string repr(const char* text) {
    std::size_t n = std::strlen(text);
    char q = std::strchr(text, '\'') != nullptr && std::strchr(text, '"') == nullptr ? '"' : '\'';
    std::string out(1, q);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        unsigned char c = p[i];
        std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len > 1) {
            out.append(text + i, len);
            i += len;
            continue;
        }
        if (c == static_cast<unsigned char>(q) || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (len == 0 || c < ' ' || c == DEL) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += q;
    return out;
}

// Text for a terminal: valid UTF-8, each control byte but the tab replaced by U+FFFD.
std::string printable(const char* text, std::size_t n) {
    std::string out;
    for (unsigned char c : validUtf8(text, n)) {
        if ((c < ' ' && c != '\t') || c == DEL) {
            out += REPLACEMENT;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string printable(const char* text) { return printable(text, std::strlen(text)); }

// A token as an error report names it; `found` adds its text where it varies.
std::string describe(int kind, const char* text, bool found) {
    const char* fixed = tokenFixedText(kind);
    if (fixed != nullptr) return std::string("'") + fixed + "'";
    std::string what;
    switch (kind) {
    case TK_EOF: return "end of input";
    case TK_ID: what = "identifier"; break;
    case TK_INTLIT: what = "integer"; break;
    case TK_FLOATLIT: what = "float number"; break;
    case TK_STRLIT: what = "string"; break;
    case TK_ERROR: what = "bad token"; break;
    default: what = "unknown token"; break;
    }
    if (!found || text[0] == '\0') return what;
    // A string's text has its own quotes; a number's needs none.
    if (kind == TK_STRLIT || kind == TK_INTLIT || kind == TK_FLOATLIT) return what + " " + printable(text);
    return what + " " + repr(text);
}

std::string expectedList(TokenSet expected) {
    std::string out;
    int left = 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) left += (expected & tokenBit(k)) != 0 ? 1 : 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((expected & tokenBit(k)) == 0) continue;
        out += describe(k, "", false);
        --left;
        if (left > 1) out += ", ";
        if (left == 1) out += " or ";
    }
    return out;
}

}  // namespace

std::string errorMessage(const ErrorRecord& r) {
    std::string out;
    if (r.kind == ERROR_LEXICAL) {
        out = r.message;
        if (r.foundText[0] != '\0') out += ": " + repr(r.foundText);
        return out;
    }
    std::string found = describe(r.found, r.foundText, true);
    if (std::strcmp(r.message, "unexpected token") == 0) {
        out = "unexpected " + found;
    } else {
        out = std::string(r.message) + " at " + found;
    }
    if (r.expected != 0) out += ", expected " + expectedList(r.expected);
    return out;
}

namespace {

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
    std::fputs(printable(bytes + start, end - start).c_str(), f);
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
        std::fprintf(f, "%-20s %-10s %s\n", range, tokenKindName(t.kind), repr(t.text).c_str());
    }
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}

bool writeErrorsText(FILE* f, const Recording& rec, const char* fileName, const char* bytes, std::size_t length) {
    std::string name = printable(fileName != nullptr ? fileName : "");
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        const ErrorRecord& r = rec.errors[i];
        std::fprintf(f, "%s:%d:%d: error: %s\n", name.c_str(), r.at.line, r.at.column, errorMessage(r).c_str());
        sourceLine(f, r, bytes, length);
    }
    if (!rec.complete) std::fputs("note: memory ran out for the records; some errors may be missing\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}
