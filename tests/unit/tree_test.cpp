// Node constructors, copyString and the tree printer, on hand-built trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/listing.h"
#include "capture.h"
#include "driver/globals.h"
#include "tree/tree.h"

namespace {

std::string printed(const SyntaxNode* t) {
    captureListing();
    printTree(t);
    return takeListing();
}

SyntaxNode* id(const char* name) {
    SyntaxNode* t = newExpNode(EXP_ID);
    t->attribute.name = copyString(name);
    return t;
}

SyntaxNode* op(TokenType o, SyntaxNode* left, SyntaxNode* right) {
    SyntaxNode* t = newExpNode(EXP_OP);
    t->attribute.op = o;
    t->children[0] = left;
    t->children[1] = right;
    return t;
}

SyntaxNode* named(SyntaxNode* t, const char* name) {
    t->attribute.name = copyString(name);
    return t;
}

TEST(Constructors, StartingFields) {
    resetTree();
    lineno = 7;
    SyntaxNode* nodes[] = {newProgNode(), newDelcNode(TYPE_DOUBLE), newStmtNode(STMT_READ), newExpNode(EXP_ID)};
    const NodeKind kinds[] = {NODE_PROG, NODE_DELC, NODE_STMT, NODE_EXP};
    const int subkinds[] = {0, TYPE_DOUBLE, STMT_READ, EXP_ID};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SyntaxNode* t = nodes[i];
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nodeKind, kinds[i]);
        EXPECT_EQ(t->kind, subkinds[i]);
        EXPECT_EQ(t->line, 7);
        EXPECT_EQ(t->valueType, 0);
        EXPECT_EQ(t->sibling, nullptr);
        EXPECT_EQ(t->attribute.name, nullptr);
        for (SyntaxNode* c : t->children) EXPECT_EQ(c, nullptr);
    }
}

// Nodes and texts from many blocks, interleaved, with texts of every length
// and some large enough for a block of their own: each keeps its own fields
// and bytes.
TEST(Allocation, ManyAcrossBlocks) {
    resetTree();
    captureListing();
    const int count = 3000;
    std::vector<SyntaxNode*> nodes;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        lineno = i;
        SyntaxNode* t = i % 2 == 0 ? newExpNode(EXP_FLOAT) : newStmtNode(STMT_WRITE);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t) % alignof(SyntaxNode), 0u);
        std::size_t length = i % 500 == 7 ? 5000 : static_cast<std::size_t>(i % (MAX_TOKEN_TEXT + 1));
        texts.push_back(std::string(length, static_cast<char>('a' + i % 26)));
        t->attribute.name = copyString(texts.back().c_str());
        t->sibling = t;  // written over the whole record: each must be its own
        t->children[2] = t;
        nodes.push_back(t);
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const SyntaxNode* t = nodes[static_cast<std::size_t>(i)];
        EXPECT_EQ(t->nodeKind, i % 2 == 0 ? NODE_EXP : NODE_STMT);
        EXPECT_EQ(t->kind, i % 2 == 0 ? static_cast<int>(EXP_FLOAT) : static_cast<int>(STMT_WRITE));
        EXPECT_EQ(t->line, i);
        EXPECT_EQ(t->valueType, 0);
        EXPECT_EQ(t->sibling, t);
        EXPECT_EQ(t->children[2], t);
        EXPECT_EQ(t->children[0], nullptr);
        EXPECT_EQ(std::string(t->attribute.name), texts[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(allocationCount(), 2 * count);
    EXPECT_EQ(takeListing(), "");
}

TEST(CopyString, Copies) {
    resetTree();
    captureListing();
    EXPECT_EQ(copyString(nullptr), nullptr);
    char* empty = copyString("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    char text[] = "name";
    char* copy = copyString(text);
    text[0] = 'X';
    EXPECT_STREQ(copy, "name");
    std::string big(200000, 'b');  // larger than the pieces texts usually come in
    EXPECT_EQ(std::string(copyString(big.c_str())), big);
    EXPECT_STREQ(copyString("after"), "after");
    EXPECT_EQ(takeListing(), "");
}

TEST(Allocation, EachConstructorReportsFailure) {
    struct Maker {
        const char* name;
        bool (*make)();
    };
    const Maker makers[] = {
        {"prog", [] { return newProgNode() == nullptr; }},
        {"delc", [] { return newDelcNode(TYPE_INT) == nullptr; }},
        {"stmt", [] { return newStmtNode(STMT_IF) == nullptr; }},
        {"exp", [] { return newExpNode(EXP_OP) == nullptr; }},
        {"copy", [] { return copyString("x") == nullptr; }},
    };
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.name);
        resetTree();
        lineno = 12;
        failAllocationAt(2);
        captureListing();
        EXPECT_FALSE(m.make());  // the first succeeds
        EXPECT_TRUE(m.make());   // the second fails
        EXPECT_FALSE(m.make());  // and memory is back
        EXPECT_EQ(takeListing(), "Out of memory error at line 12\n");
        EXPECT_EQ(allocationCount(), 3);
    }
}

