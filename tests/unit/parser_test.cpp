// What listings cannot isolate: the parser's paths when memory runs out, and
// declarations far longer than the call stack is deep.
#include <gtest/gtest.h>

#include <string>

#include "base/listing.h"
#include "capture.h"
#include "driver/globals.h"
#include "parser/parser.h"

namespace {

// Parses text with the k-th allocation failing; returns the listing and tree.
std::string parseFailing(const std::string& text, long k) {
    useSource(text);
    EchoSource = TraceScan = 0;
    failAllocationAt(k);
    captureListing();
    SyntaxNode* p = parse();
    writeText("--\n");
    printTree(p);
    return takeListing();
}

TEST(ParserOutOfMemory, RulesGoOnWithoutTheNode) {
    struct Case {
        const char* source;
        long failing;
        const char* expected;
    };
    const Case cases[] = {
        // allocations are counted in order: 1 the declaration, 2 the name node, 3 its text, ...
        {"int x, y; read x", 1, "Out of memory error at line 1\n--\n  Program\n    Read: x\n"},
        {"int x, y; read x", 2,
         "Out of memory error at line 1\n--\n  Program\n    Type: int\n      Id: y\n    Read: x\n"},
        {"int x, y; read x", 3,
         "Out of memory error at line 1\n--\n  Program\n    Type: int\n      Id: \n        Id: y\n    Read: x\n"},
        // the program node itself, made after the end of input (line 3)
        {"read x", 3, "Out of memory error at line 3\n--\n"},
        // an operator of a sum: consumed, the left operand kept
        {"write a + b * c", 4, "Out of memory error at line 1\n--\n  Program\n    Write\n      Id: a\n"},
        // the comparison: its right operand is not attached to the left one
        {"write a < b", 4, "Out of memory error at line 1\n--\n  Program\n    Write\n      Id: a\n"},
        // a statement node: the sub-rules that would fill it are not called, its
        // matches still are, so "a" is left for them to report and the sequence goes on there
        {"if a then read b end; write 1", 1,
         "Out of memory error at line 1\n"
         "\n>>> Syntax error at line 1: unexpected token -> ID, name= a\n      "
         "\n>>> Syntax error at line 1: unexpected token -> ID, name= a\n      "
         "\n>>> Syntax error at line 1: unexpected token -> ID, name= a\n      "
         "\n>>> Syntax error at line 1: unexpected token -> reserved word: then\n      "
         "\n>>> Syntax error at line 1: unexpected token -> reserved word: then\n"
         "\n>>> Syntax error at line 1: unexpected token -> reserved word: read\n      "
         "\n>>> Syntax error at line 1: Code ends before file\n"
         "--\n  Program\n    Assign to: a\n    Read: b\n"},
        {"write 7", 2, "Out of memory error at line 2\n--\n  Program\n    Write\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        SCOPED_TRACE(c.failing);
        EXPECT_EQ(parseFailing(c.source, c.failing), c.expected);
    }
}

// text, n times, over lines of at most 50 characters.
std::string repeatedLines(const std::string& text, int n) {
    std::string out;
    std::size_t column = 0;
    for (int i = 0; i < n; ++i) {
        if (column + text.size() > 50) {
            out += '\n';
            column = 0;
        }
        out += text;
        column += text.size();
    }
    return out;
}

// An outline of n do statements, each the body of the one before, below a read.
std::string nestedWhiles(int n) {
    std::string out = "  Program\n    Read: a\n";
    for (int i = 0; i < n; ++i) out += std::string(4 + 2 * static_cast<std::size_t>(i), ' ') + "While\n";
    return out;
}

// After the halt the lookahead is TK_EOF for good: the statement, factor and
// match that then stand on it report nothing and read nothing more, so the
// line count stays at the line of the halt.
TEST(ParserNesting, HaltedRulesReadNothingMore) {
    struct Case {
        std::string source;
        int haltLine;
        std::string tree;
    };
    const Case cases[] = {
        // an if's condition halts; its statement sequence starts on TK_EOF
        {"if " + repeatedLines("(", 1000) + "\na) then read x end; write 2\n", 20, "  Program\n    If\n"},
        // a write's operand halts inside a sum; "until" and the condition stand on TK_EOF
        {"repeat write " + repeatedLines("(", 999) + "\n(b + c until d; read e\n", 21,
         "  Program\n    Repeat\n      Write\n"},
        // the 1001st do halts; each enclosing do's condition is a factor on TK_EOF
        {"read a;\n" + repeatedLines("do ", 1001) + "\nread z while w\n", 64, nestedWhiles(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.haltLine);
        std::string out = parseFailing(c.source, 0);
        std::string report = "\n>>> Syntax error at line " + std::to_string(lineno) + ": Nesting too deep\n";
        EXPECT_EQ(lineno, c.haltLine);
        EXPECT_EQ(out, report + "--\n" + c.tree);
    }
}

void parseLongDeclaration(void* arg) { *static_cast<SyntaxNode**>(arg) = parse(); }

TEST(Parser, HundredThousandNamesOnASmallStack) {
    const int names = 100000;
    std::string text = "int v0";
    for (int i = 1; i < names; ++i) text += ", v" + std::to_string(i);
    text += ";\nread v0\n";
    useSource(text);
    EchoSource = TraceScan = 0;
    captureListing();
    SyntaxNode* program = nullptr;
    runWithStack(256 * 1024, parseLongDeclaration, &program);
    EXPECT_EQ(takeListing(), "");
    ASSERT_NE(program, nullptr);
    SyntaxNode* d = program->children[0];
    ASSERT_NE(d, nullptr);
    int count = 0;
    const SyntaxNode* last = nullptr;
    for (const SyntaxNode* n = d->children[0]; n != nullptr; n = n->children[0]) {
        ++count;
        last = n;
    }
    EXPECT_EQ(count, names);
    EXPECT_STREQ(last->attribute.name, "v99999");
    ASSERT_NE(d->sibling, nullptr);
    EXPECT_EQ(d->sibling->kind, STMT_READ);
}

}  // namespace
