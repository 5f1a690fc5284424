// The records of a run, in arrays that grow by doubling. Memory for them is
// taken with realloc, whose failure only drops records (and says so in
// `complete`): recording must never change the listing.
#include "base/record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/listing.h"
#include "driver/globals.h"

bool recordingOn = false;

namespace {

RecordSet kept = RECORD_NONE;              // what this run keeps; written by startRecording and stopRecording
TraceStream traceStream{};                 // where the events go, when it has a sink; written by the same two
std::size_t firstErrorsKept = ALL_ERRORS;  // errors of any kind kept; written by startRecording

bool tracing() { return (kept & RECORD_TRACE) != 0; }

// One growing array of records of type T.
template <typename T>
struct Records {
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
};

Records<TokenRecord> tokens;
Records<NodeRecord> nodes;
Records<ErrorRecord> errors;
Records<TraceEvent> events;
bool complete = true;
// Once one token or node record is lost no more of its kind are kept, so
// that record numbers stay token numbers and node ids.
bool tokensLost = false;
bool nodesLost = false;

// The latest token, also when its record was dropped.
struct LatestToken {
    TokenType kind;
    SourcePosition start;
    long long end;
    char text[MAX_TOKEN_TEXT + 1];
};
LatestToken latest{};
long long tokensSeen = 0;   // tokens recorded, dropped ones counted: the lookahead is number tokensSeen - 1
long long consumedEnd = 0;  // the end of the token before the lookahead
long long nodesMade = 0;    // nodes recorded, dropped ones counted
long long errorsMade = 0;   // errors recorded, dropped ones counted
constexpr std::size_t DROPPED = ~std::size_t{0};

// Where the high 32 bits of the token offsets step up, and the lines that
// token places lie on: only those, so that a file of blank lines costs
// nothing. Kept while tokens or nodes are.
Records<OffsetStep> startSteps;
Records<OffsetStep> endSteps;
Records<LineStart> lines;
long long linesKnownTo = -1;   // stays where it was once memory for a line ran out
long long lastLineStart = -1;  // of the newest line kept
bool linesLost = false;

// The text kept for each kind whose text is fixed, null until one is seen.
constexpr int KIND_LIMIT = 64;  // as for TokenSet
const char* fixedTexts[KIND_LIMIT];

constexpr long long LOW_BITS = 0xFFFFFFFFLL;

// A node not yet built: its record (DROPPED for a lost one) and the number of
// the token that was the lookahead when it was made.
struct OpenNode {
    std::size_t record;
    long long token;
};
Records<OpenNode> openNodes;  // newest last

// A rule running now, and the lookahead when it started.
struct RuleFrame {
    long long token;
    long long at;
    int rule;
    RuleStart start;
};
Records<RuleFrame> rules;   // innermost last; all of them unless memory ran out
std::size_t ruleDepth = 0;  // rules running now
constexpr RuleFrame NO_RULE{0, 0, -1, {0, 0}};
RuleFrame returned = NO_RULE;          // the rule that returned last
std::uint32_t constructRules = 0;      // written by setConstructRules
long long lastErrorToken = -1;         // the token of the latest error, -1 before the first
Repair lastErrorRepair = REPAIR_NONE;  // and how the parser went on after it

// The tokens' texts, one after another in blocks that are never moved, so
// that a record points at its text; a text takes its length and a terminator
// rather than a buffer of the longest.
constexpr std::size_t TEXT_BLOCK_SIZE = 1 << 16;
struct TextBlock {
    TextBlock* next;
    std::size_t used;
    char bytes[TEXT_BLOCK_SIZE];
};
TextBlock* texts = nullptr;  // the newest block first

const char lostText[] = "";  // the text of a token whose copy memory ran out for

// A lasting copy of text, n characters; lostText when memory ran out.
const char* keepText(const char* text, std::size_t n) {
    if (texts == nullptr || TEXT_BLOCK_SIZE - texts->used < n + 1) {
        auto* b = static_cast<TextBlock*>(std::malloc(sizeof(TextBlock)));
        if (b == nullptr) {
            complete = false;
            return lostText;
        }
        b->next = texts;
        b->used = 0;
        texts = b;
    }
    char* kept = texts->bytes + texts->used;
    std::memcpy(kept, text, n);
    kept[n] = '\0';
    texts->used += n + 1;
    return kept;
}

void releaseTexts() {
    while (texts != nullptr) {
        TextBlock* next = texts->next;
        std::free(texts);
        texts = next;
    }
}
Recording view{};

bool keepsPlaces() { return (kept & (RECORD_TOKENS | RECORD_NODES)) != 0; }

// False when memory ran out and the item was dropped.
template <typename T>
bool append(Records<T>& r, const T& item) {
    if (r.count == r.room) {
        std::size_t room = r.room == 0 ? 256 : 2 * r.room;
        void* p = std::realloc(r.items, room * sizeof(T));
        if (p == nullptr) {
            complete = false;
            return false;
        }
        r.items = static_cast<T*>(p);
        r.room = room;
    }
    r.items[r.count++] = item;
    return true;
}

// An event to the stream's sink, or kept. Not inlined: link-time
// optimisation takes recordToken into the scanner's getToken, where this
// inlined cost daxo 80,000 instructions on 1 MiB (callgrind) without a trace.
[[gnu::noinline]] void hand(const TraceEvent& e) {
    if (traceStream.sink != nullptr) {
        traceStream.sink(e, traceStream.context);
    } else {
        append(events, e);
    }
}

// A trace event of kind at the lookahead, with the listing as long as it is now.
void traceEvent(TraceKind kind, int rule, int choice, bool ok, long long item, DecisionReason because = BECAUSE_FIRST,
                const SyntaxNode* node = nullptr) {
    if (!tracing()) return;
    hand(TraceEvent{kind, rule, choice, ok, because, tokensSeen - 1, item, node, listingLength()});
}

template <typename T>
void release(Records<T>& r) {
    std::free(r.items);
    r = Records<T>{};
}

// The length of the text as displayed: up to its first zero byte, at most MAX_TOKEN_TEXT characters.
std::size_t shownLength(const char* text) {
    std::size_t n = 0;
    while (n < MAX_TOKEN_TEXT && text[n] != '\0') ++n;
    return n;
}

}  // namespace

