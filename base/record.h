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

enum TokenType : int;                 // scanner/scanner.h
constexpr int END_OF_INPUT_KIND = 0;  // TK_EOF, as the scanner numbers it
struct SyntaxNode;

// A place in the source as editors count it: the 1-based line counted by
// newlines, the 1-based byte column from that line's start, and the 0-based
// byte offset in the file. The listing numbers pieces of long lines as lines
// of their own; the records that need its number keep it apart. Token and
// node records keep offsets only; positionAt gives the line and column.
struct SourcePosition {
    int line;
    int column;
    long long offset;
};

// A place as the reader knows it: also where its line starts, which the
// column alone does not tell once a line passes 4 GiB.
struct ReadPosition {
    SourcePosition at;
    long long lineStart;
};

// Millions of these in a large program, so no padding and no whole offsets:
// the low 32 bits of each, and tokenStartOffset and tokenEndOffset put back the rest.
struct TokenRecord {
    const char* text;        // as displayed: tokenString up to its first zero byte
    std::uint32_t startLow;  // of the token's first character (for TK_EOF, the end of input)
    std::uint32_t endLow;    // of the place just past its last character, where scanning went on
    int listingLine;         // the number the listing's trace shows for it
    TokenType kind;
};
static_assert(sizeof(TokenRecord) == sizeof(const char*) + 4 * sizeof(std::uint32_t), "no padding");

// The tokens a node takes in, as offsets: from the first token its rule
// consumed to the last one it consumed before the node was complete (start of
// the first, end of the last). A node that consumed none has an empty span
// just after what the rule running then had consumed, or at the lookahead.
struct SourceSpan {
    long long start;
    long long end;
};

// A node's id, its number in the order nodes were made, is the number of its
// record: once one record is dropped no more are kept.
struct NodeRecord {
    const SyntaxNode* node;
    long long at;     // offset of the token that was current when the node was made
    SourceSpan span;  // empty at `at` until the rule that made the node has built it
};
constexpr std::size_t NODE_RECORD_SIZE = 32;  // also where pointers take 4 bytes, padded to 8
static_assert(sizeof(NodeRecord) == NODE_RECORD_SIZE, "no padding but the pointer's");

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

// How the parser went on after an error: match pretends the expected token
// was there; statement and factor skip the token they met.
enum Repair : int {
    REPAIR_NONE = 0,  // lexical errors, "Code ends before file", the halt, memory
    REPAIR_PRETENDED = 1,
    REPAIR_SKIPPED = 2,
};

// One bit per TokenType, for the tokens that were expected.
using TokenSet = std::uint64_t;
constexpr TokenSet tokenBit(int t) { return TokenSet{1} << t; }

// Where a rule started: the place of the lookahead when it was called.
struct RuleStart {
    int line;
    int column;
};

struct ErrorRecord {
    ErrorKind kind;
    int code;             // a ScanError or a SyntaxError, by kind; 0 for ERROR_MEMORY
    const char* message;  // static text, without the listing's punctuation
    SourcePosition at;    // of the token found (errors are few: kept whole)
    TokenType found;
    char foundText[MAX_TOKEN_TEXT + 1];
    TokenSet expected;  // empty when nothing in particular was expected
    Repair repair;      // what the parser did next
    int listingLine;    // the number the listing shows with it ("Syntax error at line N", a trace line)
    // The rules around the error, as Rule numbers of parser/rules.h (-1 for
    // none, or unknown once memory for the rules ran out): short, since the
    // records of a file of bad bytes hold millions of errors.
    std::int16_t rule;      // running innermost
    std::int16_t owner;     // the nearest rule around it that setConstructRules names
    std::int16_t returned;  // the rule that had returned last
    // A syntax error found at the token of the error before, or just after
    // the token that error skipped: a consequence of that error's repair.
    bool followsRepair;
    RuleStart ruleStart;
    RuleStart ownerStart;
    RuleStart returnedStart;
};

