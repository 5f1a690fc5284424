// The JSON documents: the tree, the tokens and the errors, each an object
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

void header(Writer& w, const Recording& rec, const char* fileName) {
    w.StartObject();
    key(w, "version");
    w.Int(DUMP_FORMAT_VERSION);
    key(w, "complete");
    w.Bool(rec.complete);
    key(w, "file");
    text(w, fileName);
}

// Ends the document: a newline after it, everything out of the buffers.
bool finish(JsonOut& out) {
    out.stream.Put('\n');
    out.stream.Flush();
    return out.writer.IsComplete() && std::fflush(out.file) == 0 && std::ferror(out.file) == 0;
}

// The fields of a node that come before its parts: kind, line, place and attribute.
void nodeFields(Writer& w, const SyntaxNode* n, const PositionIndex& index) {
    key(w, "kind");
    text(w, nodeName(n));
    key(w, "line");
    w.Int(n->line);
    key(w, "at");
    const SourcePosition* at = positionOf(index, n);
    if (at != nullptr) {
        position(w, *at);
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
    header(w, rec, fileName);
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

bool writeTokensJson(FILE* f, const Recording& rec, const char* fileName) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec, fileName);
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

bool writeErrorsJson(FILE* f, const Recording& rec, const char* fileName) {
    JsonOut out(f);
    Writer& w = out.writer;
    header(w, rec, fileName);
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
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(out);
}
