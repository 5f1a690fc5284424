// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <cstddef>
#include <vector>

#include "scanner/display.h"
#include "scanner/output.h"
#include "tree/tree.h"

namespace {

constexpr int INDENT_STEP = 2;

int indentno = 0;  // columns of the line being printed; written only by printTree

// What follows a node's fixed text on its line.
enum LineTail : unsigned char {
    TAIL_NONE,   // the text is the whole line
    TAIL_NAME,   // the name, then a newline; a node without a name shows nothing there
    TAIL_VALUE,  // the integer value, then a newline
    TAIL_OP,     // the operator's token display, which ends the line
};

constexpr std::size_t NODE_TEXT_BLOCK = 32;  // holds the longest fixed text of a line

struct NodeLine {
    char text[NODE_TEXT_BLOCK];
    unsigned char length;
    LineTail tail;
};

// clang-format off
#define LINE(s, tail) {s, sizeof(s) - 1, tail}
// clang-format on

constexpr NodeLine programLine = LINE("Program\n", TAIL_NONE);

constexpr NodeLine declarationLines[] = {
    LINE("Type: int\n", TAIL_NONE),     // TYPE_INT
    LINE("Type: bool\n", TAIL_NONE),    // TYPE_BOOL
    LINE("Type: string\n", TAIL_NONE),  // TYPE_STRING
    LINE("Type: float\n", TAIL_NONE),   // TYPE_FLOAT
    LINE("Type: double\n", TAIL_NONE),  // TYPE_DOUBLE
};
constexpr NodeLine unknownDeclaration = LINE("Unknown TypeNode kind\n", TAIL_NONE);

constexpr NodeLine statementLines[] = {
    LINE("While\n", TAIL_NONE),      // STMT_WHILE
    LINE("If\n", TAIL_NONE),         // STMT_IF
    LINE("Repeat\n", TAIL_NONE),     // STMT_REPEAT
    LINE("Assign to: ", TAIL_NAME),  // STMT_ASSIGN
    LINE("Read: ", TAIL_NAME),       // STMT_READ
    LINE("Write\n", TAIL_NONE),      // STMT_WRITE
};
// Statements of no known kind have always been listed with this text.
constexpr NodeLine unknownStatement = LINE("Unknown ExpNode kind\n", TAIL_NONE);

constexpr NodeLine expressionLines[] = {
    LINE("Op: ", TAIL_OP),                 // EXP_OP
    LINE("Const: Integer: ", TAIL_VALUE),  // EXP_INT
    LINE("Id: ", TAIL_NAME),               // EXP_ID
    LINE("Const: Bool: ", TAIL_NAME),      // EXP_BOOL
    LINE("Const: String: ", TAIL_NAME),    // EXP_STRING
    LINE("Const: Float: ", TAIL_NAME),     // EXP_FLOAT
};
constexpr NodeLine unknownExpression = LINE("Unknown ExpNode kind\n", TAIL_NONE);
constexpr NodeLine unknownNode = LINE("Unknown node kind\n", TAIL_NONE);

#undef LINE

// The entry of `table` for kind, or `unknown` outside it.
template <std::size_t N>
constexpr const NodeLine& lineOf(const NodeLine (&table)[N], int kind, const NodeLine& unknown) {
    return kind >= 0 && static_cast<std::size_t>(kind) < N ? table[kind] : unknown;
}

constexpr const NodeLine& lineOf(int nodeKind, int kind) {
    switch (nodeKind) {
    case NODE_PROG: return programLine;
    case NODE_DELC: return lineOf(declarationLines, kind, unknownDeclaration);
    case NODE_STMT: return lineOf(statementLines, kind, unknownStatement);
    case NODE_EXP: return lineOf(expressionLines, kind, unknownExpression);
    default: return unknownNode;
    }
}

// The lines of every pair of kinds below KIND_LIMIT, so the common node takes
// one lookup with one range check.
constexpr int KIND_LIMIT = 8;

struct LineTable {
    NodeLine at[KIND_LIMIT][KIND_LIMIT];  // by nodeKind, then kind
};

constexpr LineTable makeLineTable() {
    LineTable table{};
    for (int n = 0; n < KIND_LIMIT; ++n)
        for (int k = 0; k < KIND_LIMIT; ++k) table.at[n][k] = lineOf(n, k);
    return table;
}

constexpr LineTable lineTable = makeLineTable();

const NodeLine& lineOf(const SyntaxNode* t) {
    // Both kinds lie below KIND_LIMIT exactly when their bits together do.
    unsigned n = static_cast<unsigned>(t->nodeKind);
    unsigned k = static_cast<unsigned>(t->kind);
    if ((n | k) < KIND_LIMIT) return lineTable.at[n][k];
    return lineOf(t->nodeKind, t->kind);
}

// The line of node t, indented by `indent` columns.
void printNode(const SyntaxNode* t, int indent) {
    const NodeLine& line = lineOf(t);
    constexpr int inPlace = static_cast<int>(listing_buffer::BLANKS_SIZE);
    if (indent > inPlace) {
        writeSpaces(indent - inPlace);  // a deep line: the blanks past those put below
        indent = inPlace;
    }
    // Built in place: blanks, text and a short tail with one room check.
    char* out = reserveLine();
    out = putBlanks(out, static_cast<std::size_t>(indent));
    out = putBlock(out, line.text, line.length);
    switch (line.tail) {
    case TAIL_NONE: break;
    case TAIL_NAME: {
        const char* name = t->attribute.name != nullptr ? t->attribute.name : "";
        char* limit = out + (LINE_ROOM - listing_buffer::BLANKS_SIZE - sizeof line.text - 1);
        while (*name != '\0' && out < limit) *out++ = *name++;
        if (*name != '\0') {
            commitLine(out);
            writeText(name);  // the rest of a long name
            out = reserveLine();
        }
        *out++ = '\n';
        break;
    }
    case TAIL_VALUE:
        out += formatNumber(t->attribute.value, out);
        *out++ = '\n';
        break;
    case TAIL_OP: {
        char* end = putTokenDisplay(out, t->attribute.op);
        if (end == nullptr) {
            commitLine(out);
            printToken(t->attribute.op, "");  // the error message or the unknown kind
            return;
        }
        out = end;
        break;
    }
    }
    commitLine(out);
}

struct Pending {
    const SyntaxNode* node;
    int indent;
};

// The nodes still to print, the next one last; it only grows.
std::vector<Pending> pending;

}  // namespace