// The course of the parse, one event at a time, kept only when a trace was
// asked for. Token numbers index the token records, node numbers are the
// NodeRecord ids, error numbers index the error records; -1 is none.
enum TraceKind : int {
    TRACE_ENTER = 0,     // a rule called: `rule`, the lookahead `token`
    TRACE_EXIT = 1,      // a rule returned `node` (null for none)
    TRACE_TOKEN = 2,     // the scanner returned `token`, now the lookahead
    TRACE_DECISION = 3,  // `rule` chose alternative `choice` on the lookahead `token`
    TRACE_MATCH = 4,     // a match for kind `choice` on `token`: consumed when `ok`, else pretended
    TRACE_SKIP = 5,      // `rule` skipped `token`
    TRACE_NODE = 6,      // node `item` made (and `node` is it)
    TRACE_ERROR = 7,     // error `item` reported
    TRACE_HALT = 8,      // the nesting limit halted the parse at `token`
    TRACE_PASS = 9,      // `rule` consumed `token` unmatched: varlist's step past the type keyword or a ","
};
constexpr int TRACE_KIND_COUNT = TRACE_PASS + 1;

// Why a decision went as it did, by the grammar's prediction table.
enum DecisionReason : unsigned char {
    BECAUSE_FIRST = 0,     // the lookahead is in FIRST of the way taken
    BECAUSE_FOLLOW = 1,    // an option or loop is left: the lookahead is in what follows it
    BECAUSE_RECOVERY = 2,  // the lookahead predicts no way: the rule's fixed repair
    BECAUSE_HALTED = 3,    // after the nesting halt, where every rule acts as at the end of input
};

struct TraceEvent {
    TraceKind kind;
    int rule;    // a Rule of parser/rules.h, or -1
    int choice;  // DECISION: the alternative; MATCH: the TokenType expected
    bool ok;
    DecisionReason because;  // DECISION
    long long token;
    long long item;
    const SyntaxNode* node;  // EXIT and NODE
    std::size_t listing;     // bytes of the listing written before the event's moment had passed
};

// Everything kept since the last startRecording. The arrays stay valid until
// the next startRecording or stopRecording.
// From token record `first` on, the offsets' high 32 bits are `high` (one
// step per 4 GiB of source, none in a smaller one).
struct OffsetStep {
    std::size_t first;
    long long high;
};

// A line on which a token starts or ends: where it starts and its number.
struct LineStart {
    long long offset;
    int line;
};

// The line a walk through token places found last, where the next search
// starts; none at first. A writer keeps one in a local for its loop, where
// the compiler keeps it in registers.
struct LineCursor {
    long long start = 0;  // where the line starts
    long long next = 0;   // where the next line starts, or just past the last place known
    std::size_t index = 0;
    int line = 0;
    bool known = false;  // false: no line found, or memory for this one ran out
};

struct Recording {
    const TokenRecord* tokens;
    std::size_t tokenCount;
    const NodeRecord* nodes;
    std::size_t nodeCount;
    const ErrorRecord* errors;
    std::size_t errorCount;
    const TraceEvent* events;
    std::size_t eventCount;
    bool complete;           // false when memory for the records ran out and some were dropped
    std::size_t errorsMade;  // every error reported, also those not kept
    // For the accessors below.
    const OffsetStep* startSteps;
    std::size_t startStepCount;
    const OffsetStep* endSteps;
    std::size_t endStepCount;
    const LineStart* lines;  // in the order of their offsets
    std::size_t lineCount;
    long long linesKnownTo;     // the last offset whose line was kept; past it, lines are unknown
    mutable LineCursor cursor;  // positionAt's without a cursor of its own; written by record.cpp only
};

// The high bits of record i's offsets, where steps say they grow.
long long highBits(const OffsetStep* steps, std::size_t count, std::size_t i);

// The whole offsets of token record i.
inline long long tokenStartOffset(const Recording& rec, std::size_t i) {
    long long low = rec.tokens[i].startLow;
    return rec.startStepCount == 0 ? low : highBits(rec.startSteps, rec.startStepCount, i) | low;
}
inline long long tokenEndOffset(const Recording& rec, std::size_t i) {
    long long low = rec.tokens[i].endLow;
    return rec.endStepCount == 0 ? low : highBits(rec.endSteps, rec.endStepCount, i) | low;
}

// The number of a node record, which is the node's id.
inline long long nodeId(const Recording& rec, const NodeRecord& r) { return &r - rec.nodes; }

// The column of a place `distance` bytes into its line. Columns wrap as the
// reader's do on a line of more than 2^31 bytes.
inline int columnAt(long long distance) {
    return static_cast<int>(static_cast<unsigned>(static_cast<unsigned long long>(distance) + 1u));
}

// Moves the cursor to offset's line, searched from where it stands by steps
// that double in length until they pass it, then by halves.
void moveCursor(const Recording& rec, LineCursor& at, long long offset);