void startRecording(RecordSet what, TraceStream stream, std::size_t errorsWhole) {
    stopRecording();
    kept = what;
    traceStream = stream;
    firstErrorsKept = errorsWhole;
    recordingOn = what != RECORD_NONE;
}

void stopRecording() {
    release(tokens);
    release(nodes);
    release(errors);
    release(events);
    release(openNodes);
    release(rules);
    release(startSteps);
    release(endSteps);
    release(lines);
    linesKnownTo = -1;
    lastLineStart = -1;
    linesLost = false;
    for (const char*& t : fixedTexts) t = nullptr;
    ruleDepth = 0;
    returned = NO_RULE;
    lastErrorToken = -1;
    lastErrorRepair = REPAIR_NONE;
    releaseTexts();
    tokensSeen = 0;
    consumedEnd = 0;
    nodesMade = 0;
    errorsMade = 0;
    complete = true;
    tokensLost = false;
    nodesLost = false;
    latest = LatestToken{};
    kept = RECORD_NONE;
    traceStream = TraceStream{};
    recordingOn = false;
}

const Recording& recording() {
    view = {tokens.items,     tokens.count,     nodes.items,    nodes.count,    errors.items,
            errors.count,     events.items,     events.count,   complete,       static_cast<std::size_t>(errorsMade),
            startSteps.items, startSteps.count, endSteps.items, endSteps.count, lines.items,
            lines.count,      linesKnownTo,     LineCursor{}};
    return view;
}

TokenSeen latestToken() { return {latest.kind, latest.text, latest.start}; }

namespace {

// Notes that record i has an offset whose high bits are `high`.
bool noteHighBits(Records<OffsetStep>& steps, std::size_t i, long long high) {
    long long current = steps.count == 0 ? 0 : steps.items[steps.count - 1].high;
    return high == current || append(steps, OffsetStep{i, high});
}

// Keeps the line of a token place; false when memory for it ran out.
bool noteLine(const ReadPosition& p) {
    if (linesLost) return false;
    if (p.lineStart > lastLineStart) {
        if (!append(lines, LineStart{p.lineStart, p.at.line})) {
            linesLost = true;
            return false;
        }
        lastLineStart = p.lineStart;
    }
    linesKnownTo = p.at.offset;
    return true;
}

// The token's record, or false when it cannot be kept.
bool keepToken(TokenType kind, const char* text, std::size_t n, bool fixed, const ReadPosition& start,
               const ReadPosition& end) {
    if (tokensLost) return false;
    std::size_t i = tokens.count;
    bool fixedKind = fixed && kind >= 0 && kind < KIND_LIMIT;
    const char* copy = fixedKind ? fixedTexts[kind] : nullptr;
    if (copy == nullptr) {
        copy = keepText(text, n);
        if (fixedKind && copy != lostText) fixedTexts[kind] = copy;
    }
    auto low = [](long long offset) { return static_cast<std::uint32_t>(offset & LOW_BITS); };
    // Offsets only grow, so below 4 GiB, as in nearly every source, no step is due.
    bool stepped = end.at.offset <= LOW_BITS || (noteHighBits(startSteps, i, start.at.offset & ~LOW_BITS) &&
                                                 noteHighBits(endSteps, i, end.at.offset & ~LOW_BITS));
    bool placed = stepped && append(tokens, TokenRecord{copy, low(start.at.offset), low(end.at.offset), lineno, kind});
    if (!placed) {
        tokensLost = true;
        complete = false;
    }
    return placed;
}

}  // namespace