TEST(PrintTree, EveryNodeKind) {
    resetTree();
    SyntaxNode* prog = newProgNode();
    SyntaxNode* decls[5];
    const DeclType types[] = {TYPE_INT, TYPE_BOOL, TYPE_STRING, TYPE_FLOAT, TYPE_DOUBLE};
    for (int i = 0; i < 5; ++i) {
        decls[i] = newDelcNode(types[i]);
        decls[i]->children[0] = id("v");
        if (i > 0) decls[i - 1]->sibling = decls[i];
    }
    prog->children[0] = decls[0];
    SyntaxNode* w = newStmtNode(STMT_WHILE);
    w->children[0] = named(newStmtNode(STMT_READ), "r");
    w->children[1] = op(TK_LE, id("a"), named(newExpNode(EXP_FLOAT), "2."));
    SyntaxNode* rep = newStmtNode(STMT_REPEAT);
    rep->children[0] = newStmtNode(STMT_WRITE);
    rep->children[0]->children[0] = named(newExpNode(EXP_STRING), "'s'");
    rep->children[1] = named(newExpNode(EXP_BOOL), "true");
    SyntaxNode* asg = named(newStmtNode(STMT_ASSIGN), "x");
    SyntaxNode* lit = newExpNode(EXP_INT);
    lit->attribute.value = 2147483647;
    asg->children[0] = lit;
    decls[4]->sibling = w;
    w->sibling = rep;
    rep->sibling = asg;
    EXPECT_EQ(printed(prog),
              "  Program\n"
              "    Type: int\n      Id: v\n"
              "    Type: bool\n      Id: v\n"
              "    Type: string\n      Id: v\n"
              "    Type: float\n      Id: v\n"
              "    Type: double\n      Id: v\n"
              "    While\n"
              "      Read: r\n"
              "      Op: <=\n"
              "        Id: a\n"
              "        Const: Float: 2.\n"
              "    Repeat\n"
              "      Write\n"
              "        Const: String: 's'\n"
              "      Const: Bool: true\n"
              "    Assign to: x\n"
              "      Const: Integer: 2147483647\n");
}

TEST(PrintTree, IfWithAndWithoutElse) {
    resetTree();
    SyntaxNode* withElse = newStmtNode(STMT_IF);
    withElse->children[0] = id("c");
    withElse->children[1] = named(newStmtNode(STMT_READ), "a");
    withElse->children[2] = named(newStmtNode(STMT_READ), "b");
    SyntaxNode* noElse = newStmtNode(STMT_IF);
    noElse->children[0] = id("c");
    noElse->children[1] = named(newStmtNode(STMT_READ), "a");
    withElse->sibling = noElse;
    EXPECT_EQ(printed(withElse),
              "  If\n    Id: c\n    Read: a\n    Read: b\n"
              "  If\n    Id: c\n    Read: a\n");
}

TEST(PrintTree, DeclaredNamesGoOneLevelDeeperEach) {
    resetTree();
    SyntaxNode* d = newDelcNode(TYPE_INT);
    d->children[0] = id("x");
    d->children[0]->children[0] = id("y");
    SyntaxNode* r = named(newStmtNode(STMT_READ), "x");
    d->sibling = r;
    SyntaxNode* prog = newProgNode();
    prog->children[0] = d;
    EXPECT_EQ(printed(prog), "  Program\n    Type: int\n      Id: x\n        Id: y\n    Read: x\n");
}

