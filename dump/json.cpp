// The JSON documents: the tree (nested, or flat as an array of nodes), the
// tokens, the errors and the trace, each an object with a "version". Written through
// RapidJSON's streaming Writer, which keeps its own stack of open containers,
// so depth costs no call depth, and puts the comma or colon before every
// value; the runs of JSON that only this file makes (its keys and names,
// numbers, places and spans, and the whole of each node, token and event)
// go through it as blocks formatted in place. Every text is checked first:
// plain ASCII goes as it is, the rest is made valid UTF-8 and escaped (in a
// block as RapidJSON escapes, elsewhere by RapidJSON), so the output is
// always valid JSON.
// The layout for people (--pretty) is laid over the one-line text as it
// streams out, so one writer serves both.
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dump/decimal.h"
#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/walk.h"
#include "parser/errors.h"

namespace {

constexpr std::size_t STREAM_BUFFER_SIZE = 65536;
// Indentation stops growing here, as in the S-expression, so a deep tree
// does not write gigabytes of blanks; the brackets still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;
constexpr std::size_t INDENT_WIDTH = 2;   // as jq indents
constexpr std::size_t FIRST_LEVELS = 32;  // containers the writer's first block holds
// The most one block of pre-formatted JSON may take (see Block), and the
// longest text that goes into one; a longer text goes through RapidJSON.
constexpr std::size_t MAX_BLOCK = 4096;
constexpr std::size_t MAX_BLOCK_TEXT = 1024;

// Where a block is formatted before --pretty lays it out; off the stack.
char layoutBuffer[MAX_BLOCK];

// What the layout for people needs free for one byte of punctuation: at
// most two line breaks with the deepest indentation (and the blanks written
// past it, see lineBreak), the byte and a blank.
constexpr std::size_t LAYOUT_ROOM = 2 * (1 + INDENT_WIDTH * MAX_INDENT_DEPTH + 16) + 2;

// The bytes the layout for people copies as they are: outside strings,
// all but the punctuation it lays out (and the quote that opens a string);
// in strings, all but the quote and the backslash.
struct LayoutBytes {
    bool plain[256] = {};
    bool inString[256] = {};
    constexpr LayoutBytes() {
        for (int c = 0; c < 256; ++c)
            plain[c] = c != '"' && c != '[' && c != '{' && c != ']' && c != '}' && c != ',' && c != ':';
        inString[static_cast<unsigned char>('"')] = true;
        inString[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr LayoutBytes LAYOUT_BYTES;

// A line break and the indentation of depth at o, in room already there
// (BLANK_RUN bytes more than it takes); returns the end. Fast path: blanks
// copied a run at a time, each a fixed-size move, where a byte at a time
// took 4 of --trace=json --pretty's instructions per byte written.
constexpr std::size_t BLANK_RUN = 16;
constexpr char BLANKS[BLANK_RUN + 1] = "                ";
char* lineBreak(char* o, std::size_t depth) {
    std::size_t blanks = INDENT_WIDTH * std::min(depth, MAX_INDENT_DEPTH);
    *o++ = '\n';
    for (std::size_t i = 0; i < blanks; i += BLANK_RUN) std::memcpy(o + i, BLANKS, BLANK_RUN);
    return o + blanks;
}

struct Measured;

// A run of JSON that only this writer makes, formatted in place: its own
// keys and names, numbers, places and spans, and texts that need no
// escaping. Whoever starts one makes room for all it writes.
struct Block {
    char* p;
    std::size_t keys = 0;  // members of the object the block is in, for RapidJSON's count
    // Laid out for people as it is written (see JsonStream::flatBlock): each
    // key on a line of its own, indented by depth, the first only when the
    // object has just opened.
    bool pretty = false;
    bool breakFirst = false;
    std::size_t depth = 0;

    // A fixed text: its length is known, so the copy is a fixed-size move.
    template <std::size_t N>
    void put(const char (&s)[N]) {
        std::memcpy(p, s, N - 1);
        p += N - 1;
    }
    // A key of the object the block is in, with its punctuation (",\"line\":").
    template <std::size_t N>
    void key(const char (&s)[N]) {
        if (pretty) {
            prettyKey(s, N - 1);
        } else {
            put(s);
        }
        ++keys;
    }
    // A key found at run time, which needs no escaping, after the first.
    void key(const char* name, std::size_t n) {
        *p++ = ',';
        if (pretty) p = lineBreak(p, depth);
        quoted(name, n);
        *p++ = ':';
        if (pretty) *p++ = ' ';
        ++keys;
    }
    // The n bytes of a key with its punctuation (",\"rule\":"), laid out.
    void prettyKey(const char* s, std::size_t n) {
        if (*s == ',') {
            *p++ = ',';
            p = lineBreak(p, depth);
            ++s;
            --n;
        } else if (breakFirst) {
            p = lineBreak(p, depth);
            breakFirst = false;
        }
        std::memcpy(p, s, n);
        p += n;
        *p++ = ' ';
    }
    template <typename Integer>
    void number(Integer v) {
        p = writeDecimal(p, v);
    }
    // A token, node or error number, or null for none (-1).
    void numberOrNull(long long n) {
        if (n < 0) {
            put("null");
        } else {
            number(n);
        }
    }
    void quoted(const char* text, std::size_t n) {
        *p = '"';
        std::memcpy(p + 1, text, n);
        p[n + 1] = '"';
        p += n + 2;
    }
    // A text of a record, as measure() found it.
    void text(const Measured& m);
    void position(const SourcePosition& at);
};

// Fast path: a line number mostly repeats the one before, so the digits of
// the last are kept (about 17 of --tree=json's instructions per source byte, 23 of --tokens=json's).
constexpr std::size_t LINE_DIGITS = 12;  // "-2147483648" and a byte more, to copy as two moves
struct LastLine {
    int line;
    char digits[LINE_DIGITS];
    std::size_t length;
};
LastLine lastLine{0, "0", 1};  // written only by writeLine

char* writeLine(char* p, int line) {
    if (line != lastLine.line) {
        lastLine.line = line;
        lastLine.length = static_cast<std::size_t>(writeDecimal(lastLine.digits, line) - lastLine.digits);
    }
    std::memcpy(p, lastLine.digits, sizeof lastLine.digits);  // within a number's room of MAX_DECIMAL
    return p + lastLine.length;
}
static_assert(sizeof LastLine::digits <= MAX_DECIMAL, "a copy within a number's room");

// A place, on a cursor of its own. Fast path: a call that took the block
// itself would keep the block's cursor in memory through every copy into it
// (about 4 of --tree=json's instructions per source byte).
// NOLINTNEXTLINE(readability-non-const-parameter): the block writes through out
char* writePosition(char* out, const SourcePosition& at) {
    Block b{out};
    b.put("{\"line\":");
    b.p = writeLine(b.p, at.line);
    b.put(",\"column\":");
    b.number(at.column);
    b.put(",\"offset\":");
    b.number(at.offset);
    b.put("}");
    return b.p;
}

// The same laid out for people, its members at depth and its brace at the depth above.
char* writePrettyPosition(char* out, const SourcePosition& at, std::size_t depth) {
    *out++ = '{';
    out = lineBreak(out, depth);
    out = writeLine(copyTo(out, "\"line\": "), at.line);
    *out++ = ',';
    out = lineBreak(out, depth);
    out = writeDecimal(copyTo(out, "\"column\": "), at.column);
    *out++ = ',';
    out = lineBreak(out, depth);
    out = writeDecimal(copyTo(out, "\"offset\": "), at.offset);
    out = lineBreak(out, depth - 1);
    *out++ = '}';
    return out;
}

inline void Block::position(const SourcePosition& at) {
    p = pretty ? writePrettyPosition(p, at, depth + 1) : writePosition(p, at);
}

// The room of a fixed text in a block.
template <std::size_t N>
constexpr std::size_t room([[maybe_unused]] const char (&text)[N]) {
    return N - 1;
}
constexpr std::size_t POSITION_ROOM = room("{\"line\":,\"column\":,\"offset\":}") + 3 * MAX_DECIMAL;

// What the writer writes to: a buffer of its own, handed to the file when it
// fills, through the layout of --pretty when that is on. That layout is jq's:
// each member and element on a line of its own, indented by its depth, ": "
// after a key, and empty containers as [] and {}. It follows the one-line
// text character by character, knowing only whether it is inside a string.
struct JsonStream {
    using Ch = char;
    FILE* file;
    char* begin;  // the buffer
    char* out;    // its first free byte
    char* end;
    bool pretty;
    bool failed;      // a write to the file fell short
    bool unreserved;  // the room asked for last is not there: every byte goes through Put
    bool inString;
    bool escaped;       // the last character in the string was a backslash
    bool opened;        // a container has just opened: its first line break is still to come
    std::size_t depth;  // containers open

    void spill() {
        auto n = static_cast<std::size_t>(out - begin);
        if (n != 0 && std::fwrite(begin, 1, n, file) != n) failed = true;
        out = begin;
    }
    void raw(char c) {
        if (out == end) spill();
        *out++ = c;
    }
    void Put(char c) {
        if (pretty) {
            layOut(&c, 1);
        } else {
            raw(c);
        }
    }
    // The layout for people of the n one-line bytes at s: runs of bytes
    // that go out as they are (in strings, numbers and words) copied in
    // tight loops, the room for line breaks checked once per punctuation.
    // The cursor is a local, which the compiler keeps in a register: as a
    // member, it went back to memory with every byte.
    // Fast path: the layout for people is cold, so that Put stays small enough
    // to inline for the one-line text (about 5 of --tree=json's instructions per source byte).
    // Kept out of the flattened tree writers, as the other slow paths are:
    // inlined there, they made daxo-dump 1.27 MB instead of 0.73.
    [[gnu::cold, gnu::noinline]] void layOut(const char* s, std::size_t n) {
        const char* e = s + n;
        char* o = out;
        while (s != e) {
            if (static_cast<std::size_t>(end - o) < LAYOUT_ROOM) {
                out = o;
                spill();
                o = out;
            }
            const char* stop = s + std::min(static_cast<std::size_t>(e - s), static_cast<std::size_t>(end - o));
            if (inString) {
                s = stringRun(s, stop, o);
                continue;
            }
            char c = *s++;
            if (opened) {
                opened = false;
                if (c == ']' || c == '}') {
                    --depth;
                    *o++ = c;
                    continue;
                }
                o = lineBreak(o, depth);
            }
            switch (c) {
            case '"':
                *o++ = c;
                inString = true;
                s = stringRun(s, stop, o);
                continue;
            case '[':
            case '{':
                ++depth;
                opened = true;
                *o++ = c;
                continue;
            case ']':
            case '}':
                --depth;
                o = lineBreak(o, depth);
                *o++ = c;
                break;
            case ',':
                *o++ = c;
                o = lineBreak(o, depth);
                break;
            case ':':
                *o++ = c;
                *o++ = ' ';
                break;
            default: *o++ = c; break;
            }
            // Outside strings, what follows punctuation (a number, a word) as it is.
            while (s != stop && LAYOUT_BYTES.plain[static_cast<unsigned char>(*s)]) *o++ = *s++;
        }
        out = o;
    }
    // The bytes of a string from s on, up to its closing quote (which ends
    // it) or to stop, copied to o; returns where it stopped.
    const char* stringRun(const char* s, const char* stop, char*& o) {
        while (s != stop) {
            char c = *s++;
            *o++ = c;
            if (escaped) {
                escaped = false;  // the byte after a backslash, whatever it is
            } else if (LAYOUT_BYTES.inString[static_cast<unsigned char>(c)]) {
                if (c != '"') {
                    escaped = true;
                    continue;
                }
                inString = false;
                break;
            }
        }
        return s;
    }
    void Flush() { spill(); }
    // A block of at most `size` bytes (at most MAX_BLOCK), formatted by fill:
    // in place on the one-line layout, else laid out byte by byte. Returns
    // the keys it wrote.
    template <typename Fill>
    std::size_t block(std::size_t size, Fill fill) {
        assert(size <= MAX_BLOCK);
        char* start = layoutBuffer;
        if (!pretty) {
            if (static_cast<std::size_t>(end - out) < size) spill();
            start = out;
        }
        Block b{start};
        fill(b);
        assert(static_cast<std::size_t>(b.p - start) <= size);
        if (!pretty) {
            out = b.p;
            return b.keys;
        }
        layOut(start, static_cast<std::size_t>(b.p - start));
        return b.keys;
    }
    // The same for members whose values are plain (texts, numbers, words)
    // or places (Block::position lays them out), no other container, which
    // in the layout for people are laid out as they are formatted, straight
    // into the buffer. Fast path: it spares the layout its pass over them
    // (about 6 of --trace=json --pretty's instructions per byte written).
    template <typename Fill>
    std::size_t flatBlock(std::size_t size, Fill fill) {
        if (!pretty) return block(size, fill);
        // Each key in the layout takes a line break with the deepest
        // indentation more, and a key takes at least four bytes.
        std::size_t laidOut = size + size / 4 * (LAYOUT_ROOM / 2);
        assert(laidOut <= STREAM_BUFFER_SIZE);
        if (static_cast<std::size_t>(end - out) < laidOut) spill();
        Block b{out};
        b.pretty = true;
        b.breakFirst = opened;
        b.depth = depth;
        opened = false;
        fill(b);
        assert(static_cast<std::size_t>(b.p - out) <= laidOut);
        out = b.p;
        return b.keys;
    }
};

// RapidJSON writes every value as a reserve of the room it may take and then
// a store per byte. Found by argument-dependent lookup, these two make the
// one-line layout's stores untested: the reserve spills the buffer ahead.
void PutReserve(JsonStream& s, std::size_t count) {
    if (static_cast<std::size_t>(s.end - s.out) < count) s.spill();
    s.unreserved = s.pretty || static_cast<std::size_t>(s.end - s.out) < count;
}
void PutUnsafe(JsonStream& s, char c) {
    if (s.unreserved) {
        s.Put(c);
    } else {
        *s.out++ = c;
    }
}

// RapidJSON 1.1 writes through whatever the Realloc of its stack of open
// containers returns, null included. So the memory is found before a
// container opens (Writer::makeRoom), while failing is still harmless, and
// Realloc only hands over what was found.
struct LevelAllocator {
    [[maybe_unused]] static const bool kNeedFree = true;  // RapidJSON's name: Free must be called
    void* spare = nullptr;                                // found ahead, taken by the next Realloc
    std::size_t spareSize = 0;

    void* Malloc(std::size_t size) { return Realloc(nullptr, 0, size); }
    void* Realloc(void* old, std::size_t oldSize, std::size_t newSize);
    static void Free(void* p) { std::free(p); }
    LevelAllocator() = default;
    LevelAllocator(const LevelAllocator&) = delete;
    LevelAllocator& operator=(const LevelAllocator&) = delete;
    ~LevelAllocator() { std::free(spare); }
};

void* LevelAllocator::Realloc(void* old, std::size_t oldSize, std::size_t newSize) {
    if (spare == nullptr || newSize > spareSize) {
        // makeRoom finds what the writer's growth asks for; should it ever
        // ask more, stop here rather than write through null.
        const char message[] = "daxo-dump: out of memory\n";
        ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
        (void)n;
        _exit(2);
    }
    void* block = spare;
    if (old != nullptr) std::memcpy(block, old, oldSize);
    std::free(old);
    spare = nullptr;
    return block;
}

// Writer::members and Writer::value below reach into RapidJSON's Writer
// (Prefix, EndValue, its stack of Level records and their valueCount), as
// RapidJSON 1.1.0 has them; another version may keep them otherwise.
static_assert(RAPIDJSON_MAJOR_VERSION == 1 && RAPIDJSON_MINOR_VERSION == 1,
              "the JSON writers rest on RapidJSON 1.1's Writer internals: check Writer::members against this version");

using BaseWriter = rapidjson::Writer<JsonStream, rapidjson::UTF8<>, rapidjson::UTF8<>, LevelAllocator>;

// RapidJSON's writer, which writes a string or a number byte by byte, with
// blocks of pre-formatted JSON besides (see Block): RapidJSON still counts
// every value and writes the comma or colon before it, and opens and closes
// every container that is not inside a block.
// The memory for each container is found before it opens; once none could
// be, the document is cut short there: every call after writes nothing, and
// dumpRanOutOfMemory says why.
class Writer : public BaseWriter {
public:
    Writer(JsonStream& s, LevelAllocator* allocator) : BaseWriter(s, allocator, FIRST_LEVELS), levels_(allocator) {}
    // A value formatted as one block of at most `size` bytes.
    template <typename Fill>
    bool value(rapidjson::Type type, std::size_t size, Fill fill) {
        if (cut_) return false;
        Prefix(type);
        os_->block(size, fill);
        return EndValue(true);
    }
    // Members of the open object formatted as one block of at most `size`
    // bytes, the first key without its comma: RapidJSON writes that, and
    // counts each member as its key and its value.
    // What this rests on (RapidJSON 1.1's Writer, checked where this file
    // is compiled): Prefix writes the comma before a key when the open
    // object's count of values (Level::valueCount, a key and a value each)
    // is even and not zero; the block then writes `keys` members whole, so
    // the count is raised by what Prefix did not count.
    // With `flat`, the values hold no container but places (see JsonStream::flatBlock).
    template <typename Fill>
    void members(std::size_t size, Fill fill, bool flat = false) {
        // No record's block comes near (the front end keeps 40 bytes of a
        // token's text); one that did would be cut short, not overrun.
        if (size > MAX_BLOCK) cutShort();
        if (cut_) return;
        const Level* open = level_stack_.template Top<Level>();
        assert(open != nullptr && !open->inArray && open->valueCount % 2 == 0);  // a key is due
        std::size_t before = open->valueCount;
        Prefix(rapidjson::kStringType);
        std::size_t keys = flat ? os_->flatBlock(size, fill) : os_->block(size, fill);
        assert(keys > 0);  // none would leave the comma Prefix wrote without a member
        level_stack_.template Top<Level>()->valueCount = before + 2 * keys;
    }
    // A key or a text that needs no escaping, copied whole.
    bool PlainString(const char* text, std::size_t n) {
        if (n > MAX_BLOCK_TEXT) return String(text, static_cast<rapidjson::SizeType>(n));
        return value(rapidjson::kStringType, n + 2, [&](Block& b) { b.quoted(text, n); });
    }
    template <typename Integer>
    bool Number(Integer v) {
        return value(rapidjson::kNumberType, MAX_DECIMAL, [&](Block& b) { b.number(v); });
    }
    bool StartObject() { return makeRoom() && BaseWriter::StartObject(); }
    bool StartArray() { return makeRoom() && BaseWriter::StartArray(); }
    bool EndObject() { return !cut_ && BaseWriter::EndObject(); }
    bool EndArray() { return !cut_ && BaseWriter::EndArray(); }
    bool String(const char* t, rapidjson::SizeType n) { return !cut_ && BaseWriter::String(t, n); }
    bool Null() { return !cut_ && BaseWriter::Null(); }
    bool Bool(bool b) { return !cut_ && BaseWriter::Bool(b); }
    void cutShort() {
        noteDumpOutOfMemory();
        cut_ = true;
    }
    bool cut() const { return cut_; }
    // Room for a text being written, made valid UTF-8.
    Text& scratch() { return valid_; }

private:
    // What the stack's growth will ask for: RapidJSON's Stack::Expand takes
    // its first block, then half again, and never less than the push needs.
    bool makeRoom() {
        std::size_t size = level_stack_.GetSize();
        std::size_t capacity = level_stack_.GetCapacity();
        if (cut_ || size + sizeof(Level) <= capacity || levels_->spare != nullptr) return !cut_;
        std::size_t need = capacity == 0 ? FIRST_LEVELS * sizeof(Level) : capacity + (capacity + 1) / 2;
        need = std::max(need, size + sizeof(Level));
        levels_->spare = std::malloc(need);
        levels_->spareSize = need;
        if (levels_->spare == nullptr) cutShort();
        return !cut_;
    }
    LevelAllocator* levels_;
    bool cut_ = false;
    Text valid_;
};

// Not on the stack, which may be small; and there before main, so it cannot fail.
char streamBuffer[STREAM_BUFFER_SIZE];

// The writer and the stream it fills, for one document.
struct JsonOut {
    JsonStream stream;
    LevelAllocator levels;
    Writer writer;
    JsonOut(FILE* f, JsonLayout layout)
        : stream{f,
                 streamBuffer,
                 streamBuffer,
                 streamBuffer + sizeof streamBuffer,
                 layout == JSON_PRETTY,
                 false,
                 false,
                 false,
                 false,
                 false,
                 0},
          writer(stream, &levels) {}
};

// A key of this writer's own, which needs no escaping; its length is known.
template <std::size_t N>
void key(Writer& w, const char (&k)[N]) {
    w.PlainString(k, N - 1);
}

// Whether a byte can go into JSON as it is, alone: printable ASCII but the
// quote and the backslash (DEL too, which JSON does not escape).
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        for (int c = ' '; c <= DEL; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes PLAIN_BYTES;

// A text of a record measured for its block: plain when it is there and
// every byte of it is, so that it goes in as it is, and the most it takes
// there (Block::text).
struct Measured {
    const char* text;
    std::size_t length;
    bool plain;
    std::size_t room;
};
// Escaped, a byte takes at most six (\u001F), a stray byte's U+FFFD three.
constexpr std::size_t LONGEST_BYTE_ESCAPE = 6;

Measured measure(const char* s) {
    if (s == nullptr) return {s, 0, false, room("null")};
    const char* p = s;
    while (PLAIN_BYTES.plain[static_cast<unsigned char>(*p)]) ++p;
    auto n = static_cast<std::size_t>(p - s);
    if (*p == '\0') return {s, n, true, n + 2};
    n += std::strlen(p);
    return {s, n, false, LONGEST_BYTE_ESCAPE * n + 2};
}

// JSON's escape of each byte that needs one, as RapidJSON 1.1's Writer
// escapes it (the rest of the document is RapidJSON's): 'u' for \u00XX.
struct JsonEscapes {
    char escape[256] = {};
    constexpr JsonEscapes() {
        for (int c = 0; c < ' '; ++c) escape[c] = 'u';
        escape[static_cast<unsigned char>('\b')] = 'b';
        escape[static_cast<unsigned char>('\t')] = 't';
        escape[static_cast<unsigned char>('\n')] = 'n';
        escape[static_cast<unsigned char>('\f')] = 'f';
        escape[static_cast<unsigned char>('\r')] = 'r';
        escape[static_cast<unsigned char>('"')] = '"';
        escape[static_cast<unsigned char>('\\')] = '\\';
    }
};
constexpr JsonEscapes JSON_ESCAPES;
constexpr char UPPER_HEX[] = "0123456789ABCDEF";
constexpr unsigned LOW_NIBBLE = 0xF;

// The n bytes at text in quotes at p, made valid UTF-8 (each stray byte
// U+FFFD) and escaped; returns the end. The slow path of Block::text, out
// of the writers' loops: few texts need it.
[[gnu::noinline]] char* writeEscaped(char* p, const char* text, std::size_t n) {
    *p++ = '"';
    repairUtf8(text, n, [&p](const char* piece, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto c = static_cast<unsigned char>(piece[i]);
            char e = JSON_ESCAPES.escape[c];
            if (e == 0) {
                *p++ = static_cast<char>(c);
                continue;
            }
            *p++ = '\\';
            *p++ = e;
            if (e == 'u') {
                p = copyTo(p, "00");
                *p++ = UPPER_HEX[c >> 4];
                *p++ = UPPER_HEX[c & LOW_NIBBLE];
            }
        }
        return true;
    });
    *p++ = '"';
    return p;
}

// Fast path: a plain text copied whole, as nearly all are.
inline void Block::text(const Measured& m) {
    if (m.plain) {
        quoted(m.text, m.length);
    } else if (m.text == nullptr) {
        put("null");
    } else {
        p = writeEscaped(p, m.text, m.length);
    }
}

// Whether JSON can take text as it is: no byte that has an escape.
bool needsNoEscape(const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (JSON_ESCAPES.escape[static_cast<unsigned char>(text[i])] != 0) return false;
    }
    return true;
}

// One of walk.h's names, short words that need no escaping (dump_json_test
// checks them all): copied whole.
void name(Writer& w, std::string_view s) {
    w.value(rapidjson::kStringType, s.size() + 2, [&](Block& b) { b.quoted(s.data(), s.size()); });
}

// Not inlined into the flattened tree writers: few texts come this way.
[[gnu::noinline]] void text(Writer& w, const char* s) {
    if (s == nullptr) {
        w.Null();
        return;
    }
    std::size_t n = std::strlen(s);
    if (isValidUtf8(s, n)) {
        if (needsNoEscape(s, n)) {
            w.PlainString(s, n);
        } else {
            w.String(s, static_cast<rapidjson::SizeType>(n));
        }
        return;
    }
    Text& valid = w.scratch();
    if (!validUtf8(valid, s, n)) w.cutShort();  // only a text with a stray byte is copied
    w.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void position(Writer& w, const SourcePosition& p) {
    w.value(rapidjson::kObjectType, POSITION_ROOM, [&](Block& b) { b.position(p); });
}

void header(Writer& w, bool complete, const char* fileName) {
    w.StartObject();
    key(w, "version");
    w.Number(DUMP_FORMAT_VERSION);
    key(w, "complete");
    w.Bool(complete);
    key(w, "file");
    text(w, fileName);
}

void header(Writer& w, const Recording& rec, const char* fileName) { header(w, rec.complete, fileName); }

// Ends the document: a newline after it, everything out of the buffers.
bool finish(JsonOut& out) {
    out.stream.raw('\n');
    out.stream.spill();
    FILE* f = out.stream.file;
    return !out.writer.cut() && out.writer.IsComplete() && !out.stream.failed && std::fflush(f) == 0 &&
           std::ferror(f) == 0;
}

// The name of a node's own id: the flat tree numbers its entries "id"
// itself, and names the node's own id "node", as the trace does.
enum IdKey : int { ID_KEY_ID, ID_KEY_NODE };

constexpr std::size_t NODE_FIELDS_ROOM =
    room("\"kind\":\"\",\"line\":,\"node\":,\"at\":,\"span\":{\"start\":,\"end\":}") + 2 * MAX_DECIMAL +
    3 * POSITION_ROOM + room(",\"\":") + MAX_DECIMAL;

// The fields of a node that come before its parts: kind, line, id, place,
// span and attribute, as one block (about 215 of --tree=json's
// instructions per source byte).
void nodeFields(Writer& w, const SyntaxNode* n, const PositionIndex& index, LineCursor& lines, IdKey idKey) {
    const NodeRecord* r = recordOf(index, n);
    std::string_view kind = nodeName(n);
    Attribute a = attributeOf(n);
    Measured attributeText = measure(a.kind == ATTR_NONE || a.kind == ATTR_NUMBER ? "" : a.text);
    std::size_t size = NODE_FIELDS_ROOM + kind.size() + a.key.size() + attributeText.room;
    w.members(size, [&](Block& b) {
        b.key("\"kind\":");
        b.quoted(kind.data(), kind.size());
        b.key(",\"line\":");
        b.p = writeLine(b.p, n->line);
        if (idKey == ID_KEY_ID) {
            b.key(",\"id\":");
        } else {
            b.key(",\"node\":");
        }
        if (r != nullptr) {
            const Recording& rec = *index.recording;
            b.number(nodeId(rec, *r));
            b.key(",\"at\":");
            const char* at = b.p;
            b.position(positionAt(rec, lines, r->at));
            auto atLength = static_cast<std::size_t>(b.p - at);
            b.key(",\"span\":");
            b.put("{\"start\":");
            // Fast path: most spans start where their node was made, whose
            // place is then copied (about 8 of --tree=json's instructions per source byte).
            if (r->span.start == r->at) {
                std::memcpy(b.p, at, atLength);
                b.p += atLength;
            } else {
                b.position(positionAt(rec, lines, r->span.start));
            }
            b.put(",\"end\":");
            b.position(positionAt(rec, lines, r->span.end));
            b.put("}");
        } else {
            b.put("null");
            b.key(",\"at\":");
            b.put("null");
            b.key(",\"span\":");
            b.put("null");
        }
        if (a.kind == ATTR_NONE) return;
        b.key(a.key.data(), a.key.size());
        if (a.kind == ATTR_NUMBER) {
            b.number(a.number);
        } else {
            b.text(attributeText);
        }
    });
}

void token(Writer& w, int kind, const char* s) {
    w.StartObject();
    key(w, "kind");
    name(w, tokenKindName(kind));
    key(w, "text");
    text(w, s);
    w.EndObject();
}

// A flat tree's entry before the node's own fields: its id, its parent's id
// (none for the root) and its role there, as one block.
void entryFields(Writer& w, std::uint64_t id, const std::uint64_t* parent, std::string_view role) {
    std::size_t size = room("\"id\":,\"parent\":,\"role\":\"\"") + 2 * MAX_DECIMAL + role.size();
    w.members(
        size,
        [&](Block& b) {
            b.key("\"id\":");
            b.number(id);
            b.key(",\"parent\":");
            if (parent == nullptr) {
                b.put("null");
            } else {
                b.number(*parent);
            }
            b.key(",\"role\":");
            b.quoted(role.data(), role.size());
        },
        true);
}

// The fields of a token as one block (about 181 of --tokens=json's
// instructions per source byte).
void tokenFields(Writer& w, const Recording& rec, LineCursor& at, std::size_t i) {
    const TokenRecord& t = rec.tokens[i];
    std::string_view kind = tokenKindName(t.kind);
    Measured source = measure(t.text);
    std::size_t size = room("\"kind\":\"\",\"text\":\"\",\"start\":,\"end\":,\"listingLine\":") + 2 * POSITION_ROOM +
                       MAX_DECIMAL + kind.size() + source.room;
    w.members(
        size,
        [&](Block& b) {
            b.key("\"kind\":");
            b.quoted(kind.data(), kind.size());
            b.key(",\"text\":");
            b.text(source);
            b.key(",\"start\":");
            b.position(positionAt(rec, at, tokenStartOffset(rec, i)));
            b.key(",\"end\":");
            b.position(positionAt(rec, at, tokenEndOffset(rec, i)));
            b.key(",\"listingLine\":");
            b.p = writeLine(b.p, t.listingLine);
        },
        true);  // its places are laid out by the block
}

// The code of the error's site, or null for an error of no site (memory)
// and for no error.
void code(Writer& w, const ErrorRecord* r) {
    const char* c = r != nullptr ? errorCodeOf(*r) : nullptr;
    if (c == nullptr) {
        w.Null();
    } else {
        name(w, c);
    }
}

}  // namespace

// Fast path: flattened, so that the walk, the lookups and the blocks are one
// loop (about 34 of --tree=json's instructions per source byte).
[[gnu::flatten]] bool writeTreeJson(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName,
                                    JsonLayout layout) {
    JsonOut out(f, layout);
    Writer& w = out.writer;
    header(w, rec, fileName);
    key(w, "tree");
    if (program == nullptr) w.Null();
    PositionIndex index = indexPositions(rec);
    LineCursor lines;
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    while (!w.cut() && nextEvent(walk, e)) {
        switch (e.kind) {
        case WALK_ENTER:
            if (e.role != ROLE_ROOT && !e.inChain) name(w, roleName(e.role));
            w.StartObject();
            nodeFields(w, e.node, index, lines, ID_KEY_ID);
            break;
        case WALK_LEAVE: w.EndObject(); break;
        case WALK_BEGIN_CHAIN:
            name(w, roleName(e.role));
            w.StartArray();
            break;
        case WALK_END_CHAIN: w.EndArray(); break;
        case WALK_MISSING:
            name(w, roleName(e.role));
            w.Null();
            break;
        }
    }
    // A walk that ran out of memory ended inside the tree.
    if (dumpRanOutOfMemory()) w.cutShort();
    w.EndObject();
    return finish(out);
}

// The nodes in the order of the walk, each with its id (its place in the
// array), its parent's id and its role there; a part left null is an entry
// with a null kind, as the nested form has null there. Only the ids of the
// nodes open above the walk are kept.
// Fast path: flattened as the nested tree is (about 23 of --flat's instructions per source byte).
[[gnu::flatten]] bool writeTreeJsonFlat(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName,
                                        JsonLayout layout) {
    JsonOut out(f, layout);
    Writer& w = out.writer;
    header(w, rec, fileName);
    key(w, "nodes");
    w.StartArray();
    PositionIndex index = indexPositions(rec);
    LineCursor lines;
    Array<std::uint64_t> open;
    std::uint64_t next = 0;
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    while (!w.cut() && nextEvent(walk, e)) {
        if (e.kind != WALK_ENTER && e.kind != WALK_MISSING) {
            if (e.kind == WALK_LEAVE) open.pop();
            continue;
        }
        w.StartObject();
        entryFields(w, next, open.empty() ? nullptr : &open.back(), roleName(e.role));
        if (e.kind == WALK_ENTER) {
            nodeFields(w, e.node, index, lines, ID_KEY_NODE);
            if (!open.push(next)) w.cutShort();
        } else {
            key(w, "kind");
            w.Null();
        }
        w.EndObject();
        ++next;
    }
    if (dumpRanOutOfMemory()) w.cutShort();
    w.EndArray();
    w.EndObject();
    return finish(out);
}

bool writeTokensJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout) {
    JsonOut out(f, layout);
    Writer& w = out.writer;
    header(w, rec, fileName);
    key(w, "tokens");
    w.StartArray();
    LineCursor at;
    for (std::size_t i = 0; i < rec.tokenCount && !w.cut(); ++i) {
        w.StartObject();
        tokenFields(w, rec, at, i);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(out);
}

bool writeErrorsJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout) {
    JsonOut out(f, layout);
    Writer& w = out.writer;
    header(w, rec, fileName);
    key(w, "errors");
    w.StartArray();
    for (std::size_t i = 0; i < rec.errorCount && !w.cut(); ++i) {
        const ErrorRecord& r = rec.errors[i];
        w.StartObject();
        key(w, "code");
        code(w, &r);
        key(w, "kind");
        text(w, errorKindName(r.kind));
        key(w, "message");
        text(w, r.message);
        key(w, "at");
        position(w, r.at);
        key(w, "listingLine");
        w.Number(r.listingLine);
        key(w, "found");
        token(w, r.found, r.foundText);
        key(w, "expected");
        w.StartArray();
        for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
            if ((r.expected & tokenBit(k)) != 0) name(w, tokenKindName(k));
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

// Why a decision went as it went: {"because": ..., "set": [KIND...]}, the
// kinds of the set the reason names (reasonSet in parser/rules.h).
constexpr std::size_t LONGEST_KIND_NAME = 8;  // "FLOATLIT"
constexpr std::size_t REASON_ROOM = room("{\"because\":\"recovery\",\"set\":[]}") +
                                    static_cast<std::size_t>(TOKEN_KIND_COUNT) * (LONGEST_KIND_NAME + 3);

void reason(Block& b, const TraceEvent& e) {
    b.put("{\"because\":");
    std::string_view because = becauseName(e.because);
    b.quoted(because.data(), because.size());
    b.put(",\"set\":[");
    TokenSet set = reasonSet(e.rule, e.choice, e.because);
    bool first = true;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((set & tokenBit(k)) == 0) continue;
        if (!first) b.put(",");
        first = false;
        std::string_view kind = tokenKindName(k);
        b.quoted(kind.data(), std::min(kind.size(), LONGEST_KIND_NAME));
    }
    b.put("]}");
}

// Error record n, or null for a number with no record.
const ErrorRecord* errorOf(const Recording& rec, long long n) {
    return n >= 0 && static_cast<std::size_t>(n) < rec.errorCount ? &rec.errors[n] : nullptr;
}

bool namesRule(TraceKind kind) {
    return kind == TRACE_ENTER || kind == TRACE_SKIP || kind == TRACE_EXIT || kind == TRACE_DECISION ||
           kind == TRACE_PASS;
}

constexpr std::size_t EVENT_ROOM =
    room("\"kind\":\"\",\"rule\":\"\",\"choice\":\"\",\"expected\":\"\",\"ok\":false,\"token\":,\"listing\":") +
    3 * MAX_DECIMAL + room(",\"code\":\"\"") + MAX_ERROR_CODE;

// The members an event of its kind has besides its kind, rule, token and
// listing: `returned` is the id of the node an exit returns (-1 for none),
// `error` the record of an error's event.
void ownMembers(Block& b, const TraceEvent& e, long long returned, const ErrorRecord* error, const Measured& chosen) {
    switch (e.kind) {
    case TRACE_EXIT:
        b.key(",\"node\":");
        b.numberOrNull(returned);
        return;
    case TRACE_DECISION:
        b.key(",\"choice\":");
        b.text(chosen);
        b.key(",\"reason\":");
        reason(b, e);
        return;
    case TRACE_MATCH: {
        std::string_view expected = tokenKindName(e.choice);
        b.key(",\"expected\":");
        b.quoted(expected.data(), expected.size());
        b.key(",\"ok\":");
        if (e.ok) {
            b.put("true");
        } else {
            b.put("false");
        }
        return;
    }
    case TRACE_NODE:
        b.key(",\"node\":");
        b.numberOrNull(e.item);
        return;
    case TRACE_ERROR: {
        b.key(",\"error\":");
        b.numberOrNull(e.item);
        b.key(",\"code\":");
        const char* c = error != nullptr ? errorCodeOf(*error) : nullptr;
        if (c == nullptr) {
            b.put("null");
        } else {
            b.quoted(c, std::strlen(c));
        }
        return;
    }
    default: return;
    }
}

// An event as one block (about 1350 of --trace=json's instructions per source byte).
void event(Writer& w, const TraceEvent& e, long long returned, const ErrorRecord* error) {
    w.StartObject();
    Measured kind = measure(traceKindName(e.kind));
    Measured rule = measure(namesRule(e.kind) ? ruleName(e.rule) : "");
    Measured chosen = measure(e.kind == TRACE_DECISION ? alternativeName(e.rule, e.choice) : "");
    std::size_t expected = e.kind == TRACE_MATCH ? tokenKindName(e.choice).size() : 0;
    std::size_t size = EVENT_ROOM + kind.room + rule.room + chosen.room + expected +
                       (e.kind == TRACE_DECISION ? room(",\"reason\":") + REASON_ROOM : 0);
    w.members(
        size,
        [&](Block& b) {
            b.key("\"kind\":");
            b.text(kind);
            if (namesRule(e.kind)) {
                b.key(",\"rule\":");
                b.text(rule);
            }
            ownMembers(b, e, returned, error, chosen);
            b.key(",\"token\":");
            b.numberOrNull(e.token);
            b.key(",\"listing\":");
            b.number(e.listing);
        },
        e.kind != TRACE_DECISION);  // a decision's reason holds an object
    w.EndObject();
}

}  // namespace

namespace {

// The trace's JSON as its events come, kept or streamed: the writer, and
// the nodes made so far by address, for the ids of the nodes exits return.
struct TraceJson {
    JsonOut out;
    PositionIndex made{Array<NodeRun>(), nullptr, 0, 0};

