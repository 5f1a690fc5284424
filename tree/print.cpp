// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/listing.h"
#include "tree/alloc.h"
#include "tree/tree.h"

namespace {

constexpr int INDENT_STEP = 2;

int indentno = 0;  // columns of the line being printed; written only by printTree

// A fixed text, and the node's name after it when it has one (a node whose
// name is absent still shows its fixed text).
template <std::size_t N>
std::size_t fixedText(char* out, const char (&text)[N], std::string_view* name, const char* nodeName = nullptr) {
    std::memcpy(out, text, N - 1);
    if (nodeName != nullptr) *name = nodeName;
    return N - 1;
}

// The line of one node without its name, chosen by its kinds, in out
// (TREE_LINE_ROOM bytes); its name, if it shows one, in *name.
std::size_t fillHead(char* out, const SyntaxNode* t, std::string_view* name) {
    switch (t->nodeKind) {
    case NODE_PROG: return fixedText(out, "Program", name);
    case NODE_DELC:
        switch (t->kind) {
        case TYPE_INT: return fixedText(out, "Type: int", name);
        case TYPE_BOOL: return fixedText(out, "Type: bool", name);
        case TYPE_STRING: return fixedText(out, "Type: string", name);
        case TYPE_FLOAT: return fixedText(out, "Type: float", name);
        case TYPE_DOUBLE: return fixedText(out, "Type: double", name);
        default: return fixedText(out, "Unknown TypeNode kind", name);
        }
    case NODE_STMT:
        switch (t->kind) {
        case STMT_WHILE: return fixedText(out, "While", name);
        case STMT_IF: return fixedText(out, "If", name);
        case STMT_REPEAT: return fixedText(out, "Repeat", name);
        case STMT_ASSIGN: return fixedText(out, "Assign to: ", name, t->attribute.name);
        case STMT_READ: return fixedText(out, "Read: ", name, t->attribute.name);
        case STMT_WRITE: return fixedText(out, "Write", name);
        default:
            return fixedText(out, "Unknown ExpNode kind", name);  // statements of no known kind have always shown this
        }
    case NODE_EXP:
        switch (t->kind) {
        case EXP_OP: {
            std::size_t n = fixedText(out, "Op: ", name);
            // The operator's display, as the listing shows it then.
            return n + fillTokenDisplay(out + n, TREE_LINE_ROOM - n, t->attribute.op, {}, errorCode);
        }
        case EXP_INT: {
            std::size_t n = fixedText(out, "Const: Integer: ", name);
            return static_cast<std::size_t>(std::to_chars(out + n, out + TREE_LINE_ROOM, t->attribute.value).ptr - out);
        }
        case EXP_ID: return fixedText(out, "Id: ", name, t->attribute.name);
        case EXP_BOOL: return fixedText(out, "Const: Bool: ", name, t->attribute.name);
        case EXP_STRING: return fixedText(out, "Const: String: ", name, t->attribute.name);
        case EXP_FLOAT: return fixedText(out, "Const: Float: ", name, t->attribute.name);
        default: return fixedText(out, "Unknown ExpNode kind", name);
        }
    default: return fixedText(out, "Unknown node kind", name);
    }
}

// A line in a room smaller than TREE_LINE_ROOM: its head made apart.
[[gnu::cold]] std::size_t fillLineCut(char* out, std::size_t room, const SyntaxNode* t) {
    char head[TREE_LINE_ROOM];
    std::string_view name;
    std::size_t length = fillHead(head, t, &name);
    std::memcpy(out, head, length < room ? length : room);
    if (length < room && !name.empty()) {
        std::memcpy(out + length, name.data(), name.size() < room - length ? name.size() : room - length);
    }
    return length + name.size();
}

}  // namespace

std::size_t fillTreeLine(char* out, std::size_t room, const SyntaxNode* t) {
    if (room < TREE_LINE_ROOM) return fillLineCut(out, room, t);
    std::string_view name;
    std::size_t length = fillHead(out, t, &name);
    if (name.size() <= room - length) {
        copyShortBytes(out + length, name.data(), name.size());
    } else {
        std::memcpy(out + length, name.data(), room - length);
    }
    return length + name.size();
}

namespace {

// The line of one node, indented.
void printNode(const SyntaxNode* t) {
    writeSpaces(indentno);
    char* out = listingSpace(TREE_LINE_ROOM + 1);
    std::size_t length = fillTreeLine(out, TREE_LINE_ROOM, t);
    if (length <= TREE_LINE_ROOM) {
        out[length] = '\n';
        listingFilled(length + 1);
        return;
    }
    // A name longer than a token's text (not the parser's): the rest of it after the room.
    listingFilled(TREE_LINE_ROOM);
    std::string_view name = t->attribute.name;
    std::size_t rest = length - TREE_LINE_ROOM;
    writeBytes(name.data() + name.size() - rest, rest);
    writeChar('\n');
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
// Fast path: flattened, so each node's line is written without a call (about 1.7 instructions per source byte).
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