TEST(PrintTree, ProductOfASum) {
    resetTree();
    SyntaxNode* t = op(TK_STAR, id("a"), op(TK_PLUS, id("b"), id("c")));
    EXPECT_EQ(printed(t), "  Op: *\n    Id: a\n    Op: +\n      Id: b\n      Id: c\n");
}

TEST(PrintTree, AbsentNamesAndUnknownKinds) {
    resetTree();
    SyntaxNode* nodes[] = {
        newStmtNode(STMT_READ),
        newStmtNode(STMT_ASSIGN),
        newExpNode(EXP_ID),
        newExpNode(EXP_BOOL),
        newExpNode(EXP_STRING),
        newExpNode(EXP_FLOAT),
        newDelcNode(static_cast<DeclType>(9)),
        newStmtNode(static_cast<StmtKind>(6)),
        newExpNode(static_cast<ExpKind>(-1)),
        newExpNode(EXP_OP),
    };
    nodes[9]->attribute.op = static_cast<TokenType>(99);
    SyntaxNode* odd = newProgNode();
    odd->nodeKind = static_cast<NodeKind>(4);
    for (int i = 0; i < 9; ++i) nodes[i]->sibling = nodes[i + 1];
    nodes[9]->sibling = odd;
    EXPECT_EQ(printed(nodes[0]),
              "  Read: \n  Assign to: \n  Id: \n  Const: Bool: \n  Const: String: \n  Const: Float: \n"
              "  Unknown TypeNode kind\n  Unknown ExpNode kind\n  Unknown ExpNode kind\n"
              "  Op: Unknown token: 99\n  Unknown node kind\n");
}

TEST(PrintTree, OperatorOfEveryDisplay) {
    struct Case {
        int op;
        const char* expected;
    };
    const Case cases[] = {
        {TK_EOF, "Op: EOF\n"},
        {TK_ERROR, "Op: ERROR Illegal character :\n"},
        {TK_WHILE, "Op: reserved word: \n"},
        {TK_TRUE, "Op: BOOL, name= \n"},
        {TK_ID, "Op: ID, name= \n"},
        {TK_STRLIT, "Op: STR,name= \n"},
        {TK_ASSIGN, "Op: :=\n"},
        {TK_GE, "Op: >=\n"},
        {TK_QUOTE, "Op: '\n"},
        {-1, "Op: Unknown token: -1\n"},
        {TOKEN_KIND_COUNT, "Op: Unknown token: 41\n"},
        {-2147483647 - 1, "Op: Unknown token: -2147483648\n"},
    };
    errorCode = ERR_ILLEGAL_CHAR;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        resetTree();
        SyntaxNode* t = op(static_cast<TokenType>(c.op), nullptr, nullptr);
        EXPECT_EQ(printed(t), std::string("  ") + c.expected);
    }
    // Every kind in one chain of first children, so the lines run past the
    // blanks put in place: the displays of the token table, -1 to 41, each
    // with no text, one level deeper than the one before.
    // In the order of the kinds: the error, the 20 reserved words (true and
    // false shown as BOOL), the names and literals, the 15 marks.
    const char* const word = "reserved word: ";
    const char* const boolean = "BOOL, name= ";
    // A table, laid out as the token kinds are grouped.
    // clang-format off
    const char* const displays[] = {
        "Unknown token: -1", "EOF", "ERROR Illegal character :",
        word, word, word, word, word, word, word, word, boolean, boolean,
        word, word, word, word, word, word, word, word, word, word,
        "ID, name= ", "INT, val= ", "STR,name= ", "FLOAT, name= ",
        ":=", "=", "<", ">", "<=", ">=", "+", "-", "*", "/", "(", ")", ";", ",", "'",
        "Unknown token: 41"};
    // clang-format on
    static_assert(std::size(displays) == TOKEN_KIND_COUNT + 2, "one display from -1 to 41");
    resetTree();
    std::string expected;
    SyntaxNode* root = nullptr;
    SyntaxNode** link = &root;
    for (int k = -1; k <= TOKEN_KIND_COUNT; ++k) {
        *link = op(static_cast<TokenType>(k), nullptr, nullptr);
        link = &(*link)->children[0];
        expected += std::string(2 * static_cast<std::size_t>(k + 2), ' ') + "Op: " + displays[k + 1] + "\n";
    }
    EXPECT_EQ(printed(root), expected);
}

