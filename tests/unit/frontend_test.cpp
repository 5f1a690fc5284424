// The front end as one call: runs over bytes in memory and over a file give
// the same listing, runs can follow each other in one process, and the
// records place every token, node and error where the listing shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/frontend.h"
#include "scanner/scanner.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    std::string listing;
    FrontEndResult result;
};

Outcome runOnBytes(const std::string& source, bool record, bool withListing = true) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = withListing ? open_memstream(&text, &size) : nullptr;
    Outcome r;
    r.result = runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {out, record ? RECORD_ALL : RECORD_NONE});
    if (out != nullptr) {
        std::fclose(out);
        r.listing.assign(text, size);
        std::free(text);
    }
    return r;
}

TEST(FrontEnd, MemoryFileAndRepeatedRunsListAlike) {
    const std::string source = readFile(DAXO_SOURCE_DIR "/examples/sample.dxo");
    const std::string expected = readFile(DAXO_SOURCE_DIR "/examples/sample.out");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The banner names the file as given to the run.
        Outcome r = runOnBytes(source, round == 1);
        std::string listed = r.listing;
        listed.replace(listed.find("t.dxo"), 5, "sample.dxo");
        EXPECT_EQ(listed, expected);
        EXPECT_FALSE(r.result.readFailed);
        EXPECT_FALSE(r.result.listingFailed);
        ASSERT_NE(r.result.program, nullptr);
    }
    FILE* in = std::fopen(DAXO_SOURCE_DIR "/examples/sample.dxo", "r");
    ASSERT_NE(in, nullptr);
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    runFrontEnd({in, nullptr, 0, "sample.dxo"}, {out, RECORD_NONE});
    std::fclose(out);
    std::fclose(in);
    EXPECT_EQ(std::string(text, size), expected);
    std::free(text);
}

TEST(FrontEnd, EmptyAndZeroByteSourcesInMemory) {
    Outcome empty = runOnBytes("", false);
    EXPECT_EQ(empty.listing,
              "\nDAXO COMPILATION: t.dxo\n\t1: EOF\n\n>>> Syntax error at line 1: unexpected token -> EOF\n\t2: EOF\n"
              "\nSyntax tree:\n  Program\n");
    Outcome zero = runOnBytes(std::string("write 'a\0b'\n", 12), false);
    EXPECT_NE(zero.listing.find("STR,name= 'a\n"), std::string::npos);  // the display ends at the zero byte
    EXPECT_NE(zero.listing.find(std::string("   1: write 'a\0b'\n", 18)), std::string::npos);
}

struct Place {
    TokenType kind;
    const char* text;
    int line, column;
    long long offset;
    int endLine, endColumn;
    long long endOffset;
    int listingLine;
};

TEST(Records, TokensAtTheirSourceLinesAndListingLines) {
    // The comment spans lines; the long line is one source line of 260 bytes
    // but two listing lines, cut after 254 bytes, where the name ends.
    const std::string longName(250, 'n');
    const std::string source = "x := 12;\n  { a\n b } write 'it';\n  " + longName + "yy := 1\n";
    runOnBytes(source, true);
    const Recording& rec = recording();
    EXPECT_TRUE(rec.complete);
    const long long size = static_cast<long long>(source.size());
    const Place expected[] = {
        {TK_ID, "x", 1, 1, 0, 1, 2, 1, 1},
        {TK_ASSIGN, ":=", 1, 3, 2, 1, 5, 4, 1},
        {TK_INTLIT, "12", 1, 6, 5, 1, 8, 7, 1},
        {TK_SEMI, ";", 1, 8, 7, 1, 9, 8, 1},
        {TK_WRITE, "write", 3, 6, 20, 3, 11, 25, 3},
        {TK_STRLIT, "'it'", 3, 12, 26, 3, 16, 30, 3},
        {TK_SEMI, ";", 3, 16, 30, 3, 17, 31, 3},
        {TK_ID, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 4, 3, 34, 4, 255, 286, 5},
        {TK_ASSIGN, ":=", 4, 256, 287, 4, 258, 289, 5},
        {TK_INTLIT, "1", 4, 259, 290, 4, 260, 291, 5},
        {TK_EOF, "", 5, 1, size, 5, 1, size, 6},
    };
    ASSERT_EQ(rec.tokenCount, std::size(expected));
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        SCOPED_TRACE(i);
        const TokenRecord& t = rec.tokens[i];
        const Place& e = expected[i];
        EXPECT_EQ(t.kind, e.kind);
        EXPECT_STREQ(t.text, e.text);
        SourcePosition start = positionAt(rec, tokenStartOffset(rec, i));
        SourcePosition end = positionAt(rec, tokenEndOffset(rec, i));
        EXPECT_EQ(start.line, e.line);
        EXPECT_EQ(start.column, e.column);
        EXPECT_EQ(start.offset, e.offset);
        EXPECT_EQ(end.line, e.endLine);
        EXPECT_EQ(end.column, e.endColumn);
        EXPECT_EQ(end.offset, e.endOffset);
        EXPECT_EQ(t.listingLine, e.listingLine);
    }
    // A run without a listing keeps the same records.
    std::vector<long long> first;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) first.push_back(tokenStartOffset(rec, i));
    runOnBytes(source, true, false);
    const Recording& again = recording();
    ASSERT_EQ(again.tokenCount, first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(tokenStartOffset(again, i), first[i]);
}

