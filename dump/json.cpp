// The JSON documents: the tree, the tokens, the errors and the trace, each an object
// with a "version". Written through RapidJSON's streaming Writer, which keeps
// its own stack of open containers, so depth costs no call depth; every text
// goes through validUtf8 first, so the output is always valid JSON.
#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <string>
#include <vector>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

constexpr std::size_t STREAM_BUFFER_SIZE = 65536;

using Writer = rapidjson::Writer<rapidjson::FileWriteStream>;

// The writer and the stream it fills, for one document.
struct JsonOut {
    FILE* file;
    std::vector<char> buffer;  // on the heap: the writers also run on small stacks
    rapidjson::FileWriteStream stream;
    Writer writer;
    explicit JsonOut(FILE* f)
        : file(f), buffer(STREAM_BUFFER_SIZE), stream(f, buffer.data(), buffer.size()), writer(stream) {}
};

void key(Writer& w, const char* k) { w.Key(k, static_cast<rapidjson::SizeType>(std::strlen(k))); }

void text(Writer& w, const char* s) {
    if (s == nullptr) {
        w.Null();
        return;
    }
    std::string valid = validUtf8(s);
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void position(Writer& w, const SourcePosition& p) {
    w.StartObject();
    key(w, "line");
    w.Int(p.line);
    key(w, "column");
    w.Int(p.column);
    key(w, "offset");
    w.Int64(p.offset);
    w.EndObject();
}

void header(Writer& w, const Recording& rec) {
    w.StartObject();
    key(w, "version");
    w.Int(DUMP_FORMAT_VERSION);
    key(w, "complete");
    w.Bool(rec.complete);
}

// Ends the document: a newline after it, everything out of the buffers.
bool finish(JsonOut& out) {
    out.stream.Put('\n');
    out.stream.Flush();
    return out.writer.IsComplete() && std::fflush(out.file) == 0 && std::ferror(out.file) == 0;
}

// The fields of a node that come before its parts: kind, line, id, place, span and attribute.
void nodeFields(Writer& w, const SyntaxNode* n, const PositionIndex& index) {
    key(w, "kind");
    text(w, nodeName(n));
    key(w, "line");
    w.Int(n->line);
    const NodeRecord* r = recordOf(index, n);
    key(w, "id");
    if (r != nullptr) {
        w.Int64(r->id);
    } else {
        w.Null();
    }
    key(w, "at");
    if (r != nullptr) {
        position(w, r->at);
    } else {
        w.Null();
    }
    key(w, "span");
    if (r != nullptr) {
        w.StartObject();
        key(w, "start");
        position(w, r->span.start);
        key(w, "end");
        position(w, r->span.end);
        w.EndObject();
    } else {
        w.Null();
    }
    if (n->nodeKind == NODE_DELC) {
        key(w, "type");
        text(w, typeName(n->kind));
    } else if (n->nodeKind == NODE_STMT && (n->kind == STMT_ASSIGN || n->kind == STMT_READ)) {
        key(w, "name");
        text(w, n->attribute.name);
    } else if (n->nodeKind == NODE_EXP) {
        switch (n->kind) {
        case EXP_OP:
            key(w, "op");
            text(w, tokenFixedText(n->attribute.op) != nullptr ? tokenFixedText(n->attribute.op) : "unknown");
            break;
        case EXP_INT:
            key(w, "number");  // "value" is the role of an assignment's expression
            w.Int(n->attribute.value);
            break;
        case EXP_ID:
            key(w, "name");
            text(w, n->attribute.name);
            break;
        case EXP_BOOL:
        case EXP_STRING:
        case EXP_FLOAT:
            key(w, "text");
            text(w, n->attribute.name);
            break;
        default: break;
        }
    }
}

void token(Writer& w, int kind, const char* s) {
    w.StartObject();
    key(w, "kind");
    text(w, tokenKindName(kind));
    key(w, "text");
    text(w, s);
    w.EndObject();
}

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
    case ERROR_LEXICAL: return "lexical";
    case ERROR_SYNTAX: return "syntax";
    case ERROR_MEMORY: return "memory";
    default: return "unknown";
    }
}

}  // namespace

