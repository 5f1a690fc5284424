// The trace of the parse as text, one line per event, in the manner of a
// parser's trace listener: each rule entered with its production and the
// lookahead, the tokens as the scanner hands them over, each decision with
// the token it was made on, each match, skip, node, error and the halt. The
// depth of the rules running is a counter, not a call: a trace of any depth
// is written in constant stack. Each line is formatted in place in the
// output's buffer, piece by piece, with room taken for the longest a piece
// can be.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/walk.h"
#include "parser/errors.h"

namespace {

// Indentation stops growing here, so 1000 open levels do not write megabytes
// of blanks per line; the enter and exit lines still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;
constexpr std::size_t INDENT_WIDTH = 2;

// The most a token's text takes quoted: every byte escaped as \xHH, quotes.
constexpr std::size_t ESCAPED_BYTE = 4;
constexpr std::size_t QUOTED_ROOM = ESCAPED_BYTE * MAX_TOKEN_TEXT + 2;
// "#N KIND 'TEXT' at L:C", the kind being one of the scanner's short names.
constexpr std::size_t LONGEST_KIND = 32;
constexpr std::size_t TOKEN_ROOM = QUOTED_ROOM + LONGEST_KIND + 3 * MAX_DECIMAL + sizeof "#  at :";
static_assert(TOKEN_ROOM <= MAX_ROOM, "a token is written in one room");

// Bytes of a token's text that go out as they are: printable ASCII but the
// quote and the backslash.
inline bool isPlainTraced(unsigned char c) { return c >= ' ' && c < DEL && c != '\'' && c != '\\'; }

// A token's text in single quotes: valid UTF-8 (a byte that is not part of
// it as U+FFFD), with the quote, backslashes and control bytes escaped, so
// that no byte of the source acts on a terminal. At p, with QUOTED_ROOM.
char* putQuoted(char* p, const char* text) {
    *p++ = '\'';
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t n = 0; n < MAX_TOKEN_TEXT && s[n] != '\0';) {
        unsigned char c = s[n];
        if (isPlainTraced(c)) {
            *p++ = static_cast<char>(c);
            ++n;
        } else if (c == '\'' || c == '\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
            ++n;
        } else if (c < ' ' || c == DEL) {
            p = writeEscape(p, c, HEX_LOWER);
            ++n;
        } else {
            // The zero byte at the end is no continuation byte, so no sequence is read past it.
            std::size_t len = utf8SequenceLength(s + n, LONGEST_UTF8);
            if (len == 0) {
                p = copyTo(p, REPLACEMENT);
                len = 1;
            } else {
                p = copyTo(p, text + n, len);
            }
            n += len;
        }
    }
    *p++ = '\'';
    return p;
}

char* putPlace(char* p, const SourcePosition& at) {
    p = writeDecimal(p, at.line);
    *p++ = ':';
    return writeDecimal(p, at.column);
}

// What a streamed trace knows of the nodes beforehand, from a run of the
// front end before the one it follows: each node's span by id, as offsets
// (two each), and where the source's lines start, for their places.
struct SpanTable {
    Array<std::uint32_t> spans;
    Array<std::uint32_t> lineStarts;
    mutable std::size_t line = 0;  // the line found last: the next place is most often on it

    SourcePosition place(std::uint32_t offset) const {
        const std::uint32_t* starts = lineStarts.begin();
        std::size_t n = lineStarts.size();
        if (line >= n || starts[line] > offset || (line + 1 < n && starts[line + 1] <= offset)) {
            line = static_cast<std::size_t>(std::upper_bound(starts, starts + n, offset) - starts) - 1;
        }
        return {static_cast<int>(line + 1), columnAt(offset - starts[line]), offset};
    }
};

// What every line needs: the output, the records, and the cursors through
// the lines of the tokens and of the nodes' spans; for a streamed trace, the
// span table and the nodes made so far by address instead of node records.
struct TraceOut {
    TextOut out;
    const Recording& rec;
    PositionIndex index;
    LineCursor tokens;
    LineCursor spans;
    const SpanTable* table = nullptr;
    PositionIndex made{Array<NodeRun>(), nullptr, 0, 0};

