// The syntax tree: the node record with its kinds, the constructors the
// parser calls, copyString for node texts, and the printer of the outline.
#pragma once

#include "scanner/scanner.h"

enum NodeKind : int { NODE_PROG = 0, NODE_DELC = 1, NODE_STMT = 2, NODE_EXP = 3 };

enum DeclType : int { TYPE_INT = 0, TYPE_BOOL = 1, TYPE_STRING = 2, TYPE_FLOAT = 3, TYPE_DOUBLE = 4 };

enum StmtKind : int {
    STMT_WHILE = 0,  // do ... while
    STMT_IF = 1,
    STMT_REPEAT = 2,
    STMT_ASSIGN = 3,
    STMT_READ = 4,
    STMT_WRITE = 5,
};

enum ExpKind : int { EXP_OP = 0, EXP_INT = 1, EXP_ID = 2, EXP_BOOL = 3, EXP_STRING = 4, EXP_FLOAT = 5 };

constexpr int MAX_CHILDREN = 3;

// One node of the tree. The attribute sits before the 32-bit fields so the
// record has no padding: a large program has millions of nodes.
struct SyntaxNode {
    SyntaxNode* children[MAX_CHILDREN];  // null when absent
    SyntaxNode* sibling;                 // next declaration or statement of a chain
    union {
        TokenType op;  // EXP_OP
        int value;     // EXP_INT
        char* name;    // names and literal texts, owned by the node; null when absent
    } attribute;
    int line;  // lineno when the node was made
    NodeKind nodeKind;
    int kind;       // a DeclType, StmtKind or ExpKind, by nodeKind
    int valueType;  // 0 on expression nodes
};

// Each returns a new node, or null after writing "Out of memory error at line N".
SyntaxNode* newProgNode();
SyntaxNode* newDelcNode(DeclType type);
SyntaxNode* newStmtNode(StmtKind kind);
SyntaxNode* newExpNode(ExpKind kind);

// A new copy of text; null for a null text, or after the out-of-memory message.
char* copyString(const char* text);
// Writes node, its chain of siblings and everything below them as an outline.
void printTree(const SyntaxNode* node);

// Room that holds any node's tree line whose name is a token's text: the
// longest is "Op: " and a token's display.
constexpr std::size_t TREE_LINE_ROOM = 4 + TOKEN_DISPLAY_ROOM;

// The line the listing's tree shows for node t, without its indentation and
// newline: its first `room` bytes (all of it when it fits) are written to
// out, and its whole length is returned. A line longer than its room ends
// with the node's name.
std::size_t fillTreeLine(char* out, std::size_t room, const SyntaxNode* t);

// Writes "Out of memory error at line N": what the constructors, copyString
// and the printer write when memory runs out.
void reportOutOfMemory();

// For tests and the fuzz target. Nodes and texts are never released in a run;
// resetTree releases all of them and puts the allocation counter back at its
// start.
void resetTree();
// Allocations (nodes and texts) made since the start or the last resetTree.
long allocationCount();
// Makes the k-th allocation since the start or the last resetTree fail as if
// memory were exhausted; 0 turns this off.
void failAllocationAt(long k);