long long highBits(const OffsetStep* steps, std::size_t count, std::size_t i) {
    const OffsetStep* end = steps + count;
    const OffsetStep* after =
        std::upper_bound(steps, end, i, [](std::size_t n, const OffsetStep& s) { return n < s.first; });
    return after == steps ? 0 : (after - 1)->high;
}

void moveCursor(const Recording& rec, LineCursor& at, long long offset) {
    std::size_t n = rec.lineCount;
    if (n == 0 || offset > rec.linesKnownTo || offset < rec.lines[0].offset) {
        at = {offset, offset, 0, 0, false};
        return;
    }
    std::size_t lo = at.index < n ? at.index : 0;  // a line at or before offset
    std::size_t hi = lo;                           // past lo: the first line after offset, or n
    std::size_t step = 1;
    if (rec.lines[lo].offset > offset) {
        while (lo > 0 && rec.lines[lo].offset > offset) {
            hi = lo;
            lo = lo > step ? lo - step : 0;
            step *= 2;
        }
    } else {
        while (lo + step < n && rec.lines[lo + step].offset <= offset) {
            lo += step;
            step *= 2;
        }
        hi = lo + step < n ? lo + step : n;
    }
    while (hi - lo > 1) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (rec.lines[mid].offset <= offset) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // Past the last place known the line is not known to go on.
    long long next = lo + 1 < n ? rec.lines[lo + 1].offset : rec.linesKnownTo + 1;
    at = {rec.lines[lo].offset, next, lo, rec.lines[lo].line, true};
}

void recordToken(TokenType kind, const char* text, bool fixed, ReadPosition start, ReadPosition end) {
    std::size_t n = shownLength(text);
    // The latest token's text is kept apart too, for the errors found at it.
    std::memcpy(latest.text, text, n);
    latest.text[n] = '\0';
    // The token before this one is consumed: that is why this one was read.
    // The end of input, which a skip may consume, is no part of any span.
    if (tokensSeen > 0 && latest.kind != END_OF_INPUT_KIND) consumedEnd = latest.end;
    ++tokensSeen;
    // The program's rule started before any token was read.
    if (tokensSeen == 1) {
        consumedEnd = start.at.offset;
        for (std::size_t i = 0; i < rules.count; ++i) {
            rules.items[i] = {0, start.at.offset, rules.items[i].rule, {start.at.line, start.at.column}};
        }
    }
    latest.kind = kind;
    latest.start = start.at;
    latest.end = end.at.offset;
    traceEvent(TRACE_TOKEN, -1, 0, false, -1);
    // Nodes and errors are placed at tokens, so the lines of token places
    // are all that positionAt needs.
    if (keepsPlaces() && (!noteLine(start) || !noteLine(end))) complete = false;
    if ((kept & RECORD_TOKENS) != 0) keepToken(kind, text, n, fixed, start, end);
}

void recordNode(const SyntaxNode* node) {
    long long id = nodesMade++;
    traceEvent(TRACE_NODE, -1, 0, false, id, BECAUSE_FIRST, node);
    if ((kept & RECORD_NODES) == 0) return;
    long long at = latest.start.offset;
    bool made = !nodesLost && append(nodes, NodeRecord{node, at, {at, at}});
    if (!made) nodesLost = true;
    append(openNodes, OpenNode{made ? nodes.count - 1 : DROPPED, tokensSeen - 1});
}

