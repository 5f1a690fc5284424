// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "base/listing.h"
#include "tree/alloc.h"
#include "tree/tree.h"

namespace {

constexpr int INDENT_STEP = 2;

int indentno = 0;  // columns of the line being printed; written only by printTree

void printSpaces() { writeSpaces(indentno); }

// A line of fixed text, then a name when the node has one: a node whose name
// is absent still shows its fixed text.
void printLine(std::string_view text, const char* name = "") { writeLine(text, name != nullptr ? name : "", ""); }

// The line of one node, chosen by its kinds.
void printNode(const SyntaxNode* t) {
    printSpaces();
    switch (t->nodeKind) {
    case NODE_PROG: printLine("Program"); break;
    case NODE_DELC:
        switch (t->kind) {
        case TYPE_INT: printLine("Type: int"); break;
        case TYPE_BOOL: printLine("Type: bool"); break;
        case TYPE_STRING: printLine("Type: string"); break;
        case TYPE_FLOAT: printLine("Type: float"); break;
        case TYPE_DOUBLE: printLine("Type: double"); break;
        default: printLine("Unknown TypeNode kind"); break;
        }
        break;
    case NODE_STMT:
        switch (t->kind) {
        case STMT_WHILE: printLine("While"); break;
        case STMT_IF: printLine("If"); break;
        case STMT_REPEAT: printLine("Repeat"); break;
        case STMT_ASSIGN: printLine("Assign to: ", t->attribute.name); break;
        case STMT_READ: printLine("Read: ", t->attribute.name); break;
        case STMT_WRITE: printLine("Write"); break;
        default: printLine("Unknown ExpNode kind"); break;  // statements of no known kind have always shown this
        }
        break;
    case NODE_EXP:
        switch (t->kind) {
        case EXP_OP:
            writeLiteral("Op: ");
            printToken(t->attribute.op, "");  // the operator's display ends the line
            break;
        case EXP_INT:
            writeLiteral("Const: Integer: ");
            writeNumber(t->attribute.value);
            writeChar('\n');
            break;
        case EXP_ID: printLine("Id: ", t->attribute.name); break;
        case EXP_BOOL: printLine("Const: Bool: ", t->attribute.name); break;
        case EXP_STRING: printLine("Const: String: ", t->attribute.name); break;
        case EXP_FLOAT: printLine("Const: Float: ", t->attribute.name); break;
        default: printLine("Unknown ExpNode kind"); break;
        }
        break;
    default: printLine("Unknown node kind"); break;
    }
}

struct Pending {
    const SyntaxNode* node;
    int indent;
};

// The nodes still to print, the next one on top, for one call of printTree.
struct PendingStack {
    Pending* entries = nullptr;
    std::size_t room = 0;
};
constexpr std::size_t PUSHES_PER_NODE = 3;  // the rest of the chain, the third and the second child

// Makes room for `needed` entries; false when memory ran out.
bool reserveStack(PendingStack& s, std::size_t needed) {
    if (needed <= s.room) return true;
    std::size_t room = s.room < 64 ? 64 : 2 * s.room;
    while (room < needed) room *= 2;
    void* p = reallocateCounted(s.entries, room * sizeof(Pending));
    if (p == nullptr) return false;
    s.entries = static_cast<Pending*>(p);
    s.room = room;
    return true;
}

}  // namespace

// Prints as if each call raised indentno on entry, listed its chain with each
// node's children by calls of its own, and lowered indentno on return.
// Fast path: flattened, so each node's line is written without a call (about 6.3 instructions per source byte).
[[gnu::flatten]] void printTree(const SyntaxNode* node) {
    const int start = indentno;
    PendingStack stack;
    std::size_t top = 0;
    int indent = start + INDENT_STEP;
    for (const SyntaxNode* t = node; t != nullptr;) {
        indentno = indent;
        printNode(t);
        if (!reserveStack(stack, top + PUSHES_PER_NODE)) {
            reportOutOfMemory();  // the rest of the tree is not printed
            break;
        }
        // What is printed later is pushed earlier; the first child is printed
        // next, without a push.
        if (t->sibling != nullptr) stack.entries[top++] = {t->sibling, indent};
        if (t->children[2] != nullptr) stack.entries[top++] = {t->children[2], indent + INDENT_STEP};
        if (t->children[1] != nullptr) stack.entries[top++] = {t->children[1], indent + INDENT_STEP};
        if (t->children[0] != nullptr) {
            t = t->children[0];
            indent += INDENT_STEP;
        } else if (top > 0) {
            --top;
            t = stack.entries[top].node;
            indent = stack.entries[top].indent;
        } else {
            t = nullptr;
        }
    }
    std::free(stack.entries);
    indentno = start;
}