TEST(Records, NodesAtTheTokenCurrentWhenMade) {
    Outcome r = runOnBytes("read x;\nwrite a + 10", true);
    const Recording& rec = recording();
    // read (at "read"), write (at "write"), a (at "a"), + (at "+"), 10 (at "10"), the program (at EOF)
    const long long offsets[] = {0, 8, 14, 16, 18, 20};
    ASSERT_EQ(rec.nodeCount, std::size(offsets));
    for (std::size_t i = 0; i < rec.nodeCount; ++i) EXPECT_EQ(rec.nodes[i].at, offsets[i]) << i;
    EXPECT_EQ(rec.nodes[rec.nodeCount - 1].node, r.result.program);
    EXPECT_EQ(rec.nodes[3].node->kind, EXP_OP);
}

// The kinds in a set, in the order of their numbers.
std::vector<int> kindsIn(TokenSet set) {
    std::vector<int> kinds;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((set & tokenBit(k)) != 0) kinds.push_back(k);
    }
    return kinds;
}

TEST(Records, ErrorsWithWhatWasExpected) {
    // What the grammar lets start a statement (if, repeat, read, write, do
    // and an assignment's name) and a factor (true, false, a name, the three
    // literals and "(").
    const std::vector<int> statementStart = {TK_IF, TK_REPEAT, TK_READ, TK_WRITE, TK_DO, TK_ID};
    const std::vector<int> factorStart = {TK_TRUE, TK_FALSE, TK_ID, TK_INTLIT, TK_STRLIT, TK_FLOATLIT, TK_LPAREN};
    const std::vector<int> semicolon = {TK_SEMI};
    const std::vector<int> endOfInput = {TK_EOF};
    const std::vector<int> nothing = {};
    struct Expected {
        ErrorKind kind;
        int code;
        const char* message;
        TokenType found;
        long long offset;
        std::vector<int> expected;
        int line, column, listingLine;
    };
    struct Case {
        std::string source;
        std::vector<Expected> errors;
    };
    const Case cases[] = {
        {"read x write x", {{ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_WRITE, 7, semicolon, 1, 8, 1}}},
        // The "1" ends at the end of input, so the listing counts one line more for it.
        {"write -1",
         {{ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_MINUS, 6, factorStart, 1, 7, 1},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_INTLIT, 7, semicolon, 1, 8, 2},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_INTLIT, 7, statementStart, 1, 8, 2}}},
        {"write 1 end\nwrite 2",
         {{ERROR_SYNTAX, SYNTAX_CODE_ENDS, "Code ends before file", TK_END, 8, endOfInput, 1, 9, 1}}},
        {"write 1.5 . 2",
         {{ERROR_LEXICAL, ERR_ILLEGAL_CHAR, "Illegal character", TK_ERROR, 10, nothing, 1, 11, 1},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_ERROR, 10, semicolon, 1, 11, 1},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_ERROR, 10, statementStart, 1, 11, 1},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_INTLIT, 12, semicolon, 1, 13, 2},
          {ERROR_SYNTAX, SYNTAX_UNEXPECTED, "unexpected token", TK_INTLIT, 12, statementStart, 1, 13, 2}}},
        // One source line of 1008 bytes, three listing lines of the 254 bytes the listing cuts it into
        {"{ deep }\nwrite " + std::string(1001, '(') + "x",
         {{ERROR_SYNTAX, SYNTAX_NESTING, "Nesting too deep", TK_LPAREN, 1015, nothing, 2, 1007, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 40));
        runOnBytes(c.source, true);
        const Recording& rec = recording();
        ASSERT_EQ(rec.errorCount, c.errors.size());
        for (std::size_t i = 0; i < rec.errorCount; ++i) {
            SCOPED_TRACE(i);
            const ErrorRecord& e = rec.errors[i];
            EXPECT_EQ(e.kind, c.errors[i].kind);
            EXPECT_EQ(e.code, c.errors[i].code);
            EXPECT_STREQ(e.message, c.errors[i].message);
            EXPECT_EQ(e.found, c.errors[i].found);
            EXPECT_EQ(e.at.offset, c.errors[i].offset);
            EXPECT_EQ(kindsIn(e.expected), c.errors[i].expected);
            EXPECT_EQ(e.at.line, c.errors[i].line);
            EXPECT_EQ(e.at.column, c.errors[i].column);
            EXPECT_EQ(e.listingLine, c.errors[i].listingLine);
        }
    }
}

