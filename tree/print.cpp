// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <cstddef>
#include <vector>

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

const NodeLine programLine = LINE("Program\n", TAIL_NONE);

const NodeLine declarationLines[] = {
    LINE("Type: int\n", TAIL_NONE),     // TYPE_INT
    LINE("Type: bool\n", TAIL_NONE),    // TYPE_BOOL
    LINE("Type: string\n", TAIL_NONE),  // TYPE_STRING
    LINE("Type: float\n", TAIL_NONE),   // TYPE_FLOAT
    LINE("Type: double\n", TAIL_NONE),  // TYPE_DOUBLE
};
const NodeLine unknownDeclaration = LINE("Unknown TypeNode kind\n", TAIL_NONE);

const NodeLine statementLines[] = {
    LINE("While\n", TAIL_NONE),      // STMT_WHILE
    LINE("If\n", TAIL_NONE),         // STMT_IF
    LINE("Repeat\n", TAIL_NONE),     // STMT_REPEAT
    LINE("Assign to: ", TAIL_NAME),  // STMT_ASSIGN
    LINE("Read: ", TAIL_NAME),       // STMT_READ
    LINE("Write\n", TAIL_NONE),      // STMT_WRITE
};
// Statements of no known kind have always been listed with this text.
const NodeLine unknownStatement = LINE("Unknown ExpNode kind\n", TAIL_NONE);

const NodeLine expressionLines[] = {
    LINE("Op: ", TAIL_OP),                 // EXP_OP
    LINE("Const: Integer: ", TAIL_VALUE),  // EXP_INT
    LINE("Id: ", TAIL_NAME),               // EXP_ID
    LINE("Const: Bool: ", TAIL_NAME),      // EXP_BOOL
    LINE("Const: String: ", TAIL_NAME),    // EXP_STRING
    LINE("Const: Float: ", TAIL_NAME),     // EXP_FLOAT
};
const NodeLine unknownExpression = LINE("Unknown ExpNode kind\n", TAIL_NONE);
const NodeLine unknownNode = LINE("Unknown node kind\n", TAIL_NONE);

#undef LINE

// The entry of `table` for kind, or `unknown` outside it.
template <std::size_t N>
const NodeLine& lineOf(const NodeLine (&table)[N], int kind, const NodeLine& unknown) {
    return kind >= 0 && static_cast<std::size_t>(kind) < N ? table[kind] : unknown;
}

const NodeLine& lineOf(const SyntaxNode* t) {
    switch (t->nodeKind) {
    case NODE_PROG: return programLine;
    case NODE_DELC: return lineOf(declarationLines, t->kind, unknownDeclaration);
    case NODE_STMT: return lineOf(statementLines, t->kind, unknownStatement);
    case NODE_EXP: return lineOf(expressionLines, t->kind, unknownExpression);
    default: return unknownNode;
    }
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
    case TAIL_OP:
        commitLine(out);
        printToken(t->attribute.op, "");
        return;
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
    const int start = indentno;
    constexpr std::size_t initialStack = 64;
    if (pending.size() < initialStack) pending.resize(initialStack);
    Pending* stack = pending.data();
    std::size_t room = pending.size();  // kept here: the vector's own fields would be reloaded each time
    std::size_t top = 0;
    if (node != nullptr) stack[top++] = {node, start + INDENT_STEP};
    while (top != 0) {
        Pending p = stack[--top];
        const SyntaxNode* t = p.node;
        indentno = p.indent;
        printNode(t, indentno);
        // Room for the four pushes below.
        if (top + 4 > room) {
            pending.resize(2 * room);
            stack = pending.data();
            room = pending.size();
        }
        // What is printed first is pushed last: the children in order, then the rest of the chain.
        if (t->sibling != nullptr) stack[top++] = {t->sibling, p.indent};
        int inner = p.indent + INDENT_STEP;
        if (t->children[2] != nullptr) stack[top++] = {t->children[2], inner};
        if (t->children[1] != nullptr) stack[top++] = {t->children[1], inner};
        if (t->children[0] != nullptr) stack[top++] = {t->children[0], inner};
    }
    indentno = start;
}
