// The records of a run, in arrays that grow by doubling. Memory for them is
// taken with realloc, whose failure only drops records (and says so in
// `complete`): recording must never change the listing.
#include "base/record.h"

#include <cstdlib>
#include <cstring>

#include "base/listing.h"
#include "driver/globals.h"

bool recordingOn = false;

namespace {

RecordSet kept = RECORD_NONE;  // what this run keeps; written by startRecording and stopRecording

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
TokenRecord latest{};  // the latest token, also when its record was dropped
char latestText[MAX_TOKEN_TEXT + 1];
long long tokensSeen = 0;      // tokens recorded, dropped ones counted: the lookahead is number tokensSeen - 1
SourcePosition consumedEnd{};  // the end of the token before the lookahead
long long nodesMade = 0;       // nodes recorded, dropped ones counted
long long errorsMade = 0;      // errors recorded, dropped ones counted
constexpr std::size_t DROPPED = ~std::size_t{0};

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
    SourcePosition at;
};
Records<RuleFrame> rules;   // innermost last; all of them unless memory ran out
std::size_t ruleDepth = 0;  // rules running now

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

// A lasting copy of text, n characters; "" when memory ran out.
const char* keepText(const char* text, std::size_t n) {
    if (texts == nullptr || TEXT_BLOCK_SIZE - texts->used < n + 1) {
        auto* b = static_cast<TextBlock*>(std::malloc(sizeof(TextBlock)));
        if (b == nullptr) {
            complete = false;
            return "";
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

// A trace event of kind at the lookahead, with the listing as long as it is now.
void traceEvent(TraceKind kind, int rule, int choice, bool ok, long long item) {
    if (!tracing()) return;
    append(events, TraceEvent{kind, rule, choice, ok, tokensSeen - 1, item, nullptr, listingLength()});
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

void startRecording(RecordSet what) {
    stopRecording();
    kept = what;
    recordingOn = what != RECORD_NONE;
}

void stopRecording() {
    release(tokens);
    release(nodes);
    release(errors);
    release(events);
    release(openNodes);
    release(rules);
    ruleDepth = 0;
    releaseTexts();
    tokensSeen = 0;
    consumedEnd = SourcePosition{};
    nodesMade = 0;
    errorsMade = 0;
    complete = true;
    latest = TokenRecord{};
    latestText[0] = '\0';
    latest.text = latestText;
    kept = RECORD_NONE;
    recordingOn = false;
}

const Recording& recording() {
    view = {tokens.items, tokens.count, nodes.items,  nodes.count, errors.items,
            errors.count, events.items, events.count, complete};
    return view;
}

void recordToken(TokenType kind, const char* text, SourcePosition start, SourcePosition end) {
    std::size_t n = shownLength(text);
    // The latest token's text is kept apart too, for the errors found at it.
    std::memcpy(latestText, text, n);
    latestText[n] = '\0';
    // The token before this one is consumed: that is why this one was read.
    // The end of input, which a skip may consume, is no part of any span.
    if (tokensSeen > 0 && latest.kind != END_OF_INPUT_KIND) consumedEnd = latest.end;
    ++tokensSeen;
    // The program's rule started before any token was read.
    if (tokensSeen == 1) {
        consumedEnd = start;
        for (std::size_t i = 0; i < rules.count; ++i) rules.items[i] = {0, start};
    }
    latest.kind = kind;
    latest.start = start;
    latest.end = end;
    latest.text = latestText;
    latest.listingLine = lineno;  // the token is traced with it
    traceEvent(TRACE_TOKEN, -1, 0, false, -1);
    if ((kept & RECORD_TOKENS) == 0) return;
    TokenRecord t = latest;
    t.text = keepText(text, n);
    append(tokens, t);
}

void recordNode(const SyntaxNode* node) {
    long long id = nodesMade++;
    traceEvent(TRACE_NODE, -1, 0, false, id);
    if ((kept & RECORD_NODES) == 0) return;
    bool made = append(nodes, NodeRecord{node, id, latest.start, {latest.start, latest.start}});
    append(openNodes, OpenNode{made ? nodes.count - 1 : DROPPED, tokensSeen - 1});
}

void recordError(ErrorKind kind, int code, const char* message, TokenSet expected, Repair repair) {
    traceEvent(TRACE_ERROR, -1, 0, false, errorsMade++);
    if ((kept & RECORD_ERRORS) == 0) return;
    ErrorRecord e{};
    e.kind = kind;
    e.code = code;
    e.message = message;
    e.at = latest.start;
    e.found = latest.kind;
    std::memcpy(e.foundText, latestText, sizeof e.foundText);
    e.expected = expected;
    e.listingLine = lineno;  // reports name the line counter at the moment they are written
    e.repair = repair;
    append(errors, e);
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
    SourcePosition start = r.at;
    if (fromRule && rule != nullptr) {
        first = rule->token;
        start = rule->at;
    }
    if (tokensSeen - 1 > first) {
        // The end of input alone consumed leaves the span empty.
        r.span = {start, consumedEnd.offset > start.offset ? consumedEnd : start};
        return;
    }
    // Nothing consumed (a name that match pretended): an empty span just
    // after what the running rule consumed, where the missing token belonged.
    if (rule != nullptr && tokensSeen - 1 > rule->token && consumedEnd.offset >= rule->at.offset) start = consumedEnd;
    r.span = {start, start};
}

void traceEnter(int rule) {
    if (rules.count == ruleDepth) append(rules, RuleFrame{tokensSeen - 1, latest.start});
    ++ruleDepth;
    traceEvent(TRACE_ENTER, rule, 0, false, -1);
}

void traceExit(int rule, const SyntaxNode* node) {
    if (ruleDepth != 0) {
        if (rules.count == ruleDepth) --rules.count;
        --ruleDepth;
    }
    if (!tracing()) return;
    TraceEvent e{TRACE_EXIT, rule, 0, false, tokensSeen - 1, -1, node, listingLength()};
    append(events, e);
}

void traceDecision(int rule, int choice) { traceEvent(TRACE_DECISION, rule, choice, false, -1); }
void traceMatch(TokenType expected, bool ok) { traceEvent(TRACE_MATCH, -1, expected, ok, -1); }
void traceSkip(int rule) { traceEvent(TRACE_SKIP, rule, 0, false, -1); }
void traceHalt() { traceEvent(TRACE_HALT, -1, 0, false, -1); }
