// The trace of the parse as text, one line per event, in the manner of a
// parser's trace listener: each rule entered with its production and the
// lookahead, the tokens as the scanner hands them over, each decision with
// the token it was made on, each match, skip, node, error and the halt. The
// depth of the rules running is a counter, not a call: a trace of any depth
// is written in constant stack.
#include <algorithm>
#include <string_view>

#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/walk.h"

namespace {

Text numberText(long long n) {
    Text t;
    appendNumber(t, n);
    return t;
}

// Indentation stops growing here, so 1000 open levels do not write megabytes
// of blanks per line; the enter and exit lines still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;

// A token's text in single quotes: valid UTF-8, with the quote, backslashes
// and control bytes escaped, so that no byte of the source acts on a terminal.
Text quoted(const char* text) {
    Text out("'");
    Text valid;
    validUtf8(valid, text);  // cut short when memory ran out, which the writer reports
    for (unsigned char c : std::string_view(valid)) {
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < ' ' || c == DEL) {
            char hex[MAX_ESCAPE];
            out.append(hex, static_cast<std::size_t>(writeEscape(hex, c, HEX_LOWER) - hex));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

Text place(const SourcePosition& p) { return numberText(p.line) + ":" + numberText(p.column); }

// "#3 SEMI ';' at 2:6", or "none" before the first token.
Text token(const Recording& rec, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= rec.tokenCount) return Text("none");
    const TokenRecord& t = rec.tokens[i];
    return "#" + numberText(i) + " " + tokenKindName(t.kind) + " " + quoted(t.text) + " at " +
           place(positionAt(rec, tokenStartOffset(rec, static_cast<std::size_t>(i))));
}

// "#2 if 4:1-4:26" for a recorded node, "none" for none.
Text node(const Recording& rec, const NodeRecord* r) {
    if (r == nullptr) return Text("none");
    return "#" + numberText(nodeId(rec, *r)) + " " + nodeName(r->node) + " " + place(positionAt(rec, r->span.start)) +
           "-" + place(positionAt(rec, r->span.end));
}

// A node's record sits at its id; none for the nodes whose records were dropped.
const NodeRecord* nodeById(const Recording& rec, long long id) {
    if (id >= 0 && static_cast<std::size_t>(id) < rec.nodeCount) return &rec.nodes[id];
    return nullptr;
}

Text error(const Recording& rec, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= rec.errorCount) return "#" + numberText(i);
    const ErrorRecord& e = rec.errors[i];
    return "#" + numberText(i) + " " + e.message + " at " + place(e.at) + ", repair: " + repairName(e.repair);
}

Text line(const Recording& rec, const TraceEvent& e, const PositionIndex& index) {
    switch (e.kind) {
    case TRACE_ENTER: {
        const Production* p = production(e.rule);
        return Text("enter ") + ruleName(e.rule) + ": " + (p != nullptr ? p->body : "") + "    lookahead " +
               token(rec, e.token);
    }
    case TRACE_EXIT:
        return Text("exit ") + ruleName(e.rule) + " -> " +
               (e.node != nullptr ? node(rec, recordOf(index, e.node)) : Text("none")) + "    lookahead " +
               token(rec, e.token);
    case TRACE_TOKEN: return "token " + token(rec, e.token);
    case TRACE_DECISION:
        return Text(ruleName(e.rule)) + " chose " + alternativeName(e.rule, e.choice) + ": the lookahead is " +
               token(rec, e.token);
    case TRACE_MATCH:
        return Text("match ") + tokenKindName(e.choice) + (e.ok ? ": consumed " : ": pretended, found ") +
               token(rec, e.token);
    case TRACE_SKIP: return Text(ruleName(e.rule)) + " skipped " + token(rec, e.token);
    case TRACE_PASS: return Text(ruleName(e.rule)) + " passed over " + token(rec, e.token);
    case TRACE_NODE: return "node " + node(rec, nodeById(rec, e.item));
    case TRACE_ERROR: return "error " + error(rec, e.item);
    case TRACE_HALT: return "halt at " + token(rec, e.token);
    }
    return Text("unknown event");
}

}  // namespace

bool writeTraceText(FILE* f, const Recording& rec) {
    PositionIndex index = indexPositions(rec);
    std::size_t depth = 0;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        if (e.kind == TRACE_EXIT && depth > 0) --depth;
        for (std::size_t d = 0; d < std::min(depth, MAX_INDENT_DEPTH); ++d) std::fputs("  ", f);
        std::fputs(line(rec, e, index).c_str(), f);
        std::fputc('\n', f);
        if (e.kind == TRACE_ENTER) ++depth;
    }
    if (!rec.complete) std::fputs("note: memory ran out for the records; the trace is not complete\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0 && !dumpRanOutOfMemory();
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
