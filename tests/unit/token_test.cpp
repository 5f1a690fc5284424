// The token display of every kind, and the legal-character test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "capture.h"
#include "scanner/scanner.h"

namespace {

// Captures the listing around a single printToken call, so the result is the exact text of one
// token, ending newline included.
std::string display(int token, const char* text) {
    captureListing();
    printToken(token, text);
    return takeListing();
}

// TK_ERROR is left out of this table because its display also depends on the global errorCode; the
// next test covers it.
TEST(PrintToken, EveryKind) {
    struct Case {
        int token;
        const char* text;
        const char* expected;
    };
    // Tokens with a fixed display get a text that does not match them, to show that printToken
    // ignores it: TK_LE with "anything" must still give "<=". Names, literals and reserved words
    // must show the text passed in. The last three rows are just past the highest kind, just below
    // zero, and the smallest int, so out-of-range values must be printed as numbers.
    const Case cases[] = {
        {TK_EOF, "", "EOF\n"},
        {TK_IF, "if", "reserved word: if\n"},
        {TK_THEN, "then", "reserved word: then\n"},
        {TK_ELSE, "else", "reserved word: else\n"},
        {TK_END, "end", "reserved word: end\n"},
        {TK_REPEAT, "repeat", "reserved word: repeat\n"},
        {TK_UNTIL, "until", "reserved word: until\n"},
        {TK_READ, "read", "reserved word: read\n"},
        {TK_WRITE, "write", "reserved word: write\n"},
        {TK_TRUE, "true", "BOOL, name= true\n"},
        {TK_FALSE, "false", "BOOL, name= false\n"},
        {TK_OR, "or", "reserved word: or\n"},
        {TK_AND, "and", "reserved word: and\n"},
        {TK_NOT, "not", "reserved word: not\n"},
        {TK_INT, "int", "reserved word: int\n"},
        {TK_BOOL, "bool", "reserved word: bool\n"},
        {TK_STRING, "string", "reserved word: string\n"},
        {TK_DO, "do", "reserved word: do\n"},
        {TK_WHILE, "while", "reserved word: while\n"},
        {TK_FLOAT, "float", "reserved word: float\n"},
        {TK_DOUBLE, "double", "reserved word: double\n"},
        {TK_ID, "x1", "ID, name= x1\n"},
        {TK_INTLIT, "42", "INT, val= 42\n"},
        {TK_STRLIT, "'hi'", "STR,name= 'hi'\n"},
        {TK_FLOATLIT, "3.", "FLOAT, name= 3.\n"},
        {TK_ASSIGN, "x", ":=\n"},
        {TK_EQ, "x", "=\n"},
        {TK_LT, "x", "<\n"},
        {TK_GT, "x", ">\n"},
        {TK_LE, "anything", "<=\n"},
        {TK_GE, "x", ">=\n"},
        {TK_PLUS, "x", "+\n"},
        {TK_MINUS, "x", "-\n"},
        {TK_STAR, "x", "*\n"},
        {TK_SLASH, "x", "/\n"},
        {TK_LPAREN, "x", "(\n"},
        {TK_RPAREN, "x", ")\n"},
        {TK_SEMI, "x", ";\n"},
        {TK_COMMA, "x", ",\n"},
        {TK_QUOTE, "x", "'\n"},
        {41, "x", "Unknown token: 41\n"},
        {-1, "x", "Unknown token: -1\n"},
        {-2147483647 - 1, "", "Unknown token: -2147483648\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(display(c.token, c.text), c.expected);
    }
}

TEST(PrintToken, ErrorShowsTheMessageHeldAtDisplayTime) {
    // Indexed by error code, so the order must follow the codes from 0. The loop reads an entry
    // for every code below SCAN_ERROR_COUNT, so a new code needs its message added here.
    const char* expected[] = {
        "ERROR Unkown error :}\n",
        "ERROR Uncomplete comment,} expected! :}\n",
        "ERROR Comment error,{ unexpected! :}\n",
        "ERROR Uncomplete string, ' expected! :}\n",
        "ERROR String can not contain RETURN :}\n",
        "ERROR Illegal character :}\n",
    };
    for (int code = 0; code < SCAN_ERROR_COUNT; ++code) {
        SCOPED_TRACE(code);
        errorCode = code;
        EXPECT_EQ(display(TK_ERROR, "}"), expected[code]);
    }
    // With an empty text the line still ends in the colon and a newline. The loop left errorCode
    // at the last code, so this also shows that a later change takes effect.
    errorCode = ERR_OPEN_COMMENT;
    EXPECT_EQ(display(TK_ERROR, ""), "ERROR Uncomplete comment,} expected! :\n");
}

// What fillTokenDisplay gives in a room of `room` bytes, with a guard byte
// after the room that it must leave alone.
std::string filled(std::size_t room, int token, std::string_view text, int code, std::size_t* length) {
    std::string out(room + 1, '\x5a');
    *length = fillTokenDisplay(out.data(), room, token, text, code);
    EXPECT_EQ(out[room], '\x5a') << "wrote past its room";
    return out.substr(0, room);
}

TEST(FillTokenDisplay, IsTheListingsDisplayInAnyRoom) {
    // Every kind and kinds out of range, each error message, texts of every
    // length up to and past a token's; in rooms from none to past the whole.
    struct Case {
        int token;
        std::string text;
        int code;
    };
    std::vector<Case> cases;
    for (int k = -1; k <= TOKEN_KIND_COUNT; ++k) cases.push_back({k, "x1", ERR_UNKNOWN});
    cases.push_back({-2147483647 - 1, "", ERR_UNKNOWN});
    for (int code = -1; code <= SCAN_ERROR_COUNT; ++code) cases.push_back({TK_ERROR, "'abc", code});
    for (std::size_t n : {0, 1, 15, 16, 17, 39, 40, 41, 200}) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('!' + (i * 7 + n) % 90);
        cases.push_back({TK_ID, text, ERR_UNKNOWN});
        cases.push_back({TK_STRLIT, text, ERR_UNKNOWN});
        cases.push_back({TK_ERROR, text, ERR_ILLEGAL_CHAR});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.token) + " " + c.text + " " + std::to_string(c.code));
        errorCode = c.code;
        std::string line = display(c.token, c.text.c_str());
        ASSERT_FALSE(line.empty());
        std::string whole = line.substr(0, line.size() - 1);
        for (std::size_t room = 0; room <= whole.size() + TOKEN_DISPLAY_ROOM; ++room) {
            std::size_t length = 0;
            std::string got = filled(room, c.token, c.text, c.code, &length);
            EXPECT_EQ(length, whole.size()) << "room " << room;
            EXPECT_EQ(got.substr(0, std::min(room, whole.size())), whole.substr(0, room)) << "room " << room;
        }
    }
    errorCode = ERR_UNKNOWN;
}

