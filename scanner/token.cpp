// Token display: the one routine that turns a token into listing text, used by
// the token trace, the parser's error reports and the tree printer's "Op: ".
#include <iterator>
#include <string_view>

#include "base/listing.h"
#include "scanner/display.h"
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
static_assert(std::size(errorMsg) == SCAN_ERROR_COUNT, "one message per scanner error");

namespace {

// How each kind is shown, without the newline that ends every display: a
// fixed text, or a prefix followed by the token's text.
struct TokenDisplay {
    ShortText text;
    bool withText;
};

// A display text as a short text block.
template <std::size_t N>
constexpr TokenDisplay display(const char (&s)[N], bool withText) {
    static_assert(N <= SHORT_TEXT, "a display fits its block");
    TokenDisplay d{};
    for (std::size_t i = 0; i + 1 < N; ++i) d.text.bytes[i] = s[i];
    d.text.length = static_cast<unsigned char>(N - 1);
    d.withText = withText;
    return d;
}

constexpr TokenDisplay RESERVED = display("reserved word: ", true);

constexpr TokenDisplay tokenDisplays[] = {
    display("EOF", false),           // TK_EOF
    display("ERROR ", true),         // TK_ERROR: then the message and " :" before the text (printOddToken)
    RESERVED,                        // TK_IF
    RESERVED,                        // TK_THEN
    RESERVED,                        // TK_ELSE
    RESERVED,                        // TK_END
    RESERVED,                        // TK_REPEAT
    RESERVED,                        // TK_UNTIL
    RESERVED,                        // TK_READ
    RESERVED,                        // TK_WRITE
    display("BOOL, name= ", true),   // TK_TRUE
    display("BOOL, name= ", true),   // TK_FALSE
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
    display("ID, name= ", true),     // TK_ID
    display("INT, val= ", true),     // TK_INTLIT
    display("STR,name= ", true),     // TK_STRLIT: no blank after the comma, as listings have always shown it
    display("FLOAT, name= ", true),  // TK_FLOATLIT
    display(":=", false),            // TK_ASSIGN
    display("=", false),             // TK_EQ
    display("<", false),             // TK_LT
    display(">", false),             // TK_GT
    display("<=", false),            // TK_LE
    display(">=", false),            // TK_GE
    display("+", false),             // TK_PLUS
    display("-", false),             // TK_MINUS
    display("*", false),             // TK_STAR
    display("/", false),             // TK_SLASH
    display("(", false),             // TK_LPAREN
    display(")", false),             // TK_RPAREN
    display(";", false),             // TK_SEMI
    display(",", false),             // TK_COMMA
    display("'", false),             // TK_QUOTE
};
static_assert(std::size(tokenDisplays) == TOKEN_KIND_COUNT, "one display per token kind");

}  // namespace

namespace {

// The displays that are not a fixed text and the token's text: an error
// token, whose message comes before its text, and a kind out of range.
void printOddToken(const ShortText& prefix, int token, std::string_view text) {
    writeBytes(prefix.bytes, prefix.length);
    if (token == TK_ERROR) {
        // The message is the one errorCode holds now, at display time.
        bool known = errorCode >= 0 && errorCode < SCAN_ERROR_COUNT;
        const ShortText& head = tokenDisplays[TK_ERROR].text;
        writeBytes(head.bytes, head.length);
        writeText(errorMsg[known ? errorCode : ERR_UNKNOWN]);
        writeLiteral(" :");
        writeLine("", text, "");
    } else {
        writeLiteral("Unknown token: ");
        writeNumber(token);
        writeChar('\n');
    }
}

}  // namespace

void printTokenAfter(const ShortText& prefix, int token, std::string_view text) {
    if (token < 0 || token >= TOKEN_KIND_COUNT || token == TK_ERROR) {
        printOddToken(prefix, token, text);
        return;
    }
    const TokenDisplay& d = tokenDisplays[token];
    writeShortLine(prefix, d.text, d.withText ? text : std::string_view());
}

void printToken(int token, const char* text) { printTokenAfter(ShortText{}, token, text); }
