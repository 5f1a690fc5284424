// What the writers share: the walk over a tree as a stream of events, with
// the role each child plays in its parent; the names of node kinds, token
// kinds and roles; the node positions from the recording; and text made safe
// for formats that want valid UTF-8 (on utf8/). Internal to dump/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/record.h"
#include "dump/decimal.h"
#include "dump/memory.h"
#include "parser/rules.h"
#include "tree/tree.h"
#include "utf8/utf8.h"

enum Role : int {
    ROLE_ROOT = 0,  // the program node itself
    ROLE_BODY,      // program chain, loop bodies
    ROLE_NAMES,     // the names of a declaration
    ROLE_CONDITION,
    ROLE_THEN,
    ROLE_ELSE,
    ROLE_VALUE,  // of an assignment or a write
    ROLE_LEFT,
    ROLE_RIGHT,
};

// The names of roles, node kinds and token kinds, with their lengths: plain
// ASCII words, which no format needs to escape.
std::string_view roleName(Role role);

enum WalkEventKind : int {
    WALK_ENTER,        // a node; its parts follow, then its WALK_LEAVE
    WALK_LEAVE,        // the end of the node entered last and not yet left
    WALK_BEGIN_CHAIN,  // a chain (statements or names) in `role`; its nodes follow
    WALK_END_CHAIN,
    WALK_MISSING,  // a part left null; `optional` for the else part an if may lack
};

struct WalkEvent {
    WalkEventKind kind;
    Role role;               // the part's role in its parent (ROLE_ROOT for the root)
    bool inChain;            // WALK_ENTER of a chain member
    bool optional;           // WALK_MISSING of a part the grammar lets go
    const SyntaxNode* node;  // WALK_ENTER, WALK_LEAVE
    std::size_t depth;       // nodes open above this event
};

// The walk keeps its own stack, so a tree of any depth is walked in constant
// call depth. When memory for that stack runs out the walk ends there, with
// dumpRanOutOfMemory set.
struct TreeWalk {
    struct Frame {
        const SyntaxNode* node;
        int slot;                  // next part of node to walk
        const SyntaxNode* cursor;  // next member of the chain being walked
        bool inChain;              // walking the chain of that part now
        Role role;                 // node's own role in its parent
        bool member;               // node is a member of a chain
    };
    Array<Frame> stack;
    const SyntaxNode* root;
    bool started;
};

void startWalk(TreeWalk& walk, const SyntaxNode* root);
// The next event, or false after the root's WALK_LEAVE (or at once for a null root).
bool nextEvent(TreeWalk& walk, WalkEvent& event);

// "program", "declaration", "while", "if", ..., "op", "integer", "id", ...
std::string_view nodeName(const SyntaxNode* node);
// "int", "bool", ... for a declaration.
const char* typeName(int type);
// The enumerator without its prefix: "IF", "ID", "SEMI", ...
std::string_view tokenKindName(int kind);
// What a token of a fixed kind always reads ("if", ";", "<="); null for
// names, literals, errors and the end of input.
const char* tokenFixedText(int kind);

// "pretended", "skipped", "none".
const char* repairName(Repair repair);
// "enter", "exit", "token", ...
const char* traceKindName(TraceKind kind);
// "first", "follow", "recovery" or "halted": why a decision went as it went.
const char* becauseName(int because);
// "lexical", "syntax", "memory"; "unknown" past the last.
const char* errorKindName(ErrorKind kind);
// The rule's name as the parser spells it ("if_stmt"), and the name of one
// of its alternatives; "unknown" for numbers outside the table.
const char* ruleName(int rule);
const char* alternativeName(int rule, int choice);

