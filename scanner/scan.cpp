// The token recognizer: getToken runs a state machine over the characters of
// the reader, leaves the token's text in tokenString and traces the token.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "driver/globals.h"
#include "driver/listing.h"
#include "driver/record.h"
#include "scanner/display.h"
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
constexpr int SCAN_STATE_COUNT = SCAN_DONE + 1;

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
static_assert(std::size(reservedWords) == 20, "the language has 20 reserved words");

constexpr int LETTER_COUNT = 'z' - 'a' + 1;

// For each lower-case letter, the rows whose word starts with it, one bit per
// row, so that the search in table order visits only those rows.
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

// Fast path: the characters on which a state stays put are taken from the
// current piece in runs (worth about 12 instructions per source byte). For
// each state, one bit in `stays` of every byte that keeps it where it is, and
// whether those bytes are saved; like lcc's map[], one table classifies.
struct Stay {
    std::uint16_t stays[256] = {};
    bool saves[SCAN_STATE_COUNT] = {};
    constexpr Stay() {
        for (int c = 0; c < 256; ++c) {
            auto mark = [&](ScanState s, bool yes) {
                if (yes) stays[c] |= static_cast<std::uint16_t>(1u << s);
            };
            mark(SCAN_START, isBlankChar(c));
            mark(SCAN_COMMENT, c != '{' && c != '}');
            mark(SCAN_NUMBER, isDigitChar(c));
            mark(SCAN_FRACTION, isDigitChar(c));
            mark(SCAN_IDENT, isLetterChar(c) || isDigitChar(c));
            mark(SCAN_STRING, c != '\'' && c != '\n');
        }
        saves[SCAN_NUMBER] = saves[SCAN_FRACTION] = saves[SCAN_IDENT] = saves[SCAN_STRING] = true;
    }
};
constexpr Stay stay;
static_assert(SCAN_FRACTION < 16, "every state below SCAN_DONE has a bit");

// Saves c unless MAX_TOKEN_TEXT characters are there already: characters past
// the fortieth are recognized as usual but not kept.
void saveChar(int c, int& length) {
    if (length < MAX_TOKEN_TEXT) tokenString[length++] = static_cast<char>(c);
}

// Takes the rest of the current piece's run of characters on which `state`
// stays: the same characters, with the same saves, as further turns of
// getToken's loop would take one by one.
void fastForward(ScanState state, int& length) {
    auto bit = static_cast<std::uint16_t>(1u << state);
    std::string_view rest = restOfPiece();
    std::size_t n = 0;
    while (n < rest.size() && (stay.stays[static_cast<unsigned char>(rest[n])] & bit) != 0) ++n;
    if (stay.saves[state] && length < MAX_TOKEN_TEXT) {
        std::size_t kept = static_cast<std::size_t>(MAX_TOKEN_TEXT - length);
        if (kept > n) kept = n;
        std::memcpy(tokenString + length, rest.data(), kept);
        length += static_cast<int>(kept);
    }
    takeChars(n);
}

// From c on, the characters on which `state` stays (saved where the state
// saves them); returns the first that does not. Its cases in getToken need
// then only show how the state is left.
int stayWhile(ScanState state, int c, int& length) {
    auto bit = static_cast<std::uint16_t>(1u << state);
    while (c != END_OF_INPUT && (stay.stays[c] & bit) != 0) {
        if (stay.saves[state]) saveChar(c, length);
        fastForward(state, length);
        c = getNextChar();
    }
    return c;
}

// The trace's "\t%d: ", formatted again only when lineno has moved on.
char tracePrefix[16];
std::size_t tracePrefixLength = 0;  // 0: not formatted yet
int tracePrefixLine = 0;

