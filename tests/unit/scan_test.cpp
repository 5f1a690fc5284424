// The recognizer, seen through its trace with the echo off: each case gives a
// source and the trace lines of every token up to the first end of input.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "driver/globals.h"
#include "scanner/scanner.h"

namespace {

std::string traceOf(const std::string& text) {
    useSource(text);
    EchoSource = 0;
    captureListing();
    while (getToken() != TK_EOF) {
    }
    return takeListing();
}

struct ScanCase {
    std::string source;
    std::string trace;
};

TEST(GetToken, TokensAndErrors) {
    const ScanCase cases[] = {
        // names, reserved words (lower case only), numbers
        {"x1y2 1x If if\n",
         "\t1: ID, name= x1y2\n\t1: INT, val= 1\n\t1: ID, name= x\n\t1: ID, name= If\n"
         "\t1: reserved word: if\n\t2: EOF\n"},
        {"then else end repeat until read write not and or\n",
         "\t1: reserved word: then\n\t1: reserved word: else\n\t1: reserved word: end\n"
         "\t1: reserved word: repeat\n\t1: reserved word: until\n\t1: reserved word: read\n"
         "\t1: reserved word: write\n\t1: reserved word: not\n\t1: reserved word: and\n"
         "\t1: reserved word: or\n\t2: EOF\n"},
        {"int bool string float double do while true false\n",
         "\t1: reserved word: int\n\t1: reserved word: bool\n\t1: reserved word: string\n"
         "\t1: reserved word: float\n\t1: reserved word: double\n\t1: reserved word: do\n"
         "\t1: reserved word: while\n\t1: BOOL, name= true\n\t1: BOOL, name= false\n\t2: EOF\n"},
        {"3.14 3. 3.1.2 .5\n",
         "\t1: FLOAT, name= 3.14\n\t1: FLOAT, name= 3.\n\t1: FLOAT, name= 3.1\n"
         "\t1: ERROR Illegal character :.\n\t1: INT, val= 2\n\t1: ERROR Illegal character :.\n"
         "\t1: INT, val= 5\n\t2: EOF\n"},
        // operators
        {"<= >= <> =< == := + - * / ( ) ; ,\n",
         "\t1: <=\n\t1: >=\n\t1: <\n\t1: >\n\t1: =\n\t1: <\n\t1: =\n\t1: =\n\t1: :=\n\t1: +\n\t1: -\n"
         "\t1: *\n\t1: /\n\t1: (\n\t1: )\n\t1: ;\n\t1: ,\n\t2: EOF\n"},
        // a lone ":" is an illegal character, whatever error came before
        {"'x\na : = b\n",
         "\t1: ERROR String can not contain RETURN :'x\n\t2: ID, name= a\n\t2: ERROR Illegal character ::\n"
         "\t2: =\n\t2: ID, name= b\n\t3: EOF\n"},
        {":", "\t2: ERROR Illegal character ::\n\t3: EOF\n"},
        // strings
        {"'it''s' 'a b'\n", "\t1: STR,name= 'it'\n\t1: STR,name= 's'\n\t1: STR,name= 'a b'\n\t2: EOF\n"},
        {"'abc\nx\n", "\t1: ERROR String can not contain RETURN :'abc\n\t2: ID, name= x\n\t3: EOF\n"},
        {"'abc", "\t2: ERROR Uncomplete string, ' expected! :'abc\n\t3: EOF\n"},
        // comments
        {"{ a { b }\n",
         "\t1: ERROR Comment error,{ unexpected! :\n\t1: ID, name= b\n\t1: ERROR Unkown error :}\n\t2: EOF\n"},
        {"{ open\n", "\t2: ERROR Uncomplete comment,} expected! :\n\t3: EOF\n"},
        {"{ two\nlines } x\n", "\t2: ID, name= x\n\t3: EOF\n"},
        // white space, and the characters that are errors
        {"\t \r\n\v\f", "\t2: ERROR Unkown error :\v\n\t2: ERROR Unkown error :\f\n\t3: EOF\n"},
        {"! # [ _ \"\n",
         "\t1: ERROR Illegal character :!\n\t1: ERROR Illegal character :#\n"
         "\t1: ERROR Illegal character :[\n\t1: ERROR Illegal character :_\n"
         "\t1: ERROR Illegal character :\"\n\t2: EOF\n"},
        // 0xFF and bytes above 0x7F are illegal characters, not the end of input
        {"a\xff"
         "b \x80\n",
         "\t1: ID, name= a\n\t1: ERROR Illegal character :\xff\n\t1: ID, name= b\n"
         "\t1: ERROR Illegal character :\x80\n\t2: EOF\n"},
        // a zero byte is an illegal character whose text displays empty; in a string it is kept
        {std::string("a\0b\n", 4), "\t1: ID, name= a\n\t1: ERROR Illegal character :\n\t1: ID, name= b\n\t2: EOF\n"},
        {std::string("'a\0b'\n", 6), "\t1: STR,name= 'a\n\t2: EOF\n"},
        // the line traced for a token cut short by the end of input
        {"x", "\t2: ID, name= x\n\t3: EOF\n"},
        {"x;", "\t1: ID, name= x\n\t1: ;\n\t2: EOF\n"},
        {"12", "\t2: INT, val= 12\n\t3: EOF\n"},
        {"<", "\t2: <\n\t3: EOF\n"},
        {"", "\t1: EOF\n"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(traceOf(c.source), c.trace);
    }
}

TEST(GetToken, KeepsFortyCharacters) {
    std::string letters45(45, 'q');
    EXPECT_EQ(traceOf(letters45 + "\n"), "\t1: ID, name= " + std::string(40, 'q') + "\n\t2: EOF\n");
    // The reserved-word lookup sees the 40 kept letters only.
    EXPECT_EQ(traceOf("if" + std::string(43, 'f') + "\n"), "\t1: ID, name= if" + std::string(38, 'f') + "\n\t2: EOF\n");
    std::string digits(45, '9');
    EXPECT_EQ(traceOf(digits + "\n"), "\t1: INT, val= " + std::string(40, '9') + "\n\t2: EOF\n");
    // A long string literal loses its tail, closing quote included.
    std::string body(50, 's');
    EXPECT_EQ(traceOf("'" + body + "'\n"), "\t1: STR,name= '" + std::string(39, 's') + "\n\t2: EOF\n");
}

TEST(GetToken, EndOfInputRepeats) {
    useSource("x");
    EchoSource = 0;
    captureListing();
    EXPECT_EQ(getToken(), TK_ID);
    EXPECT_EQ(getToken(), TK_EOF);
    EXPECT_EQ(getToken(), TK_EOF);
    EXPECT_EQ(std::string(tokenString), "");
    EXPECT_EQ(takeListing(), "\t2: ID, name= x\n\t3: EOF\n\t4: EOF\n");
}

// The trace shows lineno as it is, even where something other than the
// reader has set it and the reader's own line-number text is of another line.
TEST(GetToken, TraceShowsLinenoSetElsewhere) {
    useSource("a b\n");
    EchoSource = 0;
    captureListing();
    EXPECT_EQ(getToken(), TK_ID);
    lineno = 12345;
    EXPECT_EQ(getToken(), TK_ID);
    EXPECT_EQ(takeListing(), "\t1: ID, name= a\n\t12345: ID, name= b\n");
}

TEST(GetToken, TokenRunsOnAcrossPieces) {
    // 250 blanks, then an identifier split by the 254-byte piece boundary.
    std::string text = std::string(250, ' ') + "abcdefgh\n";
    EXPECT_EQ(traceOf(text), "\t2: ID, name= abcdefgh\n\t3: EOF\n");
}

TEST(GetToken, TraceNamesTheLineAsItGrows) {
    // Each trace line starts with a tab and the line number at that moment:
    // several tokens on a line, then lines whose numbers take one more digit,
    // and the end of input, counted one line further.
    std::string text = "a b\n";
    for (int line = 2; line <= 1000; ++line) {
        if (line == 9 || line == 10 || line == 99 || line == 100) text += "c";
        if (line == 1000) text += "d; e";
        text += "\n";
    }
    EXPECT_EQ(traceOf(text),
              "\t1: ID, name= a\n"
              "\t1: ID, name= b\n"
              "\t9: ID, name= c\n"
              "\t10: ID, name= c\n"
              "\t99: ID, name= c\n"
              "\t100: ID, name= c\n"
              "\t1000: ID, name= d\n"
              "\t1000: ;\n"
              "\t1000: ID, name= e\n"
              "\t1001: EOF\n");
}

}  // namespace