    TraceJson(FILE* f, JsonLayout layout) : out(f, layout) {}
    // All that comes before the events.
    void start(bool complete, const char* fileName) {
        Writer& w = out.writer;
        header(w, complete, fileName);
        key(w, "rules");
        rules(w);
        key(w, "events");
        w.StartArray();
    }
    // An event, with the error record of an error's event (or null).
    void take(const TraceEvent& e, const ErrorRecord* error) {
        if (out.writer.cut()) return;
        long long returned = -1;
        if (e.kind == TRACE_NODE && e.node != nullptr && e.item >= 0 &&
            !noteNode(made, e.node, static_cast<std::size_t>(e.item))) {
            out.writer.cutShort();
        }
        if (e.kind == TRACE_EXIT && e.node != nullptr) returned = numberOf(made, e.node);
        event(out.writer, e, returned, error);
    }
    bool end() {
        out.writer.EndArray();
        out.writer.EndObject();
        return finish(out);
    }
};

// The sink of a streamed trace: each event written as the parse makes it,
// its error's record already kept.
void streamTraceEvent(const TraceEvent& e, void* context) {
    static_cast<TraceJson*>(context)->take(e, e.kind == TRACE_ERROR ? errorOf(recording(), e.item) : nullptr);
}

}  // namespace

bool writeTraceJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout) {
    TraceJson t(f, layout);
    t.start(rec.complete, fileName);
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        t.take(e, e.kind == TRACE_ERROR ? errorOf(rec, e.item) : nullptr);
    }
    return t.end();
}

