// The listing buffer: every way of writing, mixed at random across many
// buffer fills, gives exactly the bytes a plain string gets.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "capture.h"
#include "scanner/output.h"

namespace {

const char BLOCK16[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};

TEST(Listing, MixedWritesAcrossBufferFills) {
    std::mt19937 random(20261221);
    std::string expected;
    std::string longText(200000, 'L');  // longer than the buffer itself
    longText[100] = 'x';
    captureListing();
    for (int i = 0; i < 40000; ++i) {
        switch (random() % 9) {
        case 0: {
            std::string s(random() % 300, static_cast<char>('A' + random() % 26));
            writeText(s.c_str());
            expected += s;
            break;
        }
        case 1: {
            std::size_t n = random() % 17;
            writeBlock(BLOCK16, n > 16 ? 16 : n);
            expected.append(BLOCK16, n > 16 ? 16 : n);
            break;
        }
        case 2: {
            int n = static_cast<int>(random() % 200);
            writeSpaces(n);
            expected.append(static_cast<std::size_t>(n), ' ');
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
        case 6: {
            char* out = reserveLine();
            std::size_t n = random() % 40;
            out = putBlanks(out, n);
            out = putBlock(out, BLOCK16, 7);
            commitLine(out);
            expected.append(n, ' ');
            expected.append(BLOCK16, 7);
            break;
        }
        case 7:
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
    EXPECT_TRUE(listed == expected);
}

TEST(Listing, NumbersAtTheLimits) {
    captureListing();
    writeNumber(0);
    writeChar(' ');
    writeNumber(INT_MIN);
    writeChar(' ');
    writeNumber(INT_MAX);
    EXPECT_EQ(takeListing(), "0 -2147483648 2147483647");
}

// Counting a line-number text up must give what formatting the next number
// gives, in the echo's padded layout and the trace's unpadded one, across
// every change of width and up to the largest line number.
TEST(Listing, CountingUpMatchesFormatting) {
    struct Layout {
        const char* format;
        std::size_t suffix;  // bytes after the digits
    };
    const Layout layouts[] = {{"%4d: ", 2}, {"\t%d: ", 2}, {"%d", 0}};
    const int starts[] = {0, 2147483000};
    for (const Layout& layout : layouts) {
        for (int start : starts) {
            char text[SHORT_TEXT_BLOCK + 1];
            std::size_t length = static_cast<std::size_t>(std::snprintf(text, sizeof text, layout.format, start));
            for (int n = start; n - start < 120000 && n < INT_MAX; ++n) {
                length = countUp(text, length - layout.suffix, length);
                char expected[SHORT_TEXT_BLOCK + 1];
                int want = std::snprintf(expected, sizeof expected, layout.format, n + 1);
                ASSERT_EQ(std::string(text, length), std::string(expected, static_cast<std::size_t>(want)))
                    << layout.format << " after " << n;
            }
        }
    }
}

}  // namespace
