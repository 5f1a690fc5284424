// The tree printer: one line per node, INDENT_STEP more columns per level.
// Chains of declared names and of left-nested operators can be as deep as the
// source is long, so the walk keeps its own stack instead of recursing.
#include <vector>

#include "scanner/output.h"
#include "tree/tree.h"

namespace {

constexpr int INDENT_STEP = 2;

int indentno = 0;  // columns of the line being printed; written only by printTree

// Writes text, then the node's name (nothing when it has none) and a newline.
void printNamed(const char* text, const SyntaxNode* t) {
    writeText(text);
    if (t->attribute.name != nullptr) writeText(t->attribute.name);
    writeChar('\n');
}

void printDeclaration(const SyntaxNode* t) {
    switch (t->kind) {
    case TYPE_INT: writeText("Type: int\n"); break;
    case TYPE_BOOL: writeText("Type: bool\n"); break;
    case TYPE_STRING: writeText("Type: string\n"); break;
    case TYPE_FLOAT: writeText("Type: float\n"); break;
    case TYPE_DOUBLE: writeText("Type: double\n"); break;
    default: writeText("Unknown TypeNode kind\n"); break;
    }
}

void printStatement(const SyntaxNode* t) {
    switch (t->kind) {
    case STMT_WHILE: writeText("While\n"); break;
    case STMT_IF: writeText("If\n"); break;
    case STMT_REPEAT: writeText("Repeat\n"); break;
    case STMT_ASSIGN: printNamed("Assign to: ", t); break;
    case STMT_READ: printNamed("Read: ", t); break;
    case STMT_WRITE: writeText("Write\n"); break;
    // Statements of no known kind have always been listed with this text.
    default: writeText("Unknown ExpNode kind\n"); break;
    }
}

void printExpression(const SyntaxNode* t) {
    switch (t->kind) {
    case EXP_OP:
        writeText("Op: ");
        printToken(t->attribute.op, "");
        break;
    case EXP_INT:
        writeText("Const: Integer: ");
        writeNumber(t->attribute.value);
        writeChar('\n');
        break;
    case EXP_ID: printNamed("Id: ", t); break;
    case EXP_BOOL: printNamed("Const: Bool: ", t); break;
    case EXP_STRING: printNamed("Const: String: ", t); break;
    case EXP_FLOAT: printNamed("Const: Float: ", t); break;
    default: writeText("Unknown ExpNode kind\n"); break;
    }
}

void printNode(const SyntaxNode* t) {
    switch (t->nodeKind) {
    case NODE_PROG: writeText("Program\n"); break;
    case NODE_DELC: printDeclaration(t); break;
    case NODE_STMT: printStatement(t); break;
    case NODE_EXP: printExpression(t); break;
    default: writeText("Unknown node kind\n"); break;
    }
}

struct Pending {
    const SyntaxNode* node;
    int indent;
};

}  // namespace

// Prints as if each call raised indentno on entry, listed its chain with each
// node's children by calls of its own, and lowered indentno on return.
void printTree(const SyntaxNode* node) {
    const int start = indentno;
    std::vector<Pending> stack;
    if (node != nullptr) stack.push_back({node, start + INDENT_STEP});
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        const SyntaxNode* t = p.node;
        indentno = p.indent;
        writeSpaces(indentno);
        printNode(t);
        // What is printed first is pushed last: the children in order, then the rest of the chain.
        if (t->sibling != nullptr) stack.push_back({t->sibling, p.indent});
        for (int i = MAX_CHILDREN - 1; i >= 0; --i) {
            if (t->children[i] != nullptr) stack.push_back({t->children[i], p.indent + INDENT_STEP});
        }
    }
    indentno = start;
}
