// Node constructors and copyString.
//
// Fast path: nodes and texts live for the whole run, so they are handed out
// one at a time from large blocks (an arena) and never freed: no header per
// allocation, no padding between texts (worth about 36 instructions per source
// byte against one malloc each).
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/listing.h"
#include "base/record.h"
#include "driver/globals.h"
#include "tree/alloc.h"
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

Arena nodeArena;  // SyntaxNode records
Arena textArena;  // texts, unaligned

long allocations = 0;        // nodes and texts handed out since the start or resetTree
long failingAllocation = 0;  // the allocation that is to fail; 0 for none

// Records come out aligned with no padding to compute: every block starts
// right after its header, which malloc aligns, and a record's size is a
// multiple of its alignment, so each ends where the next may start.
static_assert(sizeof(Block) % alignof(SyntaxNode) == 0, "node blocks start aligned");
static_assert(alignof(SyntaxNode) <= alignof(std::max_align_t), "malloc aligns a block for nodes");
static_assert(sizeof(SyntaxNode) <= LARGE_TEXT, "nodes always come from the shared blocks");

// A block of its own for a large text, kept behind the newest block, whose free space stays in use.
void* allocateLarge(Arena& a, std::size_t size) {
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (b == nullptr) return nullptr;
    if (a.blocks != nullptr) {
        b->next = a.blocks->next;
        a.blocks->next = b;
    } else {
        b->next = nullptr;
        a.blocks = b;
    }
    return b + 1;
}

// A new newest block, its first size bytes handed out.
void* allocateBlock(Arena& a, std::size_t size) {
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + a.nextSize));
    if (b == nullptr) return nullptr;
    b->next = a.blocks;
    a.blocks = b;
    char* p = reinterpret_cast<char*>(b + 1);
    a.free = p + size;
    a.end = p + a.nextSize;
    if (a.nextSize < ARENA_BLOCK_SIZE) a.nextSize *= 2;
    return p;
}

// size bytes (at least 1) from the arena, or null.
void* allocate(Arena& a, std::size_t size) {
    if (++allocations == failingAllocation) return nullptr;
    if (size > LARGE_TEXT) return allocateLarge(a, size);
    // Before the first block free and end are both null, so there is no room.
    if (size > static_cast<std::size_t>(a.end - a.free)) return allocateBlock(a, size);
    char* p = a.free;
    a.free = p + size;
    return p;
}

SyntaxNode* newNode(NodeKind nodeKind, int kind) {
    void* p = allocate(nodeArena, sizeof(SyntaxNode));
    if (p == nullptr) {
        reportOutOfMemory();
        return nullptr;
    }
    SyntaxNode* t = new (p) SyntaxNode{};  // no children, no sibling, no attribute, valueType 0
    t->nodeKind = nodeKind;
    t->kind = kind;
    t->line = lineno;
    if (recordingOn) recordNode(t);
    return t;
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

void reportOutOfMemory() {
    writeLiteral("Out of memory error at line ");
    writeNumber(lineno);
    writeChar('\n');
    if (recordingOn) recordError(ERROR_MEMORY, 0, "Out of memory", 0);
}

SyntaxNode* newProgNode() { return newNode(NODE_PROG, 0); }
SyntaxNode* newDelcNode(DeclType type) { return newNode(NODE_DELC, type); }
SyntaxNode* newStmtNode(StmtKind kind) { return newNode(NODE_STMT, kind); }
SyntaxNode* newExpNode(ExpKind kind) { return newNode(NODE_EXP, kind); }

char* copyString(const char* text) {
    if (text == nullptr) return nullptr;
    std::size_t length = std::strlen(text);
    auto* t = static_cast<char*>(allocate(textArena, length + 1));
    if (t == nullptr) {
        reportOutOfMemory();
        return nullptr;
    }
    std::memcpy(t, text, length + 1);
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

void* reallocateCounted(void* p, std::size_t size) {
    if (++allocations == failingAllocation) return nullptr;
    return std::realloc(p, size);
}