namespace {

std::int16_t ruleNumber(int rule) { return static_cast<std::int16_t>(rule); }

// The rules around an error, and whether it follows from the one before.
void noteContext(ErrorRecord& e) {
    long long token = tokensSeen - 1;
    e.followsRepair = e.kind == ERROR_SYNTAX && lastErrorToken >= 0 &&
                      (token == lastErrorToken || (lastErrorRepair == REPAIR_SKIPPED && token == lastErrorToken + 1));
    lastErrorToken = token;
    lastErrorRepair = e.repair;
    // The rules kept are the innermost ones only if none was dropped.
    const RuleFrame* inner = rules.count == ruleDepth && ruleDepth != 0 ? &rules.items[rules.count - 1] : nullptr;
    const RuleFrame* owner = nullptr;
    for (std::size_t k = rules.count; inner != nullptr && k-- > 1 && owner == nullptr;) {
        const RuleFrame& f = rules.items[k - 1];
        if (f.rule >= 0 && f.rule < 32 && (constructRules & (std::uint32_t{1} << f.rule)) != 0) owner = &f;
    }
    e.rule = ruleNumber(inner != nullptr ? inner->rule : -1);
    e.ruleStart = inner != nullptr ? inner->start : RuleStart{};
    e.owner = ruleNumber(owner != nullptr ? owner->rule : -1);
    e.ownerStart = owner != nullptr ? owner->start : RuleStart{};
    e.returned = ruleNumber(returned.rule);
    e.returnedStart = returned.start;
}

// The error's record, at the latest token.
void keepError(ErrorKind kind, int code, const char* message, TokenSet expected, Repair repair) {
    ErrorRecord e{};
    e.kind = kind;
    e.code = code;
    e.message = message;
    e.at = latest.start;
    e.found = latest.kind;
    std::memcpy(e.foundText, latest.text, sizeof e.foundText);
    e.expected = expected;
    e.listingLine = lineno;  // reports name the line counter at the moment they are written
    e.repair = repair;
    noteContext(e);
    append(errors, e);
}

}  // namespace

void setConstructRules(std::uint32_t rules) { constructRules = rules; }

void recordError(ErrorKind kind, int code, const char* message, TokenSet expected, Repair repair) {
    long long n = errorsMade++;
    // Past the first firstErrorsKept errors, only the lexical ones are kept.
    bool whole = static_cast<std::size_t>(n) < firstErrorsKept || kind == ERROR_LEXICAL;
    if ((kept & RECORD_ERRORS) != 0 && whole) keepError(kind, code, message, expected, repair);
    traceEvent(TRACE_ERROR, -1, 0, false, n);
}

void closeSpan(const SyntaxNode* node, bool fromRule) {
    // Nodes are built in the reverse order they were made in, so the node is
    // the newest open one, unless its record was dropped.
    std::size_t i = openNodes.count;
    while (i > 0 &&
           (openNodes.items[i - 1].record == DROPPED || nodes.items[openNodes.items[i - 1].record].node != node)) {
        --i;
    }
    if (i == 0) return;
    OpenNode open = openNodes.items[i - 1];
    openNodes.count = i - 1;
    NodeRecord& r = nodes.items[open.record];
    const RuleFrame* rule = ruleDepth != 0 && rules.count == ruleDepth ? &rules.items[rules.count - 1] : nullptr;
    long long first = open.token;
    long long start = r.at;
    if (fromRule && rule != nullptr) {
        first = rule->token;
        start = rule->at;
    }
    if (tokensSeen - 1 > first) {
        // The end of input alone consumed leaves the span empty.
        r.span = {start, consumedEnd > start ? consumedEnd : start};
        return;
    }
    // Nothing consumed (a name that match pretended): an empty span just
    // after what the running rule consumed, where the missing token belonged.
    if (rule != nullptr && tokensSeen - 1 > rule->token && consumedEnd >= rule->at) start = consumedEnd;
    r.span = {start, start};
}

void traceEnter(int rule) {
    RuleFrame frame{tokensSeen - 1, latest.start.offset, rule, {latest.start.line, latest.start.column}};
    if (rules.count == ruleDepth) append(rules, frame);
    ++ruleDepth;
    traceEvent(TRACE_ENTER, rule, 0, false, -1);
}

void traceExit(int rule, const SyntaxNode* node) {
    if (ruleDepth != 0) {
        returned = rules.count == ruleDepth ? rules.items[rules.count - 1] : NO_RULE;
        if (rules.count == ruleDepth) --rules.count;
        --ruleDepth;
    }
    if (!tracing()) return;
    hand(TraceEvent{TRACE_EXIT, rule, 0, false, BECAUSE_FIRST, tokensSeen - 1, -1, node, listingLength()});
}

void traceDecision(int rule, int choice, DecisionReason because) {
    traceEvent(TRACE_DECISION, rule, choice, false, -1, because);
}
void traceMatch(TokenType expected, bool ok) { traceEvent(TRACE_MATCH, -1, expected, ok, -1); }
void traceSkip(int rule) { traceEvent(TRACE_SKIP, rule, 0, false, -1); }
void traceHalt() { traceEvent(TRACE_HALT, -1, 0, false, -1); }
void tracePass(int rule) { traceEvent(TRACE_PASS, rule, 0, false, -1); }