bool streamTraceJson(FILE* f, const char* fileName, JsonLayout layout,
                     const std::function<const Recording&(TraceStream)>& run) {
    TraceJson t(f, layout);
    // Records are dropped only when memory runs out, which cuts the document short below.
    t.start(true, fileName);
    const Recording& rec = run(TraceStream{streamTraceEvent, &t});
    if (!rec.complete) t.out.writer.cutShort();
    return t.end();
}

namespace {

void kinds(Writer& w, TokenSet set) {
    w.StartArray();
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((set & tokenBit(k)) != 0) name(w, tokenKindName(k));
    }
    w.EndArray();
}

const char* const ITEM_KIND_NAMES[] = {"sequence", "choice", "option", "repeat", "terminal", "rule"};
static_assert(std::size(ITEM_KIND_NAMES) == ITEM_RULE + 1, "a name per item kind");

// An item and its parts, by the grammar's own nesting (a handful of levels);
// the one a rule decides by says so, its parts being that decision's ways.
void item(Writer& w, const GrammarSets& g, int i) {
    const GrammarItem& it = grammarItems()[i];
    w.StartObject();
    key(w, "kind");
    text(w, ITEM_KIND_NAMES[it.kind]);
    if (it.kind == ITEM_TERMINAL) {
        key(w, "text");
        text(w, it.text);
        key(w, "word");  // quoted in the production, as a keyword or mark
        w.Bool(it.quoted);
        key(w, "kinds");
        kinds(w, it.kinds);
    } else if (it.kind == ITEM_RULE) {
        key(w, "rule");
        text(w, ruleName(it.rule));
    } else {
        if (decisionItem(g.ruleOf[i]) == i) {
            key(w, "decision");
            w.Bool(true);
        }
        key(w, "parts");
        w.StartArray();
        for (int c = i + 1; c < g.end[i]; c = g.end[c]) item(w, g, c);
        w.EndArray();
    }
    w.EndObject();
}

