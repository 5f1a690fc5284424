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

Arena nodeArena;  // SyntaxNode records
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

// size bytes from the arena, aligned to `align`, or null.
void* allocate(Arena& a, std::size_t size, std::size_t align) {
    ++allocations;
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
    std::size_t pad = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(a.free)) & (align - 1);
    if (a.free == nullptr || static_cast<std::size_t>(a.end - a.free) < pad + size) {
        char* p = static_cast<char*>(newBlock(a, a.nextSize));
        if (p == nullptr) return nullptr;
        a.free = p;
        a.end = p + a.nextSize;
        if (a.nextSize < ARENA_BLOCK_SIZE) a.nextSize *= 2;
        pad = 0;
    }
    char* p = a.free + pad;
    a.free = p + size;
    return p;
}

void outOfMemory() {
    writeLiteral("Out of memory error at line ");
    writeNumber(lineno);
    writeChar('\n');
}

SyntaxNode* newNode(NodeKind nodeKind, int kind) {
    void* p = allocate(nodeArena, sizeof(SyntaxNode), alignof(SyntaxNode));
    if (p == nullptr) {
        outOfMemory();
        return nullptr;
    }
    SyntaxNode* t = new (p) SyntaxNode{};
    t->nodeKind = nodeKind;
    t->kind = kind;
    t->line = lineno;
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

SyntaxNode* newProgNode() { return newNode(NODE_PROG, 0); }
SyntaxNode* newDelcNode(DeclType type) { return newNode(NODE_DELC, type); }
SyntaxNode* newStmtNode(StmtKind kind) { return newNode(NODE_STMT, kind); }
SyntaxNode* newExpNode(ExpKind kind) { return newNode(NODE_EXP, kind); }  // valueType stays 0

char* copyString(const char* text) {
    if (text == nullptr) return nullptr;
    std::size_t n = std::strlen(text) + 1;
    char* t = static_cast<char*>(allocate(textArena, n, 1));
    if (t == nullptr) {
        outOfMemory();
        return nullptr;
    }
    std::memcpy(t, text, n);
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