bool writeTreeJson(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec);
    key(w, "file");
    text(w, fileName);
    key(w, "tree");
    if (program == nullptr) w.Null();
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    while (nextEvent(walk, e)) {
        switch (e.kind) {
        case WALK_ENTER:
            if (e.role != ROLE_ROOT && !e.inChain) key(w, roleName(e.role));
            w.StartObject();
            nodeFields(w, e.node, index);
            break;
        case WALK_LEAVE: w.EndObject(); break;
        case WALK_BEGIN_CHAIN:
            key(w, roleName(e.role));
            w.StartArray();
            break;
        case WALK_END_CHAIN: w.EndArray(); break;
        case WALK_MISSING:
            key(w, roleName(e.role));
            w.Null();
            break;
        }
    }
    w.EndObject();
    return finish(out);
}

bool writeTokensJson(FILE* f, const Recording& rec) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec);
    key(w, "tokens");
    w.StartArray();
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& t = rec.tokens[i];
        w.StartObject();
        key(w, "kind");
        text(w, tokenKindName(t.kind));
        key(w, "text");
        text(w, t.text);
        key(w, "start");
        position(w, t.start);
        key(w, "end");
        position(w, t.end);
        key(w, "listingLine");
        w.Int(t.listingLine);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(out);
}

bool writeErrorsJson(FILE* f, const Recording& rec) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec);
    key(w, "errors");
    w.StartArray();
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        const ErrorRecord& r = rec.errors[i];
        w.StartObject();
        key(w, "kind");
        text(w, errorKindName(r.kind));
        key(w, "message");
        text(w, r.message);
        key(w, "at");
        position(w, r.at);
        key(w, "listingLine");
        w.Int(r.listingLine);
        key(w, "found");
        token(w, r.found, r.foundText);
        key(w, "expected");
        w.StartArray();
        for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
            if ((r.expected & tokenBit(k)) != 0) text(w, tokenKindName(k));
        }
        w.EndArray();
        key(w, "repair");
        text(w, repairName(r.repair));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(out);
}

namespace {

// A token, node or error number, or null for none.
void number(Writer& w, long long n) {
    if (n < 0) {
        w.Null();
    } else {
        w.Int64(n);
    }
}

void rules(Writer& w) {
    w.StartArray();
    for (int r = 0; r < RULE_COUNT; ++r) {
        const Production* p = production(r);
        w.StartObject();
        key(w, "name");
        text(w, p->rule);
        key(w, "production");
        text(w, p->body);
        key(w, "alternatives");
        w.StartArray();
        for (int a = 0; a < p->alternativeCount; ++a) text(w, p->alternatives[a]);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void event(Writer& w, const TraceEvent& e, const PositionIndex& index) {
    w.StartObject();
    key(w, "kind");
    text(w, traceKindName(e.kind));
    switch (e.kind) {
    case TRACE_ENTER:
    case TRACE_SKIP:
        key(w, "rule");
        text(w, ruleName(e.rule));
        break;
    case TRACE_EXIT: {
        key(w, "rule");
        text(w, ruleName(e.rule));
        key(w, "node");
        const NodeRecord* r = e.node != nullptr ? recordOf(index, e.node) : nullptr;
        number(w, r != nullptr ? r->id : -1);
        break;
    }
    case TRACE_DECISION:
        key(w, "rule");
        text(w, ruleName(e.rule));
        key(w, "choice");
        text(w, alternativeName(e.rule, e.choice));
        break;
    case TRACE_MATCH:
        key(w, "expected");
        text(w, tokenKindName(e.choice));
        key(w, "ok");
        w.Bool(e.ok);
        break;
    case TRACE_NODE:
        key(w, "node");
        number(w, e.item);
        break;
    case TRACE_ERROR:
        key(w, "error");
        number(w, e.item);
        break;
    case TRACE_TOKEN:
    case TRACE_HALT: break;
    }
    key(w, "token");
    number(w, e.token);
    key(w, "listing");
    w.Uint64(e.listing);
    w.EndObject();
}

}  // namespace

bool writeTraceJson(FILE* f, const Recording& rec) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec);
    key(w, "rules");
    rules(w);
    key(w, "events");
    PositionIndex index = indexPositions(rec);
    w.StartArray();
    for (std::size_t i = 0; i < rec.eventCount; ++i) event(w, rec.events[i], index);
    w.EndArray();
    w.EndObject();
    return finish(out);
}
