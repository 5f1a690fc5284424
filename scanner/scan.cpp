// The token recognizer: getToken runs a state machine over the characters of
// the reader, leaves the token's text in tokenString and traces the token.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "driver/globals.h"
#include "scanner/display.h"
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
    int length;  // of word
};

// clang-format off
#define WORD(w, tok) {w, tok, sizeof(w) - 1}
// clang-format on
// Searched in this order.
constexpr ReservedWord reservedWords[] = {
    WORD("if", TK_IF),         WORD("then", TK_THEN),     WORD("else", TK_ELSE),     WORD("end", TK_END),
    WORD("repeat", TK_REPEAT), WORD("until", TK_UNTIL),   WORD("read", TK_READ),     WORD("write", TK_WRITE),
    WORD("true", TK_TRUE),     WORD("false", TK_FALSE),   WORD("not", TK_NOT),       WORD("and", TK_AND),
    WORD("or", TK_OR),         WORD("int", TK_INT),       WORD("string", TK_STRING), WORD("bool", TK_BOOL),
    WORD("float", TK_FLOAT),   WORD("double", TK_DOUBLE), WORD("do", TK_DO),         WORD("while", TK_WHILE),
};
#undef WORD
constexpr std::size_t RESERVED_WORD_COUNT = 20;
static_assert(std::size(reservedWords) == RESERVED_WORD_COUNT, "the language has 20 reserved words");

constexpr int LETTER_COUNT = 'z' - 'a' + 1;
constexpr int BYTE_VALUES = 256;

// The trace prefix "\t%d: " for one line number, kept while lineno stays put.
char tracePrefix[SHORT_TEXT_BLOCK];
std::size_t tracePrefixLen = 0;
// Wider than lineno, so that before the first trace it can hold a value no
// line number has.
constexpr long long NO_TRACE_LINE = -(1LL << 40);
long long tracePrefixLine = NO_TRACE_LINE;

// For each lower-case letter, the rows whose word starts with it, one bit per
// row in table order, so the search in order visits only those rows.
struct RowsByLetter {
    unsigned rows[LETTER_COUNT] = {};
    constexpr RowsByLetter() {
        for (std::size_t i = 0; i < std::size(reservedWords); ++i) rows[reservedWords[i].word[0] - 'a'] |= 1u << i;
    }
};
constexpr RowsByLetter rowsByLetter;

// Each word zero-padded to one 8-byte key, so that a row is compared with
// one load and one comparison instead of a call; a text of `length`
// characters becomes a key when the bytes past them are masked off.
constexpr int KEY_BYTES = 8;

struct WordKeys {
    char word[RESERVED_WORD_COUNT][KEY_BYTES] = {};
    unsigned char mask[KEY_BYTES + 1][KEY_BYTES] = {};  // for each length, all bits set over its characters
    int longest = 0;
    constexpr WordKeys() {
        for (std::size_t i = 0; i < RESERVED_WORD_COUNT; ++i) {
            for (int k = 0; k < reservedWords[i].length; ++k) word[i][k] = reservedWords[i].word[k];
            if (reservedWords[i].length > longest) longest = reservedWords[i].length;
        }
        for (int n = 0; n <= KEY_BYTES; ++n)
            for (int k = 0; k < n; ++k) mask[n][k] = UCHAR_MAX;
    }
};
constexpr WordKeys wordKeys;
static_assert(wordKeys.longest < KEY_BYTES, "every word and its padding fit one key");

// text has `length` characters and at least KEY_BYTES readable bytes; the
// same answer as comparing it with each row in turn.
TokenType reservedLookup(const char* text, int length) {
    unsigned letter = static_cast<unsigned>(text[0] - 'a');
    if (letter >= static_cast<unsigned>(LETTER_COUNT) || length > wordKeys.longest) return TK_ID;
    std::uint64_t key = 0;
    std::uint64_t mask = 0;
    std::memcpy(&key, text, KEY_BYTES);
    std::memcpy(&mask, wordKeys.mask[length], KEY_BYTES);
    key &= mask;
    for (unsigned rows = rowsByLetter.rows[letter]; rows != 0; rows &= rows - 1) {
        int row = __builtin_ctz(rows);
        std::uint64_t word = 0;
        std::memcpy(&word, wordKeys.word[row], KEY_BYTES);
        if (word == key) return reservedWords[row].tok;
    }
    return TK_ID;
}