// The text a node's span covers.
std::string spanText(const std::string& source, const NodeRecord& r) {
    return source.substr(static_cast<std::size_t>(r.span.start), static_cast<std::size_t>(r.span.end - r.span.start));
}

TEST(Records, SpansTakeInTheTokensTheirRulesConsumed) {
    struct Case {
        std::string source;
        std::vector<std::string> spans;  // in the order the nodes were made
        long long emptyAt;               // offset of the one empty span, or -1
    };
    const Case cases[] = {
        // An operator from its left operand's first token; parentheses belong to the operator around them.
        {"write (1 + 2) * 3", {"write (1 + 2) * 3", "1", "1 + 2", "2", "(1 + 2) * 3", "3", "write (1 + 2) * 3"}, -1},
        // The ";" between statements belongs to no statement; the program has it.
        {"read x; write y\n", {"read x", "write y", "y", "read x; write y"}, -1},
        // A name that match pretended: empty, just after the keyword.
        {"int ;\nread x", {"int", "", "read x", "int ;\nread x"}, 3},
        // A token skipped by factor belongs to the node whose rule skipped it.
        {"x := 1 + ;", {"x := 1 + ;", "1", "1 + ;", "x := 1 + ;"}, -1},
        // A statement ends with its last token, "end" included; "end" stray in the sequence stops the program.
        {"if x then write x end end", {"if x then write x end", "x", "write x", "x", "if x then write x end"}, -1},
        {"", {""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        runOnBytes(c.source, true);
        const Recording& rec = recording();
        std::vector<std::string> spans;
        for (std::size_t i = 0; i < rec.nodeCount; ++i) {
            spans.push_back(spanText(c.source, rec.nodes[i]));
            EXPECT_EQ(nodeId(rec, rec.nodes[i]), static_cast<long long>(i));
            if (rec.nodes[i].span.start == rec.nodes[i].span.end) {
                EXPECT_EQ(rec.nodes[i].span.start, c.emptyAt);
            }
        }
        EXPECT_EQ(spans, c.spans);
    }
}

TEST(Trace, NestingLimitHaltsAfterItsError) {
    const std::string source = "write " + std::string(1001, '(') + "x";
    runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"},
                {nullptr, static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE)});
    const Recording& rec = recording();
    ASSERT_EQ(rec.errorCount, 1u);
    int halts = 0;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        if (rec.events[i].kind != TRACE_HALT) continue;
        ++halts;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(rec.events[i - 1].kind, TRACE_ERROR);
        EXPECT_EQ(rec.events[i].token, 1001);  // the last "(", left unconsumed
    }
    EXPECT_EQ(halts, 1);
    // Nothing is read after the halt: the last token event is that "(".
    long long lastToken = -1;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        if (rec.events[i].kind == TRACE_TOKEN) lastToken = rec.events[i].token;
    }
    EXPECT_EQ(lastToken, 1001);
}

