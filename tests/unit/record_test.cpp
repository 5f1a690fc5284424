// The places the records keep as offsets: positionAt gives back the line and
// column editors count (lines by newlines, columns in bytes) for every token
// and node place, in whatever order they are asked for, and offsets and
// lines far past 4 GiB come back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/frontend.h"
#include "scanner/scanner.h"

namespace {

// The place of offset in source, counted from scratch.
SourcePosition counted(const std::string& source, long long offset) {
    int line = 1;
    long long lineStart = 0;
    for (long long i = 0; i < offset; ++i) {
        if (source[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(offset - lineStart + 1), offset};
}

void expectPlace(const Recording& rec, const std::string& source, long long offset) {
    SCOPED_TRACE(offset);
    SourcePosition got = positionAt(rec, offset);
    SourcePosition want = counted(source, offset);
    EXPECT_EQ(got.line, want.line);
    EXPECT_EQ(got.column, want.column);
    EXPECT_EQ(got.offset, offset);
}

TEST(RecordPlaces, EveryTokenAndNodePlaceInAnyOrder) {
    const std::string longLine = "x := " + std::string(245, 'a') + " + " + std::string(300, 'b') + " + c;\n";
    const std::string cases[] = {
        "read x;\nwrite x\n",  // ends with a newline: the end of input is on a line of its own
        "read x;\nwrite x",    // the last line without one
        // Pieces of 254 bytes: a name across the first cut, one across the second, a token after it.
        longLine + "write c",
        std::string(253, ' ') + "ab := 1;\n" + std::string(254, ' ') + "c := 2",
        "\n\n\n\n\n\n\n\n\n\nwrite 1\n\n\n\n",  // lines that hold no token
        "x := 1;\r\nwrite x\r\n",               // a carriage return is a byte of its line
        std::string("write 'a\0b';\nx := \0 1", 21),
        "x := 1;\n{ open\ncomment\n\nto the end",  // an error token over several lines
        "write 'no end\nx := 2",
        "",
    };
    for (const std::string& source : cases) {
        SCOPED_TRACE(source);
        runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, RECORD_ALL});
        const Recording& rec = recording();
        ASSERT_TRUE(rec.complete);
        std::vector<long long> offsets;
        for (std::size_t i = 0; i < rec.tokenCount; ++i) {
            offsets.push_back(tokenStartOffset(rec, i));
            offsets.push_back(tokenEndOffset(rec, i));
        }
        for (std::size_t i = 0; i < rec.nodeCount; ++i) {
            offsets.push_back(rec.nodes[i].at);
            offsets.push_back(rec.nodes[i].span.start);
            offsets.push_back(rec.nodes[i].span.end);
        }
        // The last token is the end of input, which is where the source ends.
        ASSERT_NE(rec.tokenCount, 0u);
        EXPECT_EQ(tokenEndOffset(rec, rec.tokenCount - 1), static_cast<long long>(source.size()));
        for (long long offset : offsets) expectPlace(rec, source, offset);
        std::reverse(offsets.begin(), offsets.end());
        for (long long offset : offsets) expectPlace(rec, source, offset);
        // Far jumps both ways, as a tree's spans make them.
        for (std::size_t k = 0; k < offsets.size(); ++k) expectPlace(rec, source, offsets[(k * 7919) % offsets.size()]);
    }
}

TEST(RecordPlaces, FixedTextsKeptOncePerKind) {
    const std::string source = "if x then write y end;\nif y then write x end";
    runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, RECORD_TOKENS});
    const Recording& rec = recording();
    std::vector<const char*> ifs, names;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        if (rec.tokens[i].kind == TK_IF) ifs.push_back(rec.tokens[i].text);
        if (rec.tokens[i].kind == TK_ID) names.push_back(rec.tokens[i].text);
    }
    ASSERT_EQ(ifs.size(), 2u);
    EXPECT_STREQ(ifs[0], "if");
    EXPECT_EQ(ifs[0], ifs[1]);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STREQ(names[0], "x");
    EXPECT_STREQ(names[3], "x");
}