// Prints as if each call raised indentno on entry, listed its chain with each
// node's children by calls of its own, and lowered indentno on return.
void printTree(const SyntaxNode* node) {
    if (node == nullptr) return;
    const int start = indentno;
    constexpr std::size_t initialStack = 64;
    if (pending.size() < initialStack) pending.resize(initialStack);
    Pending* stack = pending.data();
    std::size_t room = pending.size();  // kept here: the vector's own fields would be reloaded each time
    std::size_t top = 0;
    const SyntaxNode* t = node;
    int indent = start + INDENT_STEP;
    for (;;) {
        indentno = indent;
        printNode(t, indent);
        // Room for the three pushes below.
        if (top + 3 > room) {
            pending.resize(2 * room);
            stack = pending.data();
            room = pending.size();
        }
        // The first child is printed next, without a push; what is printed
        // later is pushed earlier: the rest of the chain, then the other children.
        if (t->sibling != nullptr) stack[top++] = {t->sibling, indent};
        indent += INDENT_STEP;
        if (t->children[2] != nullptr) stack[top++] = {t->children[2], indent};
        if (t->children[1] != nullptr) stack[top++] = {t->children[1], indent};
        if (t->children[0] != nullptr) {
            t = t->children[0];
            continue;
        }
        if (top == 0) break;
        --top;
        t = stack[top].node;
        indent = stack[top].indent;
    }
    indentno = start;
}