    void put(std::string_view s) { out.put(s); }
    void put(const char* s) { out.put(std::string_view(s)); }
    // Whether token i is known: recorded, or streamed and so the latest.
    bool knows(long long i) const {
        return i >= 0 && (table != nullptr || static_cast<std::size_t>(i) < rec.tokenCount);
    }
    TokenType kindOf(long long i) const { return table != nullptr ? latestToken().kind : rec.tokens[i].kind; }
    // "#3 SEMI ';' at 2:6", or "none" before the first token.
    void token(long long i) {
        if (!knows(i)) {
            put("none");
            return;
        }
        TokenSeen t = table != nullptr
                          ? latestToken()
                          : TokenSeen{rec.tokens[i].kind, rec.tokens[i].text,
                                      positionAt(rec, tokens, tokenStartOffset(rec, static_cast<std::size_t>(i)))};
        std::string_view kind = tokenKindName(t.kind);
        char* p = out.room(TOKEN_ROOM);
        *p++ = '#';
        p = writeDecimal(p, i);
        *p++ = ' ';
        p = copyTo(p, kind.data(), std::min(kind.size(), LONGEST_KIND));
        *p++ = ' ';
        p = putQuoted(p, t.text);
        p = copyTo(p, " at ");
        p = putPlace(p, t.start);
        out.wrote(p);
    }
    // "#2 if 4:1-4:26" for node `id`, "none" for none: from its record, or
    // from the span table for a streamed trace.
    void node(long long id, const SyntaxNode* n) {
        SourcePosition from{};
        SourcePosition to{};
        if (table != nullptr && id >= 0 && 2 * static_cast<std::size_t>(id) < table->spans.size()) {
            from = table->place(table->spans[2 * id]);
            to = table->place(table->spans[2 * id + 1]);
        } else if (table == nullptr && id >= 0 && static_cast<std::size_t>(id) < rec.nodeCount) {
            const NodeRecord& r = rec.nodes[id];
            n = r.node;
            from = positionAt(rec, spans, r.span.start);
            to = positionAt(rec, spans, r.span.end);
        } else {
            put("none");
            return;
        }
        out.put('#');
        out.number(id);
        out.put(' ');
        put(nodeName(n));
        char* p = out.room(4 * MAX_DECIMAL + sizeof " ::-");
        *p++ = ' ';
        p = putPlace(p, from);
        *p++ = '-';
        p = putPlace(p, to);
        out.wrote(p);
    }
    void error(long long i) {
        out.put('#');
        out.number(i);
        const Recording& errors = table != nullptr ? recording() : rec;  // a streamed trace's are kept as they come
        if (i < 0 || static_cast<std::size_t>(i) >= errors.errorCount) return;
        const ErrorRecord& e = errors.errors[i];
        out.put(' ');
        if (const char* code = errorCodeOf(e)) {
            put(code);
            out.put(' ');
        }
        put(e.message);
        char* p = out.room(2 * MAX_DECIMAL + sizeof " at :");
        p = copyTo(p, " at ");
        out.wrote(putPlace(p, e.at));
        put(", repair: ");
        put(repairName(e.repair));
    }
    // Why the decision went as it went, in words: "the lookahead is #6 IF
    // 'if' at 4:1; IF \u2208 FIRST(if_stmt)". Past the halt the lookahead is the
    // end of input for every rule, whatever token was refused.
    void reason(const TraceEvent& e) {
        if (e.because == BECAUSE_HALTED) {
            put("halted, every rule acts as at the end of input");
            return;
        }
        put("the lookahead is ");
        token(e.token);
        put("; ");
        put(knows(e.token) ? tokenKindName(kindOf(e.token)) : std::string_view("none"));
        if (e.because == BECAUSE_RECOVERY) {
            put(" \xE2\x88\x89 ");  // not an element of, U+2209
            put(entryName(e.rule));
            put(", ");
            const Production* p = production(e.rule);
            put(p != nullptr ? p->repair : "");
            return;
        }
        put(" \xE2\x88\x88 ");  // an element of, U+2208
        put(predictName(e.rule, e.choice));
    }
    void line(const TraceEvent& e);
};

void TraceOut::line(const TraceEvent& e) {
    switch (e.kind) {
    case TRACE_ENTER: {
        const Production* p = production(e.rule);
        put("enter ");
        put(ruleName(e.rule));
        put(": ");
        put(p != nullptr ? p->body : "");
        put("    lookahead ");
        token(e.token);
        return;
    }
    case TRACE_EXIT:
        put("exit ");
        put(ruleName(e.rule));
        put(" -> ");
        if (e.node == nullptr) {
            put("none");
        } else if (table != nullptr) {
            node(numberOf(made, e.node), e.node);
        } else {
            const NodeRecord* r = recordOf(index, e.node);
            node(r != nullptr ? nodeId(rec, *r) : -1, e.node);
        }
        put("    lookahead ");
        token(e.token);
        return;
    case TRACE_TOKEN:
        put("token ");
        token(e.token);
        return;
    case TRACE_DECISION:
        put(ruleName(e.rule));
        put(" chose ");
        put(alternativeName(e.rule, e.choice));
        put(": ");
        reason(e);
        return;
    case TRACE_MATCH:
        put("match ");
        put(tokenKindName(e.choice));
        put(e.ok ? ": consumed " : ": pretended, found ");
        token(e.token);
        return;
    case TRACE_SKIP:
        put(ruleName(e.rule));
        put(" skipped ");
        token(e.token);
        return;
    case TRACE_PASS:
        put(ruleName(e.rule));
        put(" passed over ");
        token(e.token);
        return;
    case TRACE_NODE:
        put("node ");
        node(e.item, e.node);
        return;
    case TRACE_ERROR:
        put("error ");
        error(e.item);
        return;
    case TRACE_HALT:
        put("halt at ");
        token(e.token);
        return;
    }
    put("unknown event");
}

}  // namespace

