// The scanner: token kinds and their display, and getToken, which turns the
// source into tokens one call at a time, tracing each in the listing.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/limits.h"

// Token kinds. The numbers are fixed: tables and tests index by them.
enum TokenType : int {
    TK_EOF = 0,
    TK_ERROR = 1,
    // reserved words
    TK_IF = 2,
    TK_THEN = 3,
    TK_ELSE = 4,
    TK_END = 5,
    TK_REPEAT = 6,
    TK_UNTIL = 7,
    TK_READ = 8,
    TK_WRITE = 9,
    TK_TRUE = 10,
    TK_FALSE = 11,
    TK_OR = 12,
    TK_AND = 13,
    TK_NOT = 14,
    TK_INT = 15,
    TK_BOOL = 16,
    TK_STRING = 17,
    TK_DO = 18,
    TK_WHILE = 19,
    TK_FLOAT = 20,
    TK_DOUBLE = 21,
    // names and literals
    TK_ID = 22,
    TK_INTLIT = 23,
    TK_STRLIT = 24,
    TK_FLOATLIT = 25,
    // operators and punctuation
    TK_ASSIGN = 26,
    TK_EQ = 27,
    TK_LT = 28,
    TK_GT = 29,
    TK_LE = 30,
    TK_GE = 31,
    TK_PLUS = 32,
    TK_MINUS = 33,
    TK_STAR = 34,
    TK_SLASH = 35,
    TK_LPAREN = 36,
    TK_RPAREN = 37,
    TK_SEMI = 38,
    TK_COMMA = 39,
    TK_QUOTE = 40,  // never produced: a quote always opens a string literal
};

constexpr int TOKEN_KIND_COUNT = TK_QUOTE + 1;

// Indexes into errorMsg, held by errorCode.
enum ScanError : int {
    ERR_UNKNOWN = 0,         // a legal character that starts no token
    ERR_OPEN_COMMENT = 1,    // input ends inside a comment
    ERR_NESTED_COMMENT = 2,  // "{" inside a comment
    ERR_OPEN_STRING = 3,     // input ends inside a string literal
    ERR_STRING_NEWLINE = 4,  // newline inside a string literal
    ERR_ILLEGAL_CHAR = 5,    // a character that fails isLegalChar
};

constexpr int SCAN_ERROR_COUNT = ERR_ILLEGAL_CHAR + 1;

extern const char* const errorMsg[SCAN_ERROR_COUNT];
extern int errorCode;                         // message of the latest error token; written by getToken
extern char tokenString[MAX_TOKEN_TEXT + 1];  // text of the latest token; written by getToken

// Writes the display of one token, ending with a newline, to the listing.
// Any value outside the enumeration shows as "Unknown token: N".
void printToken(int token, const char* text);

// Room that holds any token's display whose text is a token's (the longest
// is an error token's, with its longest message), with room to spare for
// the blocks its fixed texts are copied in.
constexpr std::size_t TOKEN_DISPLAY_ROOM = 96;

// The display of a token of kind `token` and text `text` as the listing
// shows it, without its newline: its first `room` bytes (all of it when it
// fits) are written to out, and its whole length is returned. An error token
// shows the message of ScanError `code` (the listing's: errorCode when the
// token was traced). A display longer than its room ends with its text.
std::size_t fillTokenDisplay(char* out, std::size_t room, int token, std::string_view text, int code);

// Recognizes and returns the next token of `source`; its text is left in tokenString.
TokenType getToken();

// 1 for the characters the language knows (letters, digits, white space and
// > < = , ; ' { } + - * / ( )), else 0. c is taken as a signed char.
int isLegalChar(int c);

// After resetScanner, reads the source from these bytes instead of the
// `source` stream; they must stay in place for the whole run.
void setSourceBytes(const char* bytes, std::size_t length);
// True when a read of the source failed, which ended the input there.
bool sourceReadFailed();

// Puts the reader and recognizer back in their starting state, as in a fresh
// process (used by tests and the fuzz target between inputs).
void resetScanner();
