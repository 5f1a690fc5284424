// Token display: the one routine that turns a token into listing text, used by
// the token trace, the parser's error reports and the tree printer's "Op: ".
#include <cstddef>
#include <cstring>
#include <iterator>

#include "scanner/display.h"
#include "scanner/output.h"
#include "scanner/scanner.h"

// The spellings, typos included, are part of the listing.
const char* const errorMsg[SCAN_ERROR_COUNT] = {
    "Unkown error",
    "Uncomplete comment,} expected!",
    "Comment error,{ unexpected!",
    "Uncomplete string, ' expected!",
    "String can not contain RETURN",
    "Illegal character",
};

namespace {

// How each kind is shown: a fixed line, or a prefix followed by the token's
// text and a newline. Each text fits one short block, written with one copy.
struct TokenDisplay {
    char text[SHORT_TEXT_BLOCK];
    unsigned char length;
    bool withText;
};

// clang-format off
#define DISPLAY(s, withText) {s, sizeof(s) - 1, withText}
// clang-format on
#define RESERVED DISPLAY("reserved word: ", true)

const TokenDisplay tokenDisplays[] = {
    DISPLAY("EOF\n", false),         // TK_EOF
    DISPLAY("ERROR ", true),         // TK_ERROR: the message comes before the text
    RESERVED,                        // TK_IF
    RESERVED,                        // TK_THEN
    RESERVED,                        // TK_ELSE
    RESERVED,                        // TK_END
    RESERVED,                        // TK_REPEAT
    RESERVED,                        // TK_UNTIL
    RESERVED,                        // TK_READ
    RESERVED,                        // TK_WRITE
    DISPLAY("BOOL, name= ", true),   // TK_TRUE
    DISPLAY("BOOL, name= ", true),   // TK_FALSE
    RESERVED,                        // TK_OR
    RESERVED,                        // TK_AND
    RESERVED,                        // TK_NOT
    RESERVED,                        // TK_INT
    RESERVED,                        // TK_BOOL
    RESERVED,                        // TK_STRING
    RESERVED,                        // TK_DO
    RESERVED,                        // TK_WHILE
    RESERVED,                        // TK_FLOAT
    RESERVED,                        // TK_DOUBLE
    DISPLAY("ID, name= ", true),     // TK_ID
    DISPLAY("INT, val= ", true),     // TK_INTLIT
    DISPLAY("STR,name= ", true),     // TK_STRLIT: no blank after the comma, as listings have always shown it
    DISPLAY("FLOAT, name= ", true),  // TK_FLOATLIT
    DISPLAY(":=\n", false),          // TK_ASSIGN
    DISPLAY("=\n", false),           // TK_EQ
    DISPLAY("<\n", false),           // TK_LT
    DISPLAY(">\n", false),           // TK_GT
    DISPLAY("<=\n", false),          // TK_LE
    DISPLAY(">=\n", false),          // TK_GE
    DISPLAY("+\n", false),           // TK_PLUS
    DISPLAY("-\n", false),           // TK_MINUS
    DISPLAY("*\n", false),           // TK_STAR
    DISPLAY("/\n", false),           // TK_SLASH
    DISPLAY("(\n", false),           // TK_LPAREN
    DISPLAY(")\n", false),           // TK_RPAREN
    DISPLAY(";\n", false),           // TK_SEMI
    DISPLAY(",\n", false),           // TK_COMMA
    DISPLAY("'\n", false),           // TK_QUOTE
};
#undef RESERVED
#undef DISPLAY
static_assert(std::size(tokenDisplays) == TOKEN_KIND_COUNT, "one display per token kind");
static_assert(std::size(errorMsg) == SCAN_ERROR_COUNT, "one message per scanner error");

}  // namespace

void printToken(int token, const char* text) {
    if (token < 0 || token >= TOKEN_KIND_COUNT) {
        writeLiteral("Unknown token: ");
        writeNumber(token);
        writeChar('\n');
        return;
    }
    const TokenDisplay& d = tokenDisplays[token];
    writeBlock(d.text, d.length);
    if (!d.withText) return;
    if (token == TK_ERROR) {
        // The message is the one errorCode holds now, at display time.
        bool known = errorCode >= 0 && errorCode < SCAN_ERROR_COUNT;
        writeText(errorMsg[known ? errorCode : ERR_UNKNOWN]);
        writeLiteral(" :");
    }
    writeText(text);
    writeChar('\n');
}

namespace {

// putTokenDisplay, inline in the trace: it runs for every token.
[[gnu::always_inline]] inline char* putDisplay(char* out, int token, const char* text, std::size_t length) {
    if (static_cast<unsigned>(token) >= static_cast<unsigned>(TOKEN_KIND_COUNT)) return nullptr;
    const TokenDisplay& d = tokenDisplays[token];
    out = putBlock(out, d.text, d.length);
    if (d.withText) {
        if (token == TK_ERROR) return nullptr;  // its message comes between the display and the text
        // length stops at the first zero byte, where printToken's display of a text ends too.
        // Most texts fit one store.
        std::memcpy(out, text, SHORT_TEXT_BLOCK);
        if (length >= SHORT_TEXT_BLOCK) std::memcpy(out, text, TOKEN_TEXT_BLOCK);
        out += length;
        *out++ = '\n';
    }
    return out;
}

}  // namespace

char* putTokenDisplay(char* out, int token, const char* text, std::size_t length) {
    return putDisplay(out, token, text, length);
}

void writeTokenLine(const char (&prefix)[SHORT_TEXT_BLOCK], std::size_t prefixLength, TokenType token, const char* text,
                    std::size_t length) {
    static_assert(SHORT_TEXT_BLOCK + DISPLAY_ROOM <= LINE_ROOM, "a trace line fits");
    char* out = putBlock(reserveLine(), prefix, prefixLength);
    char* end = putDisplay(out, token, text, length);
    if (end == nullptr) {
        commitLine(out);
        printToken(token, text);
        return;
    }
    commitLine(end);
}
