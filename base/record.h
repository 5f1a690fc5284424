// What a run can keep besides the listing, for tools that show the source as
// data: every token with its place in the source, the place of every node,
// and every error with what was expected there. Off unless asked for; the
// scanner, the tree constructors and the parser call the record functions
// only when `recordingOn` is set. Written only by base/record.cpp; below
// the phases, so it names the token kinds without including the scanner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/limits.h"

enum TokenType : int;  // scanner/scanner.h
struct SyntaxNode;

// A place in the source as editors count it: the 1-based line counted by
// newlines, the 1-based byte column from that line's start, and the 0-based
// byte offset in the file. The listing numbers pieces of long lines as lines
// of their own; the records that need its number keep it apart.
struct SourcePosition {
    int line;
    int column;
    long long offset;
};

// The two ints side by side, so that the record has no padding: a large
// program has millions of tokens.
struct TokenRecord {
    TokenType kind;
    int listingLine;       // the number the listing's trace shows for it
    SourcePosition start;  // the token's first character (for TK_EOF, the end of input)
    SourcePosition end;    // just past its last character, where scanning went on
    const char* text;      // as displayed: tokenString up to its first zero byte
};

struct NodeRecord {
    const SyntaxNode* node;
    SourcePosition at;  // of the token that was current when the node was made
};

enum ErrorKind : int {
    ERROR_LEXICAL = 0,  // a TK_ERROR token; its code a ScanError, its message from errorMsg
    ERROR_SYNTAX = 1,   // its code a SyntaxError
    ERROR_MEMORY = 2,   // "Out of memory"
};

// The syntax errors the parser reports, each with one message.
enum SyntaxError : int {
    SYNTAX_UNEXPECTED = 0,  // "unexpected token": a token that does not fit there
    SYNTAX_CODE_ENDS = 1,   // "Code ends before file": a stray end, else, until or while
    SYNTAX_NESTING = 2,     // "Nesting too deep": the parse halted
};

// One bit per TokenType, for the tokens that were expected.
using TokenSet = std::uint64_t;
constexpr TokenSet tokenBit(int t) { return TokenSet{1} << t; }

struct ErrorRecord {
    ErrorKind kind;
    int code;             // a ScanError or a SyntaxError, by kind; 0 for ERROR_MEMORY
    const char* message;  // static text, without the listing's punctuation
    SourcePosition at;    // of the token found
    TokenType found;
    char foundText[MAX_TOKEN_TEXT + 1];
    TokenSet expected;  // empty when nothing in particular was expected
    int listingLine;    // the number the listing shows with it ("Syntax error at line N", a trace line)
};

// Everything kept since the last startRecording. The arrays stay valid until
// the next startRecording or stopRecording.
struct Recording {
    const TokenRecord* tokens;
    std::size_t tokenCount;
    const NodeRecord* nodes;
    std::size_t nodeCount;
    const ErrorRecord* errors;
    std::size_t errorCount;
    bool complete;  // false when memory for the records ran out and some were dropped
};

// Which records a run keeps: a token record costs more than its source bytes,
// so a view keeps only what it shows.
enum RecordSet : unsigned {
    RECORD_NONE = 0,
    RECORD_TOKENS = 1,
    RECORD_NODES = 2,
    RECORD_ERRORS = 4,
    RECORD_ALL = RECORD_TOKENS | RECORD_NODES | RECORD_ERRORS,
};

extern bool recordingOn;  // set by startRecording when any records are kept, cleared by stopRecording

// Forgets what was kept, and keeps the records of `what` from now on.
void startRecording(RecordSet what);
// Forgets what was kept and records nothing more.
void stopRecording();
const Recording& recording();

// Called by the scanner, the tree and the parser while recordingOn is set;
// each keeps its record only when that kind was asked for, but the latest
// token is always known, for the places of nodes and errors.
void recordToken(TokenType kind, const char* text, SourcePosition start, SourcePosition end);
void recordNode(const SyntaxNode* node);                                             // at the latest token
void recordError(ErrorKind kind, int code, const char* message, TokenSet expected);  // at the latest token
