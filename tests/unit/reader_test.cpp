// The source reader: pieces of at most 254 bytes, the echo, lineno, pushback.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "driver/globals.h"
#include "scanner/reader.h"

namespace {

// Reads everything the reader delivers, up to and including the first end of input.
std::string readAll() {
    std::string text;
    // The character stays an int until it has been compared with END_OF_INPUT; only then is it
    // narrowed to a byte. The loop also consumes that first end of input, which raises lineno once
    // more.
    for (int c; (c = getNextChar()) != END_OF_INPUT;) text += static_cast<char>(c);
    return text;
}

std::string echo(int number, const std::string& piece) {
    // Sixteen bytes hold the longest int, 11 characters with its sign, plus the colon, the space
    // and the terminator.
    char head[16];
    std::snprintf(head, sizeof head, "%4d: ", number);
    return head + piece;
}

struct PieceCase {
    const char* name;
    std::string source;
    std::string expectedEcho;
    int linenoAtEnd;  // when END_OF_INPUT is first returned
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its long
// strings and zero bytes.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class ReaderPieces : public testing::TestWithParam<PieceCase> {};

TEST_P(ReaderPieces, DeliversEveryByteAndEchoesEachPiece) {
    const PieceCase& c = GetParam();
    useSource(c.source);
    captureListing();
    EXPECT_EQ(readAll(), c.source);
    // Checked only after readAll, since reading the end of input is itself counted.
    EXPECT_EQ(lineno, c.linenoAtEnd);
    EXPECT_EQ(takeListing(), c.expectedEcho);
}

const std::string a253(253, 'a'), a254(254, 'a'), a255(255, 'a'), a300(300, 'a');

// lineno counts pieces, not source lines, plus one for the read that meets the end. In Line253 the
// newline is the 254th byte and still fits, so there is one piece and lineno ends at 2. In Line254
// the letters fill the piece, the newline becomes piece 2 by itself, "b\n" is piece 3, and lineno
// ends at 4. An empty source has no piece and ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderPieces,
    testing::Values(PieceCase{"ThreeLines", "x\ny\nz\n", echo(1, "x\n") + echo(2, "y\n") + echo(3, "z\n"), 4},
                    PieceCase{"NoFinalNewline", "x\nyz", echo(1, "x\n") + echo(2, "yz"), 3},
                    PieceCase{"Empty", "", "", 1}, PieceCase{"Line253", a253 + "\n", echo(1, a253 + "\n"), 2},
                    PieceCase{"Line254", a254 + "\nb\n", echo(1, a254) + echo(2, "\n") + echo(3, "b\n"), 4},
                    PieceCase{"Line255", a255 + "\n", echo(1, a254) + echo(2, "a\n"), 3},
                    PieceCase{"Line300", a300 + "\n",
                              echo(1, a300.substr(0, 254)) + echo(2, std::string(46, 'a') + "\n"), 3},
                    PieceCase{"ZeroBytesAreOrdinary", std::string("a\0b\n\0\n", 6),
                              echo(1, std::string("a\0b\n", 4)) + echo(2, std::string("\0\n", 2)), 3},
                    PieceCase{"ByteFFIsNoEnd",
                              "a\xff"
                              "b\n",
                              echo(1,
                                   "a\xff"
                                   "b\n"),
                              2},
                    PieceCase{"ZeroBytesCountInPieces", std::string(300, '\0'),
                              echo(1, std::string(254, '\0')) + echo(2, std::string(46, '\0')), 3}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST(Reader, HighBytesComeOutAsTheirValues) {
    // Passed on as signed chars, these bytes would come out as -128, -2 and -1 instead of 128, 254
    // and 255.
    useSource("\x80\xfe\xff");
    captureListing();
    EXPECT_EQ(getNextChar(), 0x80);
    EXPECT_EQ(getNextChar(), 0xfe);
    EXPECT_EQ(getNextChar(), 0xff);
    EXPECT_EQ(getNextChar(), END_OF_INPUT);
    takeListing();
}

TEST(Reader, EveryReadPastTheEndRaisesLineno) {
    useSource("a\n");
    captureListing();
    // Takes the one piece and the first end of input, which leaves lineno at 2; each further read
    // at the end adds one.
    readAll();
    EXPECT_EQ(lineno, 2);
    EXPECT_EQ(getNextChar(), END_OF_INPUT);
    EXPECT_EQ(lineno, 3);
    ungetNextChar();  // a no-op after the end
    EXPECT_EQ(getNextChar(), END_OF_INPUT);
    EXPECT_EQ(lineno, 4);
    takeListing();
}

TEST(Reader, PushbackOfANewlineStaysOnTheLine) {
    useSource("a\nb\n");
    captureListing();
    EXPECT_EQ(getNextChar(), 'a');
    EXPECT_EQ(getNextChar(), '\n');
    // The newline is delivered a second time from the same piece, so lineno stays at 1 until 'b'
    // brings in the next one, and the echo shows the first line just once.
    ungetNextChar();
    EXPECT_EQ(getNextChar(), '\n');
    EXPECT_EQ(lineno, 1);
    EXPECT_EQ(getNextChar(), 'b');
    EXPECT_EQ(lineno, 2);
    EXPECT_EQ(takeListing(), echo(1, "a\n") + echo(2, "b\n"));
}

TEST(Reader, NoEchoWhenEchoSourceIsOff) {
    useSource("a\nb\n");
    EchoSource = 0;
    captureListing();
    EXPECT_EQ(readAll(), "a\nb\n");
    // Two pieces and the end of input: the count is the same with the echo off.
    EXPECT_EQ(lineno, 3);
    EXPECT_EQ(takeListing(), "");
}

TEST(Reader, LargeLineNumbersWidenTheColumn) {
    useSource(std::string(10000, '\n'));
    captureListing();
    readAll();
    std::string out = takeListing();
    // The leading newline in the pattern proves that 9999 fills the four columns without padding
    // and that 10000 is written with all five digits.
    EXPECT_NE(out.find("\n9999: \n10000: \n"), std::string::npos);
    EXPECT_EQ(out.substr(0, 7), "   1: \n");
}

}  // namespace