// A place as the reader counts it on a line that starts at lineStart:
// columns wrap past 2^31 bytes, as its unsigned counting does.
ReadPosition readAt(int line, long long lineStart, long long offset) {
    auto column = static_cast<unsigned>(static_cast<unsigned long long>(offset - lineStart) + 1u);
    return {{line, static_cast<int>(column), offset}, lineStart};
}

TEST(RecordPlaces, OffsetsPast4GiBComeBackWhole) {
    constexpr long long GiB = 1LL << 30;
    struct Case {
        ReadPosition start, end;
    };
    const Case cases[] = {
        {readAt(1, 0, 0), readAt(1, 0, 2)},
        {readAt(1, 0, 4 * GiB - 2), readAt(1, 0, 4 * GiB + 3)},  // across the first 4 GiB on a line of more than 4 GiB
        {readAt(2, 4 * GiB + 10, 4 * GiB + 10), readAt(2, 4 * GiB + 10, 4 * GiB + 12)},
        {readAt(2, 4 * GiB + 10, 4 * GiB + 20), readAt(7, 13 * GiB, 13 * GiB + 5)},  // a comment over 9 GiB
        {readAt(7, 13 * GiB, 13 * GiB + 9), readAt(7, 13 * GiB, 15 * GiB)},          // a column past 2^31
        {readAt(8, 15 * GiB + 1, 15 * GiB + 1), readAt(8, 15 * GiB + 1, 15 * GiB + 1)},
    };
    startRecording(RECORD_TOKENS);
    for (const Case& c : cases) recordToken(TK_ID, "x", false, c.start, c.end);
    const Recording& rec = recording();
    ASSERT_EQ(rec.tokenCount, std::size(cases));
    // Twice, the second time from the last line found.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            const SourcePosition places[] = {cases[i].start.at, cases[i].end.at};
            const long long offsets[] = {tokenStartOffset(rec, i), tokenEndOffset(rec, i)};
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(offsets[k], places[k].offset);
                SourcePosition p = positionAt(rec, places[k].offset);
                EXPECT_EQ(p.line, places[k].line);
                EXPECT_EQ(p.column, places[k].column);
            }
        }
    }
    EXPECT_LT(cases[4].end.at.column, 0);  // the case above did reach a column past 2^31
    stopRecording();
}

}  // namespace

namespace {

struct ErrorSeen {
    ErrorKind kind;
    int code;
    long long offset;
    bool operator==(const ErrorSeen& o) const { return kind == o.kind && code == o.code && offset == o.offset; }
};

std::vector<ErrorSeen> keptErrors(const Recording& rec) {
    std::vector<ErrorSeen> out;
    for (std::size_t i = 0; i < rec.errorCount; ++i)
        out.push_back({rec.errors[i].kind, rec.errors[i].code, rec.errors[i].at.offset});
    return out;
}

}  // namespace

// A run that keeps the first n errors whole keeps, after them, the lexical
// errors alone (an error token's display needs its code), and counts all.
TEST(RecordErrors, FirstOnesWholeThenLexicalOnes) {
    const std::string source = "x := $ 1;\nif then\n@ write ;\nread ;\n# y := ) ;\nwrite `\n'no end";
    runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, RECORD_ALL});
    const std::vector<ErrorSeen> all = keptErrors(recording());
    ASSERT_EQ(recording().errorsMade, all.size());
    std::size_t lexical = 0;
    for (const ErrorSeen& e : all) lexical += e.kind == ERROR_LEXICAL ? 1 : 0;
    ASSERT_GE(lexical, 3U);
    ASSERT_GE(all.size() - lexical, 3U);
    for (std::size_t whole = 0; whole <= all.size() + 1; ++whole) {
        SCOPED_TRACE(whole);
        runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, RECORD_ALL, {}, whole});
        const Recording& rec = recording();
        std::vector<ErrorSeen> want;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i < whole || all[i].kind == ERROR_LEXICAL) want.push_back(all[i]);
        }
        EXPECT_TRUE(rec.complete);
        EXPECT_EQ(rec.errorsMade, all.size());
        EXPECT_EQ(keptErrors(rec), want);
    }
}
