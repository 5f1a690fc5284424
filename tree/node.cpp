// Node constructors and copyString. Nodes and texts live for the whole run,
// so they are handed out one at a time from large blocks and never freed:
// no per-allocation header, no padding between texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "driver/globals.h"
#include "scanner/output.h"
#include "tree/tree.h"

namespace {

// Blocks start small, so a small program takes little, and double up to the largest size.
constexpr std::size_t FIRST_BLOCK_SIZE = 1 << 14;
constexpr std::size_t ARENA_BLOCK_SIZE = 1 << 20;
// Texts longer than this get a block of their own, so a block is never mostly wasted.
constexpr std::size_t LARGE_TEXT = FIRST_BLOCK_SIZE / 16;

struct Block {
    Block* next;  // the blocks, reachable from the arena, so leak checkers see them held
};

struct Arena {
    Block* blocks = nullptr;                  // every block of this arena
    char* free = nullptr;                     // next unused byte of the newest block
    char* end = nullptr;                      // end of the newest block
    std::size_t nextSize = FIRST_BLOCK_SIZE;  // of the next block
};

Arena nodeArena;  // SyntaxNode records, each leaf from newNamedExpNode with its name after it
Arena textArena;  // texts, unaligned

long allocations = 0;        // nodes and texts handed out since the start or resetTree
long failingAllocation = 0;  // the allocation that is to fail; 0 for none

void* newBlock(Arena& a, std::size_t size) {
    void* p = std::malloc(sizeof(Block) + size);
    if (p == nullptr) return nullptr;
    Block* b = static_cast<Block*>(p);
    b->next = a.blocks;
    a.blocks = b;
    return b + 1;
}

// Records come out aligned with no padding to compute: every block starts
// right after its header, which malloc aligns, and a record's size is a
// multiple of its alignment, so each ends where the next may start.
static_assert(sizeof(Block) % alignof(SyntaxNode) == 0, "node blocks start aligned");
static_assert(alignof(SyntaxNode) <= alignof(std::max_align_t), "malloc aligns a block for nodes");
static_assert(sizeof(SyntaxNode) <= LARGE_TEXT, "nodes always come from the shared blocks");

// allocate when the newest block cannot hold size bytes, the text is large or
// this allocation is the one to fail. The caller has already counted it.
[[gnu::noinline]] void* allocateSlow(Arena& a, std::size_t size) {
    if (allocations == failingAllocation) return nullptr;
    if (size > LARGE_TEXT) {
        // Kept behind the newest block, whose free space stays in use.
        void* p = std::malloc(sizeof(Block) + size);
        if (p == nullptr) return nullptr;
        Block* b = static_cast<Block*>(p);
        if (a.blocks != nullptr) {
            b->next = a.blocks->next;
            a.blocks->next = b;
        } else {
            b->next = nullptr;
            a.blocks = b;
            a.free = a.end = nullptr;
        }
        return b + 1;
    }
    char* p = static_cast<char*>(newBlock(a, a.nextSize));
    if (p == nullptr) return nullptr;
    a.free = p + size;
    a.end = p + a.nextSize;
    if (a.nextSize < ARENA_BLOCK_SIZE) a.nextSize *= 2;
    return p;
}

// Whether the next allocation, of size bytes (at least 1), can come from the
// newest block: it is not the one to fail and the block has room. Before the
// first block free and end are both null, so there is no room.
inline bool fits(const Arena& a, std::size_t size) {
    return allocations + 1 != failingAllocation && size <= static_cast<std::size_t>(a.end - a.free);
}

// The next size bytes of the newest block, once fits said so.
inline char* take(Arena& a, std::size_t size) {
    char* p = a.free;
    a.free = p + size;
    return p;
}

// size bytes (at least 1) from the arena, or null.
inline void* allocate(Arena& a, std::size_t size) {
    bool quick = size <= LARGE_TEXT && fits(a, size);
    ++allocations;
    return quick ? take(a, size) : allocateSlow(a, size);
}

void outOfMemory() {
    writeLiteral("Out of memory error at line ");
    writeNumber(lineno);
    writeChar('\n');
}

// A node of the given kinds at the current line, with no links and no attribute.
SyntaxNode* startNode(void* p, NodeKind nodeKind, int kind) {
    SyntaxNode* t = new (p) SyntaxNode{};
    t->nodeKind = nodeKind;
    t->kind = kind;
    t->line = lineno;
    return t;
}

// newNode when the node needs a new block or is the allocation to fail.
[[gnu::noinline]] SyntaxNode* newNodeSlowly(NodeKind nodeKind, int kind) {
    void* p = allocate(nodeArena, sizeof(SyntaxNode));
    if (p == nullptr) {
        outOfMemory();
        return nullptr;
    }
    return startNode(p, nodeKind, kind);
}

// The common case has no null result to test on its way out.
SyntaxNode* newNode(NodeKind nodeKind, int kind) {
    if (!fits(nodeArena, sizeof(SyntaxNode))) return newNodeSlowly(nodeKind, kind);
    ++allocations;
    return startNode(take(nodeArena, sizeof(SyntaxNode)), nodeKind, kind);
}

void releaseArena(Arena& a) {
    while (a.blocks != nullptr) {
        Block* next = a.blocks->next;
        std::free(a.blocks);
        a.blocks = next;
    }
    a.free = a.end = nullptr;
    a.nextSize = FIRST_BLOCK_SIZE;
}

}  // namespace