// The trace of a run with its listing.
std::string tracedRun(const std::string& source) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"},
                {out, static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE)});
    std::fclose(out);
    std::string listing(text, size);
    std::free(text);
    return listing;
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// At the nesting limit the rule that would open the level is never entered,
// and every decision after the halt says so instead of naming a lookahead.
TEST(Trace, NothingIsEnteredOrChosenByTheTokenPastTheHalt) {
    struct Case {
        const char* what;
        std::string source;
        int rule;  // the rule that opens the levels
    };
    const Case cases[] = {
        {"if", repeated("if x then ", 1001) + "y := 1" + repeated(" end", 1001), RULE_IF_STMT},
        {"repeat", repeated("repeat ", 1001) + "y := 1" + repeated(" until x", 1001), RULE_REPEAT_STMT},
        {"do", repeated("do ", 1001) + "y := 1" + repeated(" while x", 1001), RULE_WHILE_STMT},
        {"parentheses", "write " + std::string(1001, '(') + "x", RULE_FACTOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracedRun(c.source);
        const Recording& rec = recording();
        long long entered = 0;
        long long exited = 0;
        bool halted = false;
        for (std::size_t i = 0; i < rec.eventCount; ++i) {
            const TraceEvent& e = rec.events[i];
            if (e.kind == TRACE_HALT) halted = true;
            if (e.kind == TRACE_ENTER && e.rule == c.rule) ++entered;
            if (e.kind == TRACE_EXIT && e.rule == c.rule) ++exited;
            if (e.kind == TRACE_DECISION) {
                EXPECT_EQ(e.because == BECAUSE_HALTED, halted) << "event " << i;
            }
        }
        EXPECT_TRUE(halted);
        EXPECT_EQ(entered, exited);
        // a statement rule opens one level each; factor is entered once more, for the "x" it never reaches
        EXPECT_EQ(entered, c.rule == RULE_FACTOR ? 1001 : 1000);
    }
}

// An error's event comes once its report is whole, as every other event
// comes after what it shows; the listing then ends with the report.
TEST(Trace, AnErrorEventEndsWithItsReport) {
    struct Case {
        std::string source;
        const char* reportEnd;
    };
    const Case cases[] = {
        {"write\n", "unexpected token -> EOF\n"},
        {"read x write x", "unexpected token -> reserved word: write\n      "},
        {"write 1 end\n", "Code ends before file\n"},
        {"write #", "\t1: ERROR Illegal character :#\n"},
        {"write " + std::string(1001, '(') + "x", "Nesting too deep\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string listing = tracedRun(c.source);
        const Recording& rec = recording();
        int errors = 0;
        for (std::size_t i = 0; i < rec.eventCount; ++i) {
            const TraceEvent& e = rec.events[i];
            if (e.kind != TRACE_ERROR || errors++ > 0) continue;
            ASSERT_LE(e.listing, listing.size());
            std::string before = listing.substr(0, e.listing);
            std::string end = c.reportEnd;
            ASSERT_GE(before.size(), end.size());
            EXPECT_EQ(before.substr(before.size() - end.size()), end);
        }
        EXPECT_GT(errors, 0);
    }
}

// varlist consumes the type keyword and each "," unmatched, and says so.
TEST(Trace, VarlistPassesOverTheKeywordAndEachComma) {
    tracedRun("int a, b, c; read a");
    const Recording& rec = recording();
    std::vector<int> passed;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        if (e.kind != TRACE_PASS) continue;
        EXPECT_EQ(e.rule, RULE_VARLIST);
        passed.push_back(rec.tokens[e.token].kind);
        ASSERT_LT(i + 1, rec.eventCount);
        EXPECT_EQ(rec.events[i + 1].kind, TRACE_TOKEN);  // the token after it, read by that step
    }
    EXPECT_EQ(passed, (std::vector<int>{TK_INT, TK_COMMA, TK_COMMA}));
}

TEST(Trace, NothingKeptUnlessAskedFor) {
    runOnBytes("read x", true);
    EXPECT_EQ(recording().eventCount, 0u);
    EXPECT_GT(recording().nodeCount, 0u);
}

TEST(Records, OnlyTheKindsAskedForAreKept) {
    // Four tokens (write, 1, the error token, EOF); three nodes (the write, its
    // operand, the program); three errors: the lexical one, then its token
    // reported by match(";") and again by statement, which skips it.
    const std::string source = "write 1 #";
    struct Case {
        RecordSet what;
        std::size_t tokens, nodes, errors;
    };
    const Case cases[] = {
        {RECORD_NONE, 0, 0, 0},   {RECORD_TOKENS, 4, 0, 0}, {RECORD_NODES, 0, 3, 0},
        {RECORD_ERRORS, 0, 0, 3}, {RECORD_ALL, 4, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char* text = nullptr;
        std::size_t size = 0;
        FILE* out = open_memstream(&text, &size);
        runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {out, c.what});
        std::fclose(out);
        const Recording& rec = recording();
        EXPECT_EQ(rec.tokenCount, c.tokens);
        EXPECT_EQ(rec.nodeCount, c.nodes);
        EXPECT_EQ(rec.errorCount, c.errors);
        EXPECT_TRUE(rec.complete);
        // Whatever is kept, the listing is the same.
        EXPECT_NE(std::string(text, size).find("\t1: ERROR Illegal character :#\n"), std::string::npos);
        std::free(text);
    }
}

TEST(CompleteFileName, AppendsTheExtensionOnlyWithoutADot) {
    const char* cases[][2] = {{"prog", "prog.dxo"}, {"prog.txt", "prog.txt"},
                              {"prog.", "prog."},   {"../work/prog", "../work/prog"},
                              {"", ".dxo"},         {"a/b", "a/b.dxo"}};
    for (const auto& c : cases) {
        char* name = completeFileName(c[0]);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c[1]);
        std::free(name);
    }
}

}  // namespace