namespace {

// The trace's line of an event, indented by the rules running (depth).
void traceLine(TraceOut& t, const TraceEvent& e, std::size_t& depth) {
    if (e.kind == TRACE_EXIT && depth > 0) --depth;
    std::size_t blanks = INDENT_WIDTH * std::min(depth, MAX_INDENT_DEPTH);
    char* p = t.out.room(blanks);
    std::memset(p, ' ', blanks);
    t.out.wrote(p + blanks);
    t.line(e);
    t.out.put('\n');
    if (e.kind == TRACE_ENTER) ++depth;
}

const char INCOMPLETE_NOTE[] = "note: memory ran out for the records; the trace is not complete\n";

// A streamed trace as its events come.
struct TextTraceStream {
    TraceOut out;
    std::size_t depth = 0;
};

// The sink of a streamed text trace: each event's line written as the parse makes it.
void streamTraceEvent(const TraceEvent& e, void* context) {
    auto* s = static_cast<TextTraceStream*>(context);
    if (e.kind == TRACE_NODE && e.node != nullptr && e.item >= 0 &&
        !noteNode(s->out.made, e.node, static_cast<std::size_t>(e.item))) {
        return;  // memory ran out, which dumpRanOutOfMemory says
    }
    traceLine(s->out, e, s->depth);
}

// The spans of rec's nodes by id and the source's line starts, as offsets
// of 32 bits; false when memory ran out or an offset is larger.
bool makeSpanTable(SpanTable& table, const Recording& rec, const char* bytes, std::size_t length) {
    if (length > UINT32_MAX || !table.spans.reserve(2 * rec.nodeCount) || !table.lineStarts.push(0)) return false;
    for (std::size_t i = 0; i < rec.nodeCount; ++i) {
        table.spans.push(static_cast<std::uint32_t>(rec.nodes[i].span.start));
        table.spans.push(static_cast<std::uint32_t>(rec.nodes[i].span.end));
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\n' && !table.lineStarts.push(static_cast<std::uint32_t>(i + 1))) return false;
    }
    return true;
}

}  // namespace

bool writeTraceText(FILE* f, const Recording& rec) {
    TraceOut t{TextOut(f), rec, indexPositions(rec), {}, {}};
    std::size_t depth = 0;
    for (std::size_t i = 0; i < rec.eventCount; ++i) traceLine(t, rec.events[i], depth);
    if (!rec.complete) t.put(INCOMPLETE_NOTE);
    return t.out.finish();
}

bool streamTraceText(FILE* f, const char* bytes, std::size_t length, const std::function<const Recording*()>& spans,
                     const std::function<const Recording&(TraceStream)>& run) {
    SpanTable table;
    const Recording* first = spans();
    // Without every span the lines would not be those of the kept trace.
    if (first == nullptr || !makeSpanTable(table, *first, bytes, length)) {
        noteDumpOutOfMemory();
        return false;
    }
    static const Recording NONE{};
    TextTraceStream s{TraceOut{TextOut(f), NONE, PositionIndex{Array<NodeRun>(), nullptr, 0, 0}, {}, {}}};
    s.out.table = &table;
    const Recording& rec = run(TraceStream{streamTraceEvent, &s});
    if (!rec.complete) s.out.put(INCOMPLETE_NOTE);
    return s.out.out.finish();
}

std::vector<long long> traceNodeIds(const Recording& rec) {
    PositionIndex index = indexPositions(rec);
    std::vector<long long> ids(rec.eventCount, -1);
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        const NodeRecord* r = e.kind == TRACE_EXIT && e.node != nullptr ? recordOf(index, e.node) : nullptr;
        if (r != nullptr) ids[i] = nodeId(rec, *r);
    }
    return ids;
}