SyntaxNode* newProgNode() { return newNode(NODE_PROG, 0); }
SyntaxNode* newDelcNode(DeclType type) { return newNode(NODE_DELC, type); }
SyntaxNode* newStmtNode(StmtKind kind) { return newNode(NODE_STMT, kind); }
SyntaxNode* newExpNode(ExpKind kind) { return newNode(NODE_EXP, kind); }  // valueType stays 0

namespace {

// A new copy of the first length characters of text, terminated.
char* copyText(const char* text, std::size_t length) {
    char* t = static_cast<char*>(allocate(textArena, length + 1));
    if (t == nullptr) {
        outOfMemory();
        return nullptr;
    }
    std::memcpy(t, text, length);
    t[length] = '\0';
    return t;
}

constexpr std::size_t TOKEN_ROOM = MAX_TOKEN_TEXT + 1;  // bytes of a token text buffer
constexpr std::size_t WORD = sizeof(std::uint64_t);
constexpr std::uint64_t LOW_SEVEN_BITS = 0x7f7f7f7f7f7f7f7fU;
static_assert(MAX_TOKEN_TEXT % WORD == 0, "whole words reach the last byte of a token text buffer");

// Copies the text in from to, a word at a time up to the word that holds its
// terminator, and returns its length. to has room for TOKEN_ROOM bytes; the
// bytes copied after the terminator are left as free space.
std::size_t copyWords(char* to, const char (&from)[TOKEN_ROOM]) {
    for (std::size_t n = 0; n < MAX_TOKEN_TEXT; n += WORD) {
        std::uint64_t w;
        std::memcpy(&w, from + n, WORD);
        std::memcpy(to + n, &w, WORD);
        // The high bit of each zero byte of w, and of no other byte.
        std::uint64_t zeros = ~(((w & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | w | LOW_SEVEN_BITS);
        if (zeros != 0) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            return n + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
#else
            return n + static_cast<std::size_t>(__builtin_clzll(zeros)) / 8;
#endif
        }
    }
    to[MAX_TOKEN_TEXT] = '\0';
    return MAX_TOKEN_TEXT;
}

// copyTokenText when the text needs a new block or is the allocation to fail.
[[gnu::noinline]] char* copyTokenTextSlowly(const char (&text)[TOKEN_ROOM]) {
    const void* end = std::memchr(text, '\0', MAX_TOKEN_TEXT);
    return copyText(text,
                    end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : MAX_TOKEN_TEXT);
}

}  // namespace

char* copyString(const char* text) {
    if (text == nullptr) return nullptr;
    return copyText(text, std::strlen(text));
}

char* copyTokenText(const char (&text)[MAX_TOKEN_TEXT + 1]) {
    if (!fits(textArena, TOKEN_ROOM)) return copyTokenTextSlowly(text);
    ++allocations;
    char* t = textArena.free;
    textArena.free = t + copyWords(t, text) + 1;
    return t;
}

SyntaxNode* newNamedExpNode(ExpKind kind, const char (&text)[MAX_TOKEN_TEXT + 1]) {
    // The node and, right after it, its name rounded up to keep the next node aligned.
    constexpr std::size_t ALIGN = alignof(SyntaxNode);
    constexpr std::size_t ROOM = sizeof(SyntaxNode) + (TOKEN_ROOM + ALIGN - 1) / ALIGN * ALIGN;
    if (allocations + 2 == failingAllocation || !fits(nodeArena, ROOM)) {
        SyntaxNode* t = newExpNode(kind);
        if (t != nullptr) t->attribute.name = copyTokenText(text);
        return t;
    }
    allocations += 2;
    SyntaxNode* t = startNode(take(nodeArena, sizeof(SyntaxNode)), NODE_EXP, kind);
    char* name = nodeArena.free;
    std::size_t size = copyWords(name, text) + 1;
    take(nodeArena, (size + ALIGN - 1) / ALIGN * ALIGN);
    t->attribute.name = name;
    return t;
}

void resetTree() {
    releaseArena(nodeArena);
    releaseArena(textArena);
    allocations = 0;
    failingAllocation = 0;
}

long allocationCount() { return allocations; }

void failAllocationAt(long k) { failingAllocation = k; }