TEST(IsLegalChar, EveryByte) {
    // The legal characters as the language lists them: letters, digits, the
    // six white-space characters and fourteen marks; nothing else.
    bool legal[256] = {};
    for (int c = 'a'; c <= 'z'; ++c) legal[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) legal[c] = true;
    for (int c = '0'; c <= '9'; ++c) legal[c] = true;
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) legal[c] = true;
    // The colon and the full stop are not in the list, although ":=" and "3.14" are tokens; both
    // are checked again below.
    for (int c : {'>', '<', '=', ',', ';', '\'', '{', '}', '+', '-', '*', '/', '(', ')'}) legal[c] = true;
    int count = 0;
    // Each byte is passed twice, as 0 to 255 and as a signed char. From 128 up the second form is
    // negative, for example 200 becomes -56, and both must give 0.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        bool expected = legal[b];
        // Adds the return value itself, so the total is right only if each legal byte yields
        // exactly 1.
        count += isLegalChar(b);
        EXPECT_EQ(isLegalChar(b), expected ? 1 : 0);
        // The same byte as a signed char gives the same answer.
        EXPECT_EQ(isLegalChar(static_cast<signed char>(b)), expected ? 1 : 0);
    }
    // 82 in all, a check on the size of the set that does not rely on the table above.
    EXPECT_EQ(count, 26 + 26 + 10 + 6 + 14);
    EXPECT_EQ(isLegalChar(':'), 0);
    EXPECT_EQ(isLegalChar('.'), 0);
    // The value that byte 255 takes as a signed char, here passed as a plain int.
    EXPECT_EQ(isLegalChar(-1), 0);
}

}  // namespace
