// Token display: the one routine that turns a token into listing text, used by
// the token trace, the parser's error reports and the tree printer's "Op: ".
#include <cstddef>
#include <cstring>
#include <iterator>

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
// text and a newline.
struct TokenDisplay {
    const char* text;
    bool withText;
};

const char RESERVED[] = "reserved word: ";

const TokenDisplay tokenDisplays[] = {
    {"EOF\n", false},          // TK_EOF
    {"ERROR ", true},          // TK_ERROR: handled apart, it also shows the message
    {RESERVED, true},          // TK_IF
    {RESERVED, true},          // TK_THEN
    {RESERVED, true},          // TK_ELSE
    {RESERVED, true},          // TK_END
    {RESERVED, true},          // TK_REPEAT
    {RESERVED, true},          // TK_UNTIL
    {RESERVED, true},          // TK_READ
    {RESERVED, true},          // TK_WRITE
    {"BOOL, name= ", true},    // TK_TRUE
    {"BOOL, name= ", true},    // TK_FALSE
    {RESERVED, true},          // TK_OR
    {RESERVED, true},          // TK_AND
    {RESERVED, true},          // TK_NOT
    {RESERVED, true},          // TK_INT
    {RESERVED, true},          // TK_BOOL
    {RESERVED, true},          // TK_STRING
    {RESERVED, true},          // TK_DO
    {RESERVED, true},          // TK_WHILE
    {RESERVED, true},          // TK_FLOAT
    {RESERVED, true},          // TK_DOUBLE
    {"ID, name= ", true},      // TK_ID
    {"INT, val= ", true},      // TK_INTLIT
    {"STR,name= ", true},      // TK_STRLIT: no blank after the comma, as listings have always shown it
    {"FLOAT, name= ", true},   // TK_FLOATLIT
    {":=\n", false},           // TK_ASSIGN
    {"=\n", false},            // TK_EQ
    {"<\n", false},            // TK_LT
    {">\n", false},            // TK_GT
    {"<=\n", false},           // TK_LE
    {">=\n", false},           // TK_GE
    {"+\n", false},            // TK_PLUS
    {"-\n", false},            // TK_MINUS
    {"*\n", false},            // TK_STAR
    {"/\n", false},            // TK_SLASH
    {"(\n", false},            // TK_LPAREN
    {")\n", false},            // TK_RPAREN
    {";\n", false},            // TK_SEMI
    {",\n", false},            // TK_COMMA
    {"'\n", false},            // TK_QUOTE
};
static_assert(std::size(tokenDisplays) == TOKEN_KIND_COUNT, "one display per token kind");
static_assert(std::size(errorMsg) == SCAN_ERROR_COUNT, "one message per scanner error");

}  // namespace

void printToken(int token, const char* text) {
    if (token < 0 || token >= TOKEN_KIND_COUNT) {
        writeText("Unknown token: ");
        writeNumber(token);
        writeChar('\n');
        return;
    }
    const TokenDisplay& d = tokenDisplays[token];
    writeText(d.text);
    if (!d.withText) return;
    if (token == TK_ERROR) {
        // The message is the one errorCode holds now, at display time.
        bool known = errorCode >= 0 && errorCode < SCAN_ERROR_COUNT;
        writeText(errorMsg[known ? errorCode : ERR_UNKNOWN]);
        writeBytes(" :", 2);
    }
    writeText(text);
    writeChar('\n');
}