// The classes the recognizer tests, those of the "C" locale by plain
// comparison (<cctype> is undefined for the negative values a signed char
// can hold), indexed by c + 1 so that END_OF_INPUT (-1) has the entry 0, in
// no class.
enum CharClass : unsigned char {
    CLASS_IDENT = 1,  // letters and digits
    CLASS_DIGIT = 2,
    CLASS_LETTER = 4,
    CLASS_BLANK = 8,          // blank, tab, newline, carriage return
    CLASS_ENDS_COMMENT = 16,  // "{" and "}"
    CLASS_ENDS_STRING = 32,   // the quote and the newline
};

struct CharClasses {
    unsigned char of[BYTE_VALUES + 1] = {};
    constexpr CharClasses() {
        for (int c = 0; c < BYTE_VALUES; ++c) {
            unsigned char k = 0;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k |= CLASS_IDENT | CLASS_LETTER;
            if (c >= '0' && c <= '9') k |= CLASS_IDENT | CLASS_DIGIT;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= CLASS_BLANK;
            if (c == '{' || c == '}') k |= CLASS_ENDS_COMMENT;
            if (c == '\'' || c == '\n') k |= CLASS_ENDS_STRING;
            of[c + 1] = k;
        }
    }
};
constexpr CharClasses charClasses;

bool inClass(int c, unsigned char cls) { return (charClasses.of[c + 1] & cls) != 0; }

// The local text buffer: room for a run copied whole at any length below the limit.
constexpr std::size_t TEXT_BUFFER = TOKEN_TEXT_BLOCK + MAX_TOKEN_TEXT + 8;
static_assert(TEXT_BUFFER >= MAX_TOKEN_TEXT + MAX_TOKEN_TEXT, "a run copied at the limit stays inside");
static_assert(reader_state::LINE_BUFFER_SLACK >= MAX_TOKEN_TEXT, "a run is copied whole");

// Takes from the current piece, in place, the run of bytes that are (Inside)
// or are not (!Inside) in cls, saving them into text while fewer than
// MAX_TOKEN_TEXT are kept when Save. The effect is that of one getNextChar,
// test and save per byte.
template <bool Inside, bool Save>
void takeRun(unsigned char cls, char* text, int& length) {
    const unsigned char* start = pieceNext();
    const unsigned char* end = pieceEnd();
    const unsigned char* p = start;
    while (p < end && ((charClasses.of[*p + 1] & cls) != 0) == Inside) ++p;
    int n = static_cast<int>(p - start);
    if (Save && length < MAX_TOKEN_TEXT) {
        std::memcpy(text + length, start, MAX_TOKEN_TEXT);  // one fixed copy; the excess is never kept
        length = length + n < MAX_TOKEN_TEXT ? length + n : MAX_TOKEN_TEXT;
    }
    takeChars(n);
}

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

void traceToken(TokenType token, const char* text, std::size_t length) {
    if (tracePrefixLine != lineno) {
        using namespace reader_state;
        // The digits and ": " of the reader's "%4d: ", or formatted when it is not lineno's.
        constexpr std::size_t numberText = MAX_NUMBER_TEXT + 2;
        static_assert(1 + numberText <= sizeof tracePrefix && 3 + numberText <= sizeof linePrefix, "fixed copy");
        std::size_t len = 0;
        tracePrefix[len++] = '\t';
        if (linePrefixLength != 0 && linePrefixLine == lineno) {
            std::memcpy(tracePrefix + len, linePrefix + linePrefixPad, numberText);
            len += linePrefixLength - linePrefixPad;
        } else {
            len += static_cast<std::size_t>(formatNumber(lineno, tracePrefix + len));
            tracePrefix[len++] = ':';
            tracePrefix[len++] = ' ';
        }
        tracePrefixLen = len;
        tracePrefixLine = lineno;
    }
    writeTokenLine(tracePrefix, tracePrefixLen, token, text, length);
}

}  // namespace

int isLegalChar(int c) {
    // Only the low byte counts, as for a signed char; -1 is no character.
    c = static_cast<unsigned char>(c);
    static const char LEGAL_OTHERS[] = " \t\n\v\f\r><=,;'{}+-*/()";
    return inClass(c, CLASS_IDENT) || (c != 0 && std::strchr(LEGAL_OTHERS, c) != nullptr) ? 1 : 0;
}

