// The token recognizer: getToken runs a state machine over the characters of
// the reader, leaves the token's text in tokenString and traces the token.
#include <cstddef>
#include <cstring>
#include <iterator>

#include "driver/globals.h"
#include "scanner/output.h"
#include "scanner/reader.h"
#include "scanner/scanner.h"

int errorCode = ERR_UNKNOWN;
char tokenString[MAX_TOKEN_TEXT + 1];

namespace {

enum ScanState : int {
    SCAN_START = 0,
    SCAN_COLON = 1,     // after ":"
    SCAN_COMMENT = 2,   // inside braces
    SCAN_NUMBER = 3,    // integer digits
    SCAN_IDENT = 4,     // identifier
    SCAN_GREATER = 5,   // after ">"
    SCAN_LESS = 6,      // after "<"
    SCAN_STRING = 7,    // inside a string literal
    SCAN_FRACTION = 8,  // digits after a decimal point
    SCAN_DONE = 9,
};

struct ReservedWord {
    const char* word;
    TokenType tok;
};

// Searched in this order.
const ReservedWord reservedWords[] = {
    {"if", TK_IF},         {"then", TK_THEN},     {"else", TK_ELSE},   {"end", TK_END},
    {"repeat", TK_REPEAT}, {"until", TK_UNTIL},   {"read", TK_READ},   {"write", TK_WRITE},
    {"true", TK_TRUE},     {"false", TK_FALSE},   {"not", TK_NOT},     {"and", TK_AND},
    {"or", TK_OR},         {"int", TK_INT},       {"string", TK_STRING}, {"bool", TK_BOOL},
    {"float", TK_FLOAT},   {"double", TK_DOUBLE}, {"do", TK_DO},       {"while", TK_WHILE},
};
static_assert(std::size(reservedWords) == 20, "the language has 20 reserved words");

// The trace prefix "\t%d: " for one line number, kept while lineno stays put.
char tracePrefix[16];
std::size_t tracePrefixLen = 0;
int tracePrefixLine = -1;

TokenType reservedLookup(const char* text) {
    for (const ReservedWord& r : reservedWords) {
        if (std::strcmp(r.word, text) == 0) return r.tok;
    }
    return TK_ID;
}

// The "C" locale's classes, by plain comparison: <cctype> is undefined for
// the negative values that a signed char can hold.
bool isDigitChar(int c) { return c >= '0' && c <= '9'; }
bool isLetterChar(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The tokens of one character that end in the start state; TK_ERROR for the rest.
TokenType singleCharToken(int c) {
    switch (c) {
    case '(': return TK_LPAREN;
    case ')': return TK_RPAREN;
    case '*': return TK_STAR;
    case '+': return TK_PLUS;
    case ',': return TK_COMMA;
    case '-': return TK_MINUS;
    case '/': return TK_SLASH;
    case ';': return TK_SEMI;
    case '=': return TK_EQ;
    default: return TK_ERROR;
    }
}

void traceToken(TokenType token) {
    if (tracePrefixLine != lineno || tracePrefixLen == 0) {
        std::size_t len = 0;
        tracePrefix[len++] = '\t';
        len += static_cast<std::size_t>(formatNumber(lineno, tracePrefix + len));
        tracePrefix[len++] = ':';
        tracePrefix[len++] = ' ';
        tracePrefixLen = len;
        tracePrefixLine = lineno;
    }
    writeBytes(tracePrefix, tracePrefixLen);
    printToken(token, tokenString);
}

}  // namespace

int isLegalChar(int c) {
    c = static_cast<signed char>(c);
    if (isLetterChar(c) || isDigitChar(c)) return 1;
    switch (c) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
    case '>': case '<': case '=': case ',': case ';': case '\'':
    case '{': case '}': case '+': case '-': case '*': case '/': case '(': case ')':
        return 1;
    default:
        return 0;
    }
}

TokenType getToken() {
    ScanState state = SCAN_START;
    TokenType result = TK_EOF;
    int length = 0;
    while (state != SCAN_DONE) {
        int c = getNextChar();
        bool save = true;
        switch (state) {
        case SCAN_START:
            if (isDigitChar(c)) {
                state = SCAN_NUMBER;
            } else if (isLetterChar(c)) {
                state = SCAN_IDENT;
            } else if (c == '<') {
                state = SCAN_LESS;
            } else if (c == '>') {
                state = SCAN_GREATER;
            } else if (c == '\'') {
                state = SCAN_STRING;
            } else if (c == ':') {
                state = SCAN_COLON;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                save = false;
            } else if (c == '{') {
                save = false;
                state = SCAN_COMMENT;
            } else {
                state = SCAN_DONE;
                if (c == END_OF_INPUT) {
                    save = false;
                    result = TK_EOF;
                } else {
                    result = singleCharToken(c);
                    if (result == TK_ERROR) errorCode = isLegalChar(c) ? ERR_UNKNOWN : ERR_ILLEGAL_CHAR;
                }
            }
            break;
        case SCAN_COLON:
            state = SCAN_DONE;
            if (c == '=') {
                result = TK_ASSIGN;
            } else {
                ungetNextChar();
                save = false;
                result = TK_ERROR;
                // ":" is no legal character on its own; without this the
                // message would be whatever an earlier error left behind.
                errorCode = ERR_ILLEGAL_CHAR;
            }
            break;
        case SCAN_COMMENT:
            save = false;
            if (c == END_OF_INPUT) {
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_OPEN_COMMENT;
            } else if (c == '}') {
                state = SCAN_START;
            } else if (c == '{') {
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_NESTED_COMMENT;
            }
            break;
        case SCAN_NUMBER:
            if (c == '.') {
                state = SCAN_FRACTION;
            } else if (!isDigitChar(c)) {
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_INTLIT;
            }
            break;
        case SCAN_FRACTION:
            if (!isDigitChar(c)) {
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_FLOATLIT;
            }
            break;
        case SCAN_IDENT:
            if (!isLetterChar(c) && !isDigitChar(c)) {
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_ID;
            }
            break;
        case SCAN_LESS:
        case SCAN_GREATER:
            if (c == '=') {
                result = state == SCAN_LESS ? TK_LE : TK_GE;
            } else {
                ungetNextChar();
                save = false;
                result = state == SCAN_LESS ? TK_LT : TK_GT;
            }
            state = SCAN_DONE;
            break;
        case SCAN_STRING:
            if (c == '\'') {
                state = SCAN_DONE;
                result = TK_STRLIT;
            } else if (c == '\n') {
                // Scanning resumes at the newline, on the next line.
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_STRING_NEWLINE;
            } else if (c == END_OF_INPUT) {
                save = false;
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_OPEN_STRING;
            }
            break;
        case SCAN_DONE:
        default:
            // No path leads here; kept so that a broken machine shows in the listing.
            writeText("Scanner Bug: state= ");
            writeNumber(state);
            writeChar('\n');
            state = SCAN_DONE;
            result = TK_ERROR;
            break;
        }
        // Characters past the fortieth are recognized as usual but not kept.
        if (save && length < MAX_TOKEN_TEXT) tokenString[length++] = static_cast<char>(c);
        if (state == SCAN_DONE) {
            tokenString[length] = '\0';
            if (result == TK_ID) result = reservedLookup(tokenString);
        }
    }
    if (TraceScan) traceToken(result);
    return result;
}

void resetScanner() {
    resetReader();
    errorCode = ERR_UNKNOWN;
    tokenString[0] = '\0';
    tracePrefixLen = 0;
    tracePrefixLine = -1;
}
