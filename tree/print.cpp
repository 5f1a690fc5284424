// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <cstddef>
#include <cstring>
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

// With its length and tail a line takes 32 bytes, so the table is indexed by shifts.
constexpr std::size_t NODE_TEXT_BLOCK = 30;  // holds the longest fixed text of a line

struct NodeLine {
    char text[NODE_TEXT_BLOCK];
    unsigned char length;
    LineTail tail;
};
static_assert(sizeof(NodeLine) == 32, "a line takes 32 bytes");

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

// Kept out of line, so the common lookup stays on the straight path.
[[gnu::noinline]] const NodeLine& oddLine(int nodeKind, int kind) { return lineOf(nodeKind, kind); }

const NodeLine& lineOf(const SyntaxNode* t) {
    // Both kinds lie below KIND_LIMIT exactly when their bits together do.
    unsigned n = static_cast<unsigned>(t->nodeKind);
    unsigned k = static_cast<unsigned>(t->kind);
    if ((n | k) >= KIND_LIMIT) return oddLine(t->nodeKind, t->kind);
    return lineTable.at[n][k];
}

// Puts the n bytes at s as moves of fixed width, the last of which may
// overlap the one before, so that nothing past s[n - 1] is read.
char* putText(char* out, const char* s, std::size_t n) {
    constexpr std::size_t wide = listing_buffer::STORE_WIDTH;
    if (n > wide) {
        for (std::size_t i = 0; i < n - wide; i += wide) std::memcpy(out + i, s + i, wide);
        std::memcpy(out + n - wide, s + n - wide, wide);
    } else if (n >= 8) {
        std::memcpy(out, s, 8);
        std::memcpy(out + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, s, 4);
        std::memcpy(out + n - 4, s + n - 4, 4);
    } else if (n != 0) {
        out[0] = s[0];
        out[n / 2] = s[n / 2];
        out[n - 1] = s[n - 1];
    }
    return out + n;
}

// Room for a name in a line, after the blanks put in place and the fixed text.
constexpr std::size_t NAME_ROOM = LINE_ROOM - listing_buffer::BLANKS_SIZE - NODE_TEXT_BLOCK - 1;
static_assert(listing_buffer::BLANKS_SIZE + NODE_TEXT_BLOCK + DISPLAY_ROOM <= LINE_ROOM, "an operator's line fits");

// Puts name at out, in a line being built; a name longer than the line's
// room is written after what the line holds so far, and a new line begun.
char* putName(char* out, const char* name) {
    std::size_t n = std::strlen(name);
    if (n <= NAME_ROOM) return putText(out, name, n);
    commitLine(out);
    writeBytes(name, n);
    return reserveLine();
}

// Puts the line of node t, indented by `indent` columns, at out, the cursor
// of a line built in place; returns the cursor after it. Whatever else writes
// the listing here gets the lines put so far first.
char* printNode(const SyntaxNode* t, int indent, char* out) {
    const NodeLine& line = lineOf(t);
    constexpr int inPlace = static_cast<int>(listing_buffer::BLANKS_SIZE);
    if (indent > inPlace) {
        commitLine(out);
        writeSpaces(indent - inPlace);  // a deep line: the blanks past those put below
        out = reserveLine();
        indent = inPlace;
    }
    // All the blanks in place go in, which takes fewer steps than counting them out;
    // the text covers those past the indentation.
    putBlanks(out, listing_buffer::BLANKS_SIZE);
    out = putBlock(out + indent, line.text, line.length);
    // Tested in the order of how often they come: names, operators, values;
    // a switch tested them in another order. TAIL_NONE has nothing to put.
    if (line.tail == TAIL_NAME) {
        if (t->attribute.name != nullptr) out = putName(out, t->attribute.name);
        *out++ = '\n';
    } else if (line.tail == TAIL_OP) {
        static const char noText[TOKEN_TEXT_BLOCK] = {};
        char* end = putTokenDisplay(out, t->attribute.op, noText, 0);
        if (end == nullptr) {
            commitLine(out);
            printToken(t->attribute.op, "");  // the error message or the unknown kind
            return reserveLine();
        }
        out = end;
    } else if (line.tail == TAIL_VALUE) {
        out = putNumber(out, t->attribute.value);
        *out++ = '\n';
    }
    return out;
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
    Pending* bottom = pending.data();
    // Kept here: the vector's own fields would be reloaded each time. Above
    // `full` there is no room for the pushes after a node.
    constexpr std::size_t pushesPerNode = 3;
    Pending* full = bottom + (pending.size() - pushesPerNode);
    Pending* top = bottom;  // above the last pushed
    const SyntaxNode* t = node;
    int indent = start + INDENT_STEP;
    char* out = reserveLine();
    for (;;) {
        indentno = indent;
        out = printNode(t, indent, nextLine(out));
        if (top > full) {
            std::size_t depth = static_cast<std::size_t>(top - bottom);
            pending.resize(2 * pending.size());
            bottom = pending.data();
            full = bottom + (pending.size() - pushesPerNode);
            top = bottom + depth;
        }
        // The first child is printed next, without a push; what is printed
        // later is pushed earlier: the rest of the chain, then the other children.
        if (t->sibling != nullptr) *top++ = {t->sibling, indent};
        indent += INDENT_STEP;
        if (t->children[2] != nullptr) *top++ = {t->children[2], indent};
        if (t->children[1] != nullptr) *top++ = {t->children[1], indent};
        if (t->children[0] != nullptr) {
            t = t->children[0];
            continue;
        }
        if (top == bottom) break;
        --top;
        t = top->node;
        indent = top->indent;
    }
    commitLine(out);
    indentno = start;
}