namespace {

// Saves c into text unless MAX_TOKEN_TEXT characters are there already:
// characters past the fortieth are recognized as usual but not kept.
inline void saveChar(char* text, int& length, int c) {
    if (length < MAX_TOKEN_TEXT) text[length++] = static_cast<char>(c);
}

// Saves c and the characters after it while they are in cls (they stay in
// the same state); returns the first one that is not. Inline: it is the
// scanner's innermost loop.
[[gnu::always_inline]] inline int saveRunOf(unsigned char cls, int c, char* text, int& length) {
    while (inClass(c, cls)) {
        saveChar(text, length, c);
        takeRun<true, true>(cls, text, length);
        if (pieceNext() < pieceEnd()) return getNextChar();  // the run stopped at a character outside it
        c = getNextChar();
    }
    return c;
}

// Returns the first character from c on that is no blank, taking the blanks
// as getNextChar would. Blank runs are short, so no run is measured first;
// the position stays in a local while the blanks last, and each byte is
// classified before it becomes a character.
[[gnu::always_inline]] inline int skipBlanks(int c) {
    using namespace reader_state;
    if (!inClass(c, CLASS_BLANK)) return c;
    int pos = linepos;
    for (;;) {
        if (pos < bufsize) {
            auto b = static_cast<unsigned char>(lineBuf[pos++]);
            if ((charClasses.of[b + 1] & CLASS_BLANK) == 0) {
                c = b;
                break;
            }
        } else {
            linepos = pos;
            c = nextPiece();
            pos = linepos;
            if (!inClass(c, CLASS_BLANK)) break;
        }
    }
    linepos = pos;
    return c;
}

}  // namespace

// The states that stay put on a class of characters (white space in the
// start state, identifiers, numbers, comments, strings) take the characters
// of that class in an inner loop, most of them as runs straight from the
// reader's piece, with the same effect as one pass of the outer loop per
// character.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one flat case per state, as the machine is drawn
TokenType getToken() {
    ScanState state = SCAN_START;
    TokenType result = TK_EOF;
    // The text is gathered in a local buffer, which the compiler knows no
    // other state can alias, and copied to tokenString once complete.
    // Bytes past `length` may hold leftovers of runs; they are never shown.
    char text[TEXT_BUFFER];
    int length = 0;
    while (state != SCAN_DONE) {
        int c = getNextChar();
        bool save = true;
        switch (state) {
        case SCAN_START:
            c = skipBlanks(c);
            if (inClass(c, CLASS_DIGIT)) {
                state = SCAN_NUMBER;
            } else if (inClass(c, CLASS_LETTER)) {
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
            while (c != END_OF_INPUT && !inClass(c, CLASS_ENDS_COMMENT)) {
                takeRun<false, false>(CLASS_ENDS_COMMENT, text, length);
                c = getNextChar();
            }
            if (c == END_OF_INPUT) {
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_OPEN_COMMENT;
            } else if (c == '}') {
                state = SCAN_START;
            } else {
                state = SCAN_DONE;
                result = TK_ERROR;
                errorCode = ERR_NESTED_COMMENT;
            }
            break;
        case SCAN_NUMBER:
            c = saveRunOf(CLASS_DIGIT, c, text, length);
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
            c = saveRunOf(CLASS_DIGIT, c, text, length);
            ungetNextChar();
            save = false;
            state = SCAN_DONE;
            result = TK_FLOATLIT;  // no digit is needed after the point
            break;
        case SCAN_IDENT:
            c = saveRunOf(CLASS_IDENT, c, text, length);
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
            while (c != END_OF_INPUT && !inClass(c, CLASS_ENDS_STRING)) {
                saveChar(text, length, c);
                takeRun<false, true>(CLASS_ENDS_STRING, text, length);
                c = getNextChar();
            }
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
        if (save) saveChar(text, length, c);
    }
    text[length] = '\0';
    // Copies of fixed width; a single one of 41 bytes becomes a slow string
    // move. Most texts and their terminator fit the first store; what lies
    // past the terminator is never read.
    constexpr std::size_t store = listing_buffer::STORE_WIDTH;
    constexpr std::size_t head = 2 * store;
    static_assert(sizeof tokenString > head && sizeof tokenString <= TOKEN_TEXT_BLOCK, "copied in parts");
    std::memcpy(tokenString, text, store);
    if (static_cast<std::size_t>(length) >= store) {
        std::memcpy(tokenString + store, text + store, store);
        std::memcpy(tokenString + head, text + head, sizeof tokenString - head);
    }
    if (result == TK_ID) result = reservedLookup(tokenString, length);
    if (TraceScan) {
        // Only a string literal can hold a zero byte, where its display ends.
        std::size_t shown = result == TK_STRLIT ? std::strlen(text) : static_cast<std::size_t>(length);
        traceToken(result, text, shown);
    }
    return result;
}

void resetScanner() {
    resetReader();
    errorCode = ERR_UNKNOWN;
    tokenString[0] = '\0';
    tracePrefixLen = 0;
    tracePrefixLine = NO_TRACE_LINE;
}