void grammarRules(Writer& w, const GrammarSets& g) {
    w.StartArray();
    for (int r = 0; r < RULE_COUNT; ++r) {
        w.StartObject();
        key(w, "name");
        text(w, ruleName(r));
        key(w, "production");
        text(w, production(r)->body);
        key(w, "first");
        kinds(w, firstSet(r));
        key(w, "follow");
        kinds(w, followSet(r));
        key(w, "nullable");
        w.Bool(isNullable(r));
        key(w, "body");
        item(w, g, g.root[r]);
        w.EndObject();
    }
    w.EndArray();
}

void decision(Writer& w, int r) {
    const Production* p = production(r);
    w.StartObject();
    key(w, "rule");
    text(w, p->rule);
    key(w, "alternatives");
    w.StartArray();
    for (int a = 0; a < p->alternativeCount; ++a) text(w, p->alternatives[a]);
    w.EndArray();
    key(w, "predict");
    w.StartObject();
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        for (int a = 0; a < p->alternativeCount; ++a) {
            if ((predictSet(r, a) & tokenBit(k)) == 0) continue;
            name(w, tokenKindName(k));
            text(w, p->alternatives[a]);
        }
    }
    w.EndObject();
    key(w, "recovery");
    text(w, alternativeName(r, p->recovery));
    // The words of the reasons: the set that predicts each alternative, the
    // kinds that have an entry, and what the recovery does.
    key(w, "sets");
    w.StartArray();
    for (int a = 0; a < p->alternativeCount; ++a) text(w, predictName(r, a));
    w.EndArray();
    key(w, "entries");
    text(w, entryName(r));
    key(w, "repair");
    text(w, p->repair);
    w.EndObject();
}

}  // namespace

bool writeGrammarJson(FILE* f, JsonLayout layout) {
    JsonOut out(f, layout);
    Writer& w = out.writer;
    const GrammarSets& g = grammarSets();
    w.StartObject();
    key(w, "version");
    w.Number(DUMP_FORMAT_VERSION);
    key(w, "rules");
    grammarRules(w, g);
    key(w, "decisions");
    w.StartArray();
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (decisionItem(r) >= 0) decision(w, r);
    }
    w.EndArray();
    key(w, "conflicts");
    w.StartArray();
    for (int i = 0; i < g.conflictCount && i < MAX_GRAMMAR_CONFLICTS; ++i) {
        const GrammarConflict& c = g.conflicts[i];
        w.StartObject();
        key(w, "rule");
        text(w, ruleName(c.rule));
        key(w, "kinds");
        kinds(w, c.kinds);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(out);
}