TEST(PrintTree, NamesOfEveryLength) {
    // Each length from none to past a line's room, every name different in
    // each place so a byte put twice or at the wrong offset shows.
    resetTree();
    std::string expected;
    SyntaxNode* root = nullptr;
    SyntaxNode** link = &root;
    for (std::size_t n = 0; n <= 200; ++n) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('!' + (i * 7 + n) % 90);
        *link = named(newStmtNode(STMT_READ), name.c_str());
        link = &(*link)->sibling;
        expected += "  Read: " + name + "\n";
    }
    EXPECT_EQ(printed(root), expected);
}

TEST(FillTreeLine, IsTheListingsLineInAnyRoom) {
    // A node of every kind, kinds out of range, names of every length up to
    // and past a token's, in rooms from none to past the whole line.
    resetTree();
    std::vector<SyntaxNode*> nodes = {newProgNode(), op(TK_PLUS, nullptr, nullptr),
                                      op(static_cast<TokenType>(77), nullptr, nullptr)};
    for (int k = 0; k <= TYPE_DOUBLE + 1; ++k) nodes.push_back(newDelcNode(static_cast<DeclType>(k)));
    for (int k = 0; k <= STMT_WRITE + 1; ++k) nodes.push_back(named(newStmtNode(static_cast<StmtKind>(k)), "s"));
    for (int k = EXP_INT; k <= EXP_FLOAT + 1; ++k) nodes.push_back(named(newExpNode(static_cast<ExpKind>(k)), "e"));
    nodes.push_back(newStmtNode(STMT_READ));  // a name absent
    SyntaxNode* number = newExpNode(EXP_INT);
    number->attribute.value = -2147483647 - 1;
    nodes.push_back(number);
    for (std::size_t n : {0, 1, 16, 40, 41, 95, 96, 97, 300}) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('!' + (i * 7 + n) % 90);
        nodes.push_back(named(newStmtNode(STMT_ASSIGN), name.c_str()));
        nodes.push_back(id(name.c_str()));
    }
    SyntaxNode* odd = newProgNode();
    odd->nodeKind = static_cast<NodeKind>(9);
    nodes.push_back(odd);
    for (const SyntaxNode* t : nodes) {
        SyntaxNode copy = *t;  // printed alone, without children or siblings
        copy.sibling = nullptr;
        for (SyntaxNode*& c : copy.children) c = nullptr;
        std::string line = printed(&copy);
        SCOPED_TRACE(line);
        ASSERT_GE(line.size(), 3u);
        std::string whole = line.substr(2, line.size() - 3);
        for (std::size_t room = 0; room <= whole.size() + TREE_LINE_ROOM; ++room) {
            std::string out(room + 1, '\x5a');
            std::size_t length = fillTreeLine(out.data(), room, &copy);
            EXPECT_EQ(out[room], '\x5a') << "wrote past its room " << room;
            EXPECT_EQ(length, whole.size()) << "room " << room;
            EXPECT_EQ(out.substr(0, std::min(room, whole.size())), whole.substr(0, room)) << "room " << room;
        }
    }
}

TEST(PrintTree, IntegersOfEveryLength) {
    // Each side of every power of ten, both ends of int, and a value with every digit.
    std::vector<int> values = {0, -1, 2147483647, -2147483647 - 1, 1234567890, -987654321, 1000000007};
    for (long p = 10; p <= 1000000000; p *= 10) {
        for (long v : {p - 1, p, p + 1, -p}) values.push_back(static_cast<int>(v));
    }
    resetTree();
    std::string expected;
    SyntaxNode* root = nullptr;
    SyntaxNode** link = &root;
    for (int v : values) {
        SyntaxNode* lit = newExpNode(EXP_INT);
        lit->attribute.value = v;
        SyntaxNode* w = newStmtNode(STMT_WRITE);
        w->children[0] = lit;
        *link = w;
        link = &w->sibling;
        expected += "  Write\n    Const: Integer: " + std::to_string(v) + "\n";
    }
    EXPECT_EQ(printed(root), expected);
}

TEST(PrintTree, LongNameAtADeepLine) {
    resetTree();
    std::string name(300, 'n');  // longer than one line's room in the buffer
    SyntaxNode* t = id("a");
    SyntaxNode* d = t;
    for (int i = 0; i < 40; ++i) d = d->children[0] = id("a");  // 41 levels: 82 columns
    d->children[0] = id(name.c_str());
    std::string out = printed(t);
    std::string last = std::string(2 * 42, ' ') + "Id: " + name + "\n";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(out.substr(0, 8), "  Id: a\n");
}

