// The listing writer: every way of writing, mixed at random across many
// buffer fills, gives exactly the bytes a plain string gets.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "base/listing.h"
#include "capture.h"

namespace {

TEST(Listing, MixedWritesAcrossBufferFills) {
    // The fixed seed makes the same engine sequence on every run, so a failing mix can be
    // reproduced.
    std::mt19937 random(20261221);
    std::string expected;
    std::string longText(200000, 'L');  // longer than the buffer itself
    // One odd letter at index 100 shows up a long write that resumes at the wrong place, which a
    // run of equal letters would hide.
    longText[100] = 'x';
    captureListing();
    for (int i = 0; i < 40000; ++i) {
        switch (random() % 8) {
        case 0: {
            std::string s(random() % 300, static_cast<char>('A' + random() % 26));
            writeText(s.c_str());
            expected += s;
            break;
        }
        case 1: {
            std::string a(random() % 20, 'a'), b(random() % 20, 'b'), c(random() % 300, 'c');
            writeLine(a, b, c);
            expected += a + b + c + '\n';
            break;
        }
        case 2: {
            // The cast comes before the subtraction so that n can go negative: it runs from -20 to
            // 179, and a draw of 5 gives -15, for which nothing is expected.
            int n = static_cast<int>(random() % 200) - 20;  // nothing for a count below 1
            writeSpaces(n);
            if (n > 0) expected.append(static_cast<std::size_t>(n), ' ');
            break;
        }
        case 3: {
            int n = std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(random);
            writeNumber(n);
            expected += std::to_string(n);
            break;
        }
        case 4:
            writeChar('\n');
            expected += '\n';
            break;
        case 5: {
            std::string s(random() % 500, '\0');  // zero bytes are bytes here
            writeBytes(s.data(), s.size());
            expected += s;
            break;
        }
        case 6:
            // About one round in 400 gets here, so some 100 long writes land at varying fill
            // levels of the buffer.
            if (random() % 50 == 0) {
                writeBytes(longText.data(), longText.size());
                expected += longText;
            }
            break;
        default: writeLiteral("Syntax tree:\n"); expected += "Syntax tree:\n";
        }
    }
    std::string listed = takeListing();
    ASSERT_EQ(listed.size(), expected.size());
    // Compared as a bool because EXPECT_EQ would print both strings, many megabytes long, on a
    // failure.
    EXPECT_TRUE(listed == expected);
}

TEST(Listing, NumbersAtTheLimits) {
    captureListing();
    writeNumber(0);
    writeChar(' ');
    // INT_MIN has no positive counterpart in int, so a writer that negates first to get its digits
    // would overflow.
    writeNumber(INT_MIN);
    writeChar(' ');
    writeNumber(INT_MAX);
    EXPECT_EQ(takeListing(), "0 -2147483648 2147483647");
}

}  // namespace
