// The token recognizer: getToken runs a state machine over the characters of
// the reader, leaves the token's text in tokenString and traces the token.
#include <charconv>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/listing.h"
#include "base/record.h"
#include "driver/globals.h"
#include "scanner/display.h"
#include "scanner/reader.h"
#include "scanner/scanner.h"

static_assert(END_OF_INPUT_KIND == TK_EOF, "the records know the end of input by its number");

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
constexpr ReservedWord reservedWords[] = {
    {"if", TK_IF},       {"then", TK_THEN},   {"else", TK_ELSE},     {"end", TK_END},   {"repeat", TK_REPEAT},
    {"until", TK_UNTIL}, {"read", TK_READ},   {"write", TK_WRITE},   {"true", TK_TRUE}, {"false", TK_FALSE},
    {"not", TK_NOT},     {"and", TK_AND},     {"or", TK_OR},         {"int", TK_INT},   {"string", TK_STRING},
    {"bool", TK_BOOL},   {"float", TK_FLOAT}, {"double", TK_DOUBLE}, {"do", TK_DO},     {"while", TK_WHILE},
};
constexpr std::size_t RESERVED_WORD_COUNT = 20;
static_assert(std::size(reservedWords) == RESERVED_WORD_COUNT, "the language has 20 reserved words");

constexpr int LETTER_COUNT = 'z' - 'a' + 1;

// Fast path: for each lower-case letter, the rows whose word starts with it,
// one bit per row, so that the search in table order visits only those rows
// (about 40 instructions per source byte against trying all twenty).
struct RowsByLetter {
    unsigned rows[LETTER_COUNT] = {};
    constexpr RowsByLetter() {
        for (std::size_t i = 0; i < std::size(reservedWords); ++i) rows[reservedWords[i].word[0] - 'a'] |= 1u << i;
    }
};
constexpr RowsByLetter rowsByLetter;

// The tok of the first row whose word is text, else TK_ID.
TokenType reservedLookup(const char* text) {
    unsigned letter = static_cast<unsigned>(text[0] - 'a');
    if (letter >= static_cast<unsigned>(LETTER_COUNT)) return TK_ID;
    for (unsigned rows = rowsByLetter.rows[letter]; rows != 0; rows &= rows - 1) {
        const ReservedWord& r = reservedWords[__builtin_ctz(rows)];
        if (std::strcmp(r.word, text) == 0) return r.tok;
    }
    return TK_ID;
}

// Character classes of the "C" locale by plain comparison: <cctype> is
// undefined for the negative values a signed char can hold, and c may be
// END_OF_INPUT.
constexpr bool isDigitChar(int c) { return c >= '0' && c <= '9'; }
constexpr bool isLetterChar(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isBlankChar(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

// Saves c unless MAX_TOKEN_TEXT characters are there already: characters past
// the fortieth are recognized as usual but not kept.
void saveChar(int c, int& length) {
    if (length < MAX_TOKEN_TEXT) tokenString[length++] = static_cast<char>(c);
}

// Where the token being recognized started; kept only while recording.
ReadPosition tokenStart{};

// Whether the kind alone decides the token's text: all but names, literals and errors.
bool textIsFixed(TokenType kind) {
    return kind != TK_ID && kind != TK_INTLIT && kind != TK_STRLIT && kind != TK_FLOATLIT && kind != TK_ERROR;
}

void recordLatestToken(TokenType result) {
    recordToken(result, tokenString, textIsFixed(result), tokenStart, nextCharPosition());
    if (result == TK_ERROR) recordError(ERROR_LEXICAL, errorCode, errorMsg[errorCode], 0);
}

// Fast path: the trace's "\t%d: ", formatted again only when lineno has moved
// on (about 11.1 instructions per source byte).
ShortText tracePrefix{};  // of length 0 until first formatted
int tracePrefixLine = 0;

void traceToken(TokenType token, std::size_t length) {
    if (tracePrefix.length == 0 || tracePrefixLine != lineno) {
        char* text = tracePrefix.bytes;
        text[0] = '\t';
        char* end = std::to_chars(text + 1, text + SHORT_TEXT - 2, lineno).ptr;
        *end++ = ':';
        *end++ = ' ';
        tracePrefix.length = static_cast<unsigned char>(end - text);
        tracePrefixLine = lineno;
    }
    printTokenAfter(tracePrefix, token, {tokenString, length});
}

}  // namespace

int isLegalChar(int c) {
    // Only the low byte counts, as for a signed char; -1 is no character.
    c = static_cast<unsigned char>(c);
    static const char LEGAL_OTHERS[] = " \t\n\v\f\r><=,;'{}+-*/()";
    return isLetterChar(c) || isDigitChar(c) || (c != 0 && std::strchr(LEGAL_OTHERS, c) != nullptr) ? 1 : 0;
}

// One turn of the loop per character, one case per state, each path setting
// state, save and result as the machine is drawn.
// Fast path: flattened, so the reader, the trace and the records inline into the
// loop (about 7.8 instructions per source byte).
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one flat case per state
[[gnu::flatten]] TokenType getToken() {
    ScanState state = SCAN_START;
    TokenType result = TK_EOF;
    int length = 0;  // characters saved in tokenString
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
            } else if (isBlankChar(c)) {
                save = false;  // stay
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
            if (recordingOn && state != SCAN_START) tokenStart = lastCharPosition();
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
            }  // anything else: stay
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
                result = TK_FLOATLIT;  // no digit is needed after the point
            }                          // a digit: stay
            break;
        case SCAN_IDENT:
            if (!isLetterChar(c) && !isDigitChar(c)) {
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_ID;
            }  // a letter or digit: stay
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
                result = TK_STRLIT;  // the closing quote is saved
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
            }  // anything else: stay
            break;
        case SCAN_DONE:
        default:
            // No path leads here; kept so that a broken machine shows in the listing.
            writeLiteral("Scanner Bug: state= ");
            writeNumber(state);
            writeChar('\n');
            state = SCAN_DONE;
            result = TK_ERROR;
            break;
        }
        if (save) saveChar(c, length);
    }
    tokenString[length] = '\0';
    if (result == TK_ID) result = reservedLookup(tokenString);
    if (TraceScan && listing != nullptr) {  // with no listing, nothing to format
        // Only a string literal or an error token can hold a zero byte, where its display ends.
        bool mayHoldZero = result == TK_STRLIT || result == TK_ERROR;
        traceToken(result, mayHoldZero ? std::strlen(tokenString) : static_cast<std::size_t>(length));
    }
    if (recordingOn) recordLatestToken(result);
    return result;
}

void resetScanner() {
    resetReader();
    errorCode = ERR_UNKNOWN;
    tokenString[0] = '\0';
    tracePrefix = ShortText{};
    tracePrefixLine = 0;
    tokenStart = ReadPosition{};
}
