// The JSON documents: the tree, the tokens and the errors, each an object
// with a "version". Written through RapidJSON's streaming Writer, which keeps
// its own stack of open containers, so depth costs no call depth; every text
// goes through validUtf8 first, so the output is always valid JSON.
#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/walk.h"

namespace {

constexpr std::size_t STREAM_BUFFER_SIZE = 65536;
// Not on the stack: the writers also run on small stacks.
char streamBuffer[STREAM_BUFFER_SIZE];

// RapidJSON 1.1 writes through whatever the Realloc of its stack of open
// containers returns, null included. So the memory is found before a
// container opens (makeRoom), while failing is still harmless, and Realloc
// only hands over what was found.
struct LevelAllocator {
    static const bool kNeedFree = true;
    void* spare = nullptr;  // found ahead, taken by the next Realloc
    std::size_t spareSize = 0;
    std::size_t capacity = 0;  // of the block the writer holds, as it counts it

    void* Malloc(std::size_t size) { return Realloc(nullptr, 0, size); }
    void* Realloc(void* old, std::size_t oldSize, std::size_t newSize);
    static void Free(void* p) { std::free(p); }
    LevelAllocator() = default;
    LevelAllocator(const LevelAllocator&) = delete;
    LevelAllocator& operator=(const LevelAllocator&) = delete;
    ~LevelAllocator() { std::free(spare); }
};

// Bytes per open container: RapidJSON's Level is a size_t and a bool, 16;
// counted as 32, so the spare is always found early enough.
constexpr std::size_t LEVEL_BYTES = 32;
constexpr std::size_t FIRST_LEVELS = 32;  // the writer's first block, in its own Levels

void* LevelAllocator::Realloc(void* old, std::size_t oldSize, std::size_t newSize) {
    if (spare == nullptr || newSize > spareSize) {
        // makeRoom always finds a spare of twice what the writer may ask;
        // should it ask more, stop here rather than write through null.
        const char message[] = "daxo-dump: out of memory\n";
        ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
        (void)n;
        _exit(2);
    }
    void* block = spare;
    if (old != nullptr) std::memcpy(block, old, oldSize);
    std::free(old);
    spare = nullptr;
    capacity = newSize;
    return block;
}

using Writer = rapidjson::Writer<rapidjson::FileWriteStream, rapidjson::UTF8<>, rapidjson::UTF8<>, LevelAllocator>;

// The writer and the stream it fills, for one document. Once memory for the
// stack of containers ran out (`cut`), nothing more is written.
struct JsonOut {
    FILE* file;
    rapidjson::FileWriteStream stream;
    LevelAllocator levels;
    Writer writer;
    std::size_t depth = 0;  // containers open
    bool cut = false;
    Text valid;  // the text being written, made valid UTF-8
    explicit JsonOut(FILE* f)
        : file(f), stream(f, streamBuffer, sizeof streamBuffer), writer(stream, &levels, FIRST_LEVELS) {}
};

// Finds the memory the writer's stack may need for one more container.
bool makeRoom(JsonOut& out) {
    LevelAllocator& a = out.levels;
    if ((out.depth + 1) * LEVEL_BYTES <= a.capacity || a.spare != nullptr) return true;
    std::size_t size = a.capacity == 0 ? FIRST_LEVELS * LEVEL_BYTES : 2 * a.capacity;
    a.spare = std::malloc(size);
    if (a.spare == nullptr) {
        noteDumpOutOfMemory();
        out.cut = true;
        return false;
    }
    a.spareSize = size;
    return true;
}

void startObject(JsonOut& out) {
    if (out.cut || !makeRoom(out)) return;
    ++out.depth;
    out.writer.StartObject();
}

void startArray(JsonOut& out) {
    if (out.cut || !makeRoom(out)) return;
    ++out.depth;
    out.writer.StartArray();
}

void endObject(JsonOut& out) {
    if (out.cut) return;
    --out.depth;
    out.writer.EndObject();
}

void endArray(JsonOut& out) {
    if (out.cut) return;
    --out.depth;
    out.writer.EndArray();
}

void key(JsonOut& out, const char* k) {
    if (!out.cut) out.writer.Key(k, static_cast<rapidjson::SizeType>(std::strlen(k)));
}

void null(JsonOut& out) {
    if (!out.cut) out.writer.Null();
}

void integer(JsonOut& out, long long n) {
    if (!out.cut) out.writer.Int64(n);
}

void boolean(JsonOut& out, bool b) {
    if (!out.cut) out.writer.Bool(b);
}

void text(JsonOut& out, const char* s) {
    if (s == nullptr) {
        null(out);
        return;
    }
    if (!validUtf8(out.valid, s)) out.cut = true;
    if (!out.cut) out.writer.String(out.valid.data(), static_cast<rapidjson::SizeType>(out.valid.size()));
}

void position(JsonOut& out, const SourcePosition& p) {
    startObject(out);
    key(out, "line");
    integer(out, p.line);
    key(out, "column");
    integer(out, p.column);
    key(out, "offset");
    integer(out, p.offset);
    endObject(out);
}

void header(JsonOut& out, const Recording& rec) {
    startObject(out);
    key(out, "version");
    integer(out, DUMP_FORMAT_VERSION);
    key(out, "complete");
    boolean(out, rec.complete);
}

// Ends the document: a newline after it, everything out of the buffers.
bool finish(JsonOut& out) {
    out.stream.Put('\n');
    out.stream.Flush();
    return !out.cut && out.writer.IsComplete() && std::fflush(out.file) == 0 && std::ferror(out.file) == 0;
}

// The fields of a node that come before its parts: kind, line, place and attribute.
void nodeFields(JsonOut& out, const SyntaxNode* n, const PositionIndex& index) {
    key(out, "kind");
    text(out, nodeName(n));
    key(out, "line");
    integer(out, n->line);
    key(out, "at");
    const SourcePosition* at = positionOf(index, n);
    if (at != nullptr) {
        position(out, *at);
    } else {
        null(out);
    }
    if (n->nodeKind == NODE_DELC) {
        key(out, "type");
        text(out, typeName(n->kind));
    } else if (n->nodeKind == NODE_STMT && (n->kind == STMT_ASSIGN || n->kind == STMT_READ)) {
        key(out, "name");
        text(out, n->attribute.name);
    } else if (n->nodeKind == NODE_EXP) {
        switch (n->kind) {
        case EXP_OP:
            key(out, "op");
            text(out, tokenFixedText(n->attribute.op) != nullptr ? tokenFixedText(n->attribute.op) : "unknown");
            break;
        case EXP_INT:
            key(out, "number");  // "value" is the role of an assignment's expression
            integer(out, n->attribute.value);
            break;
        case EXP_ID:
            key(out, "name");
            text(out, n->attribute.name);
            break;
        case EXP_BOOL:
        case EXP_STRING:
        case EXP_FLOAT:
            key(out, "text");
            text(out, n->attribute.name);
            break;
        default: break;
        }
    }
}

void token(JsonOut& out, int kind, const char* s) {
    startObject(out);
    key(out, "kind");
    text(out, tokenKindName(kind));
    key(out, "text");
    text(out, s);
    endObject(out);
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
    header(out, rec);
    key(out, "file");
    text(out, fileName);
    key(out, "tree");
    if (program == nullptr) null(out);
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    while (!out.cut && nextEvent(walk, e)) {
        switch (e.kind) {
        case WALK_ENTER:
            if (e.role != ROLE_ROOT && !e.inChain) key(out, roleName(e.role));
            startObject(out);
            nodeFields(out, e.node, index);
            break;
        case WALK_LEAVE: endObject(out); break;
        case WALK_BEGIN_CHAIN:
            key(out, roleName(e.role));
            startArray(out);
            break;
        case WALK_END_CHAIN: endArray(out); break;
        case WALK_MISSING:
            key(out, roleName(e.role));
            null(out);
            break;
        }
    }
    // A walk that ran out of memory ended inside the tree.
    if (dumpRanOutOfMemory()) out.cut = true;
    endObject(out);
    return finish(out);
}

bool writeTokensJson(FILE* f, const Recording& rec) {
    JsonOut out(f);
    header(out, rec);
    key(out, "tokens");
    startArray(out);
    for (std::size_t i = 0; i < rec.tokenCount && !out.cut; ++i) {
        const TokenRecord& t = rec.tokens[i];
        startObject(out);
        key(out, "kind");
        text(out, tokenKindName(t.kind));
        key(out, "text");
        text(out, t.text);
        key(out, "start");
        position(out, t.start);
        key(out, "end");
        position(out, t.end);
        endObject(out);
    }
    endArray(out);
    endObject(out);
    return finish(out);
}

bool writeErrorsJson(FILE* f, const Recording& rec) {
    JsonOut out(f);
    header(out, rec);
    key(out, "errors");
    startArray(out);
    for (std::size_t i = 0; i < rec.errorCount && !out.cut; ++i) {
        const ErrorRecord& r = rec.errors[i];
        startObject(out);
        key(out, "kind");
        text(out, errorKindName(r.kind));
        key(out, "message");
        text(out, r.message);
        key(out, "at");
        position(out, r.at);
        key(out, "found");
        token(out, r.found, r.foundText);
        key(out, "expected");
        startArray(out);
        for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
            if ((r.expected & tokenBit(k)) != 0) text(out, tokenKindName(k));
        }
        endArray(out);
        endObject(out);
    }
    endArray(out);
    endObject(out);
    return finish(out);
}