TEST(PrintTree, NullTreeAndIndentationReturns) {
    resetTree();
    EXPECT_EQ(printed(nullptr), "");
    SyntaxNode* t = op(TK_MINUS, id("a"), id("b"));
    std::string first = printed(t);
    EXPECT_EQ(first, "  Op: -\n    Id: a\n    Id: b\n");
    EXPECT_EQ(printed(t), first);  // the indentation went back to where it started
}

TEST(PrintTree, LeftNestedOperatorsKeepEveryRightOperand) {
    // Each level leaves its right operand for after the whole left one, so
    // the walk holds one per level, far more than it starts with.
    resetTree();
    const int depth = 1000;
    SyntaxNode* t = id("x");
    for (int i = 1; i <= depth; ++i) t = op(TK_PLUS, t, id(std::to_string(i).c_str()));
    auto blanks = [](int level) { return std::string(2 * static_cast<std::size_t>(level), ' '); };
    std::string expected;
    for (int level = 1; level <= depth; ++level) expected += blanks(level) + "Op: +\n";
    expected += blanks(depth + 1) + "Id: x\n";
    for (int i = 1; i <= depth; ++i) expected += blanks(depth + 2 - i) + "Id: " + std::to_string(i) + "\n";
    EXPECT_EQ(printed(t), expected);
    EXPECT_EQ(printed(t), expected);  // again, from the same indentation
}

// A counting sink stands in for the listing of a deep chain.
struct LineCount {
    long lines = 0;
    std::string last;
    std::string current;
};

ssize_t countWrite(void* cookie, const char* buf, size_t size) {
    auto* c = static_cast<LineCount*>(cookie);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') {
            ++c->lines;
            c->last.swap(c->current);
            c->current.clear();
        } else {
            c->current += buf[i];
        }
    }
    return static_cast<ssize_t>(size);
}

void printDeepChain(void* arg) {
    SyntaxNode* root = static_cast<SyntaxNode*>(arg);
    printTree(root);
}

// The printer's own stack grows as it needs; when it cannot, the printer
// says so and stops, the lines printed so far being those of a full print.
TEST(PrintTree, StackThatCannotGrow) {
    resetTree();
    lineno = 4;
    SyntaxNode* sum = id("a");
    for (int i = 0; i < 400; ++i) sum = op(TK_PLUS, sum, id("b"));  // keeps 400 right operands pending
    SyntaxNode* prog = newProgNode();
    prog->children[0] = newStmtNode(STMT_WRITE);
    prog->children[0]->children[0] = sum;
    // The stack is kept from one print to the next: each print below fails
    // at a growth one further on than the one before.
    std::vector<std::string> cut;
    for (long growth = 1; growth <= 3; ++growth) {
        failAllocationAt(allocationCount() + growth);
        cut.push_back(printed(prog));
    }
    failAllocationAt(0);
    const std::string full = printed(prog);
    const std::string report = "Out of memory error at line 4\n";
    ASSERT_EQ(full.find(report), std::string::npos);
    std::size_t before = 0;
    for (const std::string& out : cut) {
        ASSERT_GE(out.size(), report.size());
        std::size_t kept = out.size() - report.size();
        EXPECT_EQ(out.substr(kept), report);
        EXPECT_EQ(out.substr(0, kept), full.substr(0, kept));
        EXPECT_GT(kept, before);  // each got further than the one before
        before = kept;
    }
}

TEST(PrintTree, DeepChainOnASmallStack) {
    resetTree();
    const int depth = 10000;
    SyntaxNode* root = id("n");
    SyntaxNode* t = root;
    for (int i = 1; i < depth; ++i) t = t->children[0] = id("n");
    LineCount count;
    cookie_io_functions_t io = {nullptr, countWrite, nullptr, nullptr};
    listing = fopencookie(&count, "w", io);
    ASSERT_NE(listing, nullptr);
    runWithStack(256 * 1024, printDeepChain, root);
    flushListing();
    std::fclose(listing);
    listing = nullptr;
    EXPECT_EQ(count.lines, depth);
    EXPECT_EQ(count.last, std::string(2 * depth, ' ') + "Id: n");
}

}  // namespace