void traceToken(TokenType token, std::size_t length) {
    if (tracePrefixLength == 0 || tracePrefixLine != lineno) {
        tracePrefix[0] = '\t';
        char* end = std::to_chars(tracePrefix + 1, tracePrefix + sizeof tracePrefix - 2, lineno).ptr;
        *end++ = ':';
        *end++ = ' ';
        tracePrefixLength = static_cast<std::size_t>(end - tracePrefix);
        tracePrefixLine = lineno;
    }
    printTokenAfter({tracePrefix, tracePrefixLength}, token, {tokenString, length});
}

}  // namespace

int isLegalChar(int c) {
    // Only the low byte counts, as for a signed char; -1 is no character.
    c = static_cast<unsigned char>(c);
    static const char LEGAL_OTHERS[] = " \t\n\v\f\r><=,;'{}+-*/()";
    return isLetterChar(c) || isDigitChar(c) || (c != 0 && std::strchr(LEGAL_OTHERS, c) != nullptr) ? 1 : 0;
}

// The states that stay put on a class of characters (blanks at the start, the
// body of a comment, digits, letters and digits, the inside of a string) take
// those characters through stayWhile first; each case then shows the
// transitions that leave the state, as the machine is drawn.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one flat case per state
TokenType getToken() {
    ScanState state = SCAN_START;
    TokenType result = TK_EOF;
    int length = 0;          // characters saved in tokenString
    SourcePosition start{};  // of the token's first character, kept only when recording
    while (state != SCAN_DONE) {
        int c = getNextChar();
        bool save = true;
        switch (state) {
        case SCAN_START:
            c = stayWhile(SCAN_START, c, length);  // blank, tab, newline, carriage return: stay, not saved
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
            if (recordingOn) start = lastCharPosition();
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
            c = stayWhile(SCAN_COMMENT, c, length);  // anything but a brace: stay
            if (c == END_OF_INPUT) {
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_OPEN_COMMENT;
            } else if (c == '}') {
                state = SCAN_START;
            } else {  // "{"
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_NESTED_COMMENT;
            }
            break;
        case SCAN_NUMBER:
            c = stayWhile(SCAN_NUMBER, c, length);  // a digit: stay, saved
            if (c == '.') {
                state = SCAN_FRACTION;
            } else {
                ungetNextChar();
                save = false;
                state = SCAN_DONE;
                result = TK_INTLIT;
            }
            break;
        case SCAN_FRACTION:
            c = stayWhile(SCAN_FRACTION, c, length);  // a digit: stay, saved
            ungetNextChar();
            save = false;
            state = SCAN_DONE;
            result = TK_FLOATLIT;  // no digit is needed after the point
            break;
        case SCAN_IDENT:
            c = stayWhile(SCAN_IDENT, c, length);  // a letter or digit: stay, saved
            ungetNextChar();
            save = false;
            state = SCAN_DONE;
            result = TK_ID;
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
            c = stayWhile(SCAN_STRING, c, length);  // anything but a quote or a newline: stay, saved
            state = SCAN_DONE;
            if (c == '\'') {
                result = TK_STRLIT;  // the closing quote is saved
            } else if (c == '\n') {
                // Scanning resumes at the newline, on the next line.
                ungetNextChar();
                save = false;
                result = TK_ERROR;
                errorCode = ERR_STRING_NEWLINE;
            } else {
                save = false;
                result = TK_ERROR;
                errorCode = ERR_OPEN_STRING;
            }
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
    if (TraceScan) {
        // Only a string literal or an error token can hold a zero byte, where its display ends.
        bool mayHoldZero = result == TK_STRLIT || result == TK_ERROR;
        traceToken(result, mayHoldZero ? std::strlen(tokenString) : static_cast<std::size_t>(length));
    }
    if (recordingOn) {
        recordToken(result, tokenString, start, nextCharPosition());
        if (result == TK_ERROR) recordError(ERROR_LEXICAL, errorMsg[errorCode], 0);
    }
    return result;
}

void resetScanner() {
    resetReader();
    errorCode = ERR_UNKNOWN;
    tokenString[0] = '\0';
    tracePrefixLength = 0;
    tracePrefixLine = 0;
}