// The line and column of a token's start or end, and so of every node
// place; {0, 0, offset} when memory for its line ran out. The writers go
// through the source mostly in order, so the search starts from the line
// found last: a step or two, instead of a search through all of them.
// Fast path: inline for a place on the cursor's line, as most are (about
// 22 of --tokens=json's instructions per source byte).
[[gnu::always_inline]] inline SourcePosition positionAt(const Recording& rec, LineCursor& at, long long offset) {
    if (offset < at.start || offset >= at.next) moveCursor(rec, at, offset);
    if (!at.known) return {0, 0, offset};
    return {at.line, columnAt(offset - at.start), offset};
}
// The same with the recording's own cursor.
[[gnu::always_inline]] inline SourcePosition positionAt(const Recording& rec, long long offset) {
    return positionAt(rec, rec.cursor, offset);
}

// Which records a run keeps: a token record costs more than its source bytes,
// so a view keeps only what it shows. The trace refers to the other three.
enum RecordSet : unsigned {
    RECORD_NONE = 0,
    RECORD_TOKENS = 1,
    RECORD_NODES = 2,
    RECORD_ERRORS = 4,
    RECORD_ALL = RECORD_TOKENS | RECORD_NODES | RECORD_ERRORS,
    RECORD_TRACE = 8,
};

extern bool recordingOn;  // set by startRecording when any records are kept, cleared by stopRecording

// Where the trace's events go, as the parse makes them, instead of into the
// records: a writer that streams them out needs no room for all of them. An
// error's record is kept before its event is handed over; a node event
// carries the node, so that exits can be told by id.
using TraceSink = void (*)(const TraceEvent& e, void* context);
struct TraceStream {
    TraceSink sink = nullptr;  // none: the events are kept
    void* context = nullptr;
};

// Errors kept whole unless a run says fewer (startRecording).
constexpr std::size_t ALL_ERRORS = ~std::size_t{0};

// Forgets what was kept, and keeps the records of `what` from now on, the
// trace's events going to `stream` when it has a sink; of the errors, the
// first errorsWhole and after them only the lexical ones (an error token's
// display needs its error's code).
void startRecording(RecordSet what, TraceStream stream = {}, std::size_t errorsWhole = ALL_ERRORS);
// Forgets what was kept and records nothing more.
void stopRecording();
// The rules an error names as its construct (one bit per Rule), kept until
// changed: the front end's statements and declarations, say, not the
// sequences and operators in between.
void setConstructRules(std::uint32_t rules);
const Recording& recording();
// The latest token, every event's lookahead, known also where no token
// records are kept (a streamed trace's): its kind, its text as displayed
// and the place of its start.
struct TokenSeen {
    TokenType kind;
    const char* text;
    SourcePosition start;
};
TokenSeen latestToken();

// Called by the scanner, the tree and the parser while recordingOn is set;
// each keeps its record only when that kind was asked for, but the latest
// token is always known, for the places of nodes and errors. Marked cold, so that the calls daxo never makes stay out
// of its scanner's and constructors' hot code: 2.4% of its instructions (callgrind, 1 MiB).
// A text that `fixed` says the kind alone decides (a reserved word, a mark,
// the end of input) is kept once per kind.
[[gnu::cold]] void recordToken(TokenType kind, const char* text, bool fixed, ReadPosition start, ReadPosition end);
[[gnu::cold]] void recordNode(const SyntaxNode* node);  // at the latest token
[[gnu::cold]] void recordError(ErrorKind kind, int code, const char* message, TokenSet expected,
                               Repair repair = REPAIR_NONE);  // at the latest token

// node is built: its span runs from the token that was the lookahead when it
// was made, or with `fromRule` when the rule running now started, to the
// last token consumed since. The rule of the program starts before the first
// token is read; its span starts at that token.
[[gnu::cold]] void closeSpan(const SyntaxNode* node, bool fromRule);

// The parser's events for the trace; nothing is kept unless a trace was
// asked for, but the rules entered and left are, for the spans.
[[gnu::cold]] void traceEnter(int rule);
[[gnu::cold]] void traceExit(int rule, const SyntaxNode* node);
[[gnu::cold]] void traceDecision(int rule, int choice, DecisionReason because);
[[gnu::cold]] void traceMatch(TokenType expected, bool ok);
[[gnu::cold]] void traceSkip(int rule);
[[gnu::cold]] void traceHalt();
[[gnu::cold]] void tracePass(int rule);