// The record of each node (its id, place and span), found from the node's
// address. Nodes are made one after another in large blocks, so in the order
// made their records come in runs of nodes side by side, one or a few per
// block: the index keeps the runs, ordered by address, and a node is found by
// halves among them (a few hundred runs for a million nodes, where an entry
// per node took 8 bytes each). Empty, with dumpRanOutOfMemory set, when
// memory for it ran out.
struct NodeRun {
    std::uintptr_t first;  // the address of its first node
    std::size_t record;    // the number of that node's record
    std::size_t count;     // nodes in the run
};
struct PositionIndex {
    Array<NodeRun> runs;
    const Recording* recording;   // whose node records these are, for their ids and places; or null
    mutable std::size_t lastRun;  // where the node found last was: the next is most often there too
    std::size_t newestRun;        // the run of the node noted last
};
PositionIndex indexPositions(const Recording& rec);
const NodeRecord* recordOf(const PositionIndex& index, const SyntaxNode* node);
// The same index built as the nodes are made, with no records: node has
// number n (its id), in the order made. false, with the runs gone and
// dumpRanOutOfMemory set, when memory ran out.
bool noteNode(PositionIndex& index, const SyntaxNode* node, std::size_t n);
// The number the node has in the index, or -1 for a node it does not hold.
long long numberOf(const PositionIndex& index, const SyntaxNode* node);

// Text for a file through a buffer of its own, handed on in large blocks:
// the text views write a few bytes at a time, which stdio would lock and
// check for each call. The writers put short pieces, or take room for a
// piece of known greatest length and write it in place (room, then wrote).
struct TextOut {
    FILE* file;
    char* buffer;  // not on the stack, which may be small; one for all writers, which run one at a time
    std::size_t size;
    std::size_t used = 0;
    bool failed = false;  // a write to the file fell short

    explicit TextOut(FILE* f);
    void put(char c) {
        if (used == size) spill();
        buffer[used++] = c;
    }
    void put(std::string_view text) {
        if (text.size() > size - used) {
            putSpilling(text);
            return;
        }
        std::memcpy(buffer + used, text.data(), text.size());
        used += text.size();
    }
    // Where n bytes (at most MAX_ROOM) can be written now, spilling first
    // when fewer are left; wrote(end) then keeps what was written up to end.
    char* room(std::size_t n) {
        if (size - used < n) spill();
        return buffer + used;
    }
    void wrote(const char* end) { used = static_cast<std::size_t>(end - buffer); }
    void number(long long n) { wrote(writeDecimal(room(MAX_DECIMAL), n)); }
    void spill();
    // Everything out to the file and flushed; false when writing failed.
    bool finish();
    // put when the text does not fit in what is left of the buffer.
    void putSpilling(std::string_view text);
};
// The most a writer asks room for at once; the buffer is much larger.
constexpr std::size_t MAX_ROOM = 4096;

// Copies the n bytes at s to p, in room taken from a TextOut, and returns their end.
inline char* copyTo(char* p, const char* s, std::size_t n) {
    std::memcpy(p, s, n);
    return p + n;
}
template <std::size_t N>
char* copyTo(char* p, const char (&s)[N]) {
    return copyTo(p, s, N - 1);
}

// Appends n in decimal.
void appendNumber(Text& out, long long n);
Text numberText(long long n);

// What a node shows beside its kind, the same in every tree writer.
enum AttributeKind : int {
    ATTR_NONE,      // program, loops, if, write
    ATTR_TYPE,      // a declaration's type: text is typeName
    ATTR_VARIABLE,  // the variable an assignment or read names: text, null when absent
    ATTR_OP,        // an operator: text is its spelling, "unknown" for none
    ATTR_NUMBER,    // an integer constant: number
    ATTR_NAME,      // an identifier: text, null when absent
    ATTR_TEXT,      // a bool, string or float constant as written: text, null when absent
};

struct Attribute {
    AttributeKind kind;
    std::string_view key;  // its field name in JSON: "type", "name", "op", "number" or "text"
    const char* text;
    int number;
};

Attribute attributeOf(const SyntaxNode* node);

constexpr std::size_t LONGEST_UTF8 = 4;  // bytes in the longest UTF-8 sequence

// Bytes that a double-quoted text (an S-expression string, a DOT label)
// shows as they are: printable ASCII other than the quote and the backslash.
inline bool isPlainQuoted(unsigned char c) { return c >= ' ' && c < DEL && c != '"' && c != '\\'; }
// text itself when it is valid UTF-8, else its repair (as validUtf8) made
// in `repaired`: only a text with a stray byte is copied.
std::string_view validUtf8View(const char* text, Text& repaired);
// out made text, with every byte that is not part of valid UTF-8 replaced
// by U+FFFD; false when memory ran out.
bool validUtf8(Text& out, const char* text, std::size_t length);
bool validUtf8(Text& out, const char* text);
