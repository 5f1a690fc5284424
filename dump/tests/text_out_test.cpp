// The text views' output path where the goldens cannot reach it: the output
// buffer when a piece meets its end, the tokens' lines across many spills,
// the DOT of a large tree box by box against the playground's boxes, and
// the text trace streamed as the parse runs.
// (The decimal writer's own table is in json_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "driver/frontend.h"
#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/walk.h"

namespace {

// Everything written to a file, read back.
struct Capture {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&text, &size);
    std::string close() {
        std::fclose(file);
        std::string s(text, size);
        std::free(text);
        return s;
    }
};

// A buffer of its own size, found by filling it: the first spill is the
// first write that reaches the file.
std::size_t bufferSize() {
    Capture c;
    TextOut out(c.file);
    std::size_t n = 0;
    for (; n < (std::size_t{1} << 24); ++n) {
        out.put('x');
        std::fflush(c.file);
        if (c.size != 0) break;
    }
    c.close();
    return n;
}

TEST(TextOut, PiecesThatMeetTheEndOfTheBuffer) {
    const std::size_t size = bufferSize();
    ASSERT_GE(size, MAX_ROOM);
    const std::string piece = "<a run of plain text>";
    const std::string large(size + 100, 'L');
    for (std::size_t fill = size - 25; fill <= size + 2; ++fill) {
        Capture c;
        std::string expected;
        {
            TextOut out(c.file);
            out.put(std::string_view(std::string(fill, '.')));
            expected += std::string(fill, '.');
            out.put(piece);
            expected += piece;
            out.number(-1234567890123LL);
            expected += "-1234567890123";
            char* p = out.room(30);
            for (int i = 0; i < 30; ++i) p[i] = static_cast<char>('A' + i % 26);
            out.wrote(p + 30);
            expected += "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
            out.put('!');
            expected += '!';
            out.put(large);  // larger than the whole buffer: straight to the file
            expected += large;
            out.put(piece);
            expected += piece;
            ASSERT_TRUE(out.finish());
        }
        EXPECT_EQ(c.close(), expected) << "after " << fill << " bytes";
    }
}

// Runs the front end on source, keeping what is asked for.
FrontEndResult parse(const std::string& source, RecordSet what) {
    clearDumpOutOfMemory();
    return runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, what});
}

// A program with many tokens of every sort of text: names, numbers, strings
// with quotes, backslashes, tabs, control bytes, non-ASCII and bytes that
// are not UTF-8, and bad characters.
std::string mixedProgram(std::size_t statements, unsigned seed) {
    const char* const texts[] = {
        "x",
        "name42",
        "3.25",
        "7",
        "'plain text'",
        "'it\"s'",
        "'back\\slash'",
        "'tab\there'",
        "'\x01\x1f\x7f'",
        "'\xc3\xa9\xe4\xb8\xad\xcc\x81'",
        "'\xff\xfe'",
        "'\xe2\x80\xae'",
        "@",
        "'a very long string that is cut at forty'",
    };
    std::mt19937 random(seed);
    std::string s = "int x, name42;\n";
    for (std::size_t i = 0; i < statements; ++i) {
        s += "write ";
        s += texts[random() % std::size(texts)];
        s += i % 7 == 0 ? "\r\n" : ";\n";
    }
    return s + "write x\n";
}

TEST(TokensText, ManySpillsWriteWhatEachLineAloneWrites) {
    FrontEndResult run = parse(mixedProgram(40000, 1), RECORD_TOKENS);
    ASSERT_NE(run.program, nullptr);
    const Recording& rec = recording();
    ASSERT_GT(rec.tokenCount, 80000u);
    std::string alone;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        Recording one = rec;
        one.tokens = rec.tokens + i;
        one.tokenCount = 1;
        Capture c;
        ASSERT_TRUE(writeTokensText(c.file, one));
        alone += c.close();
    }
    Capture c;
    ASSERT_TRUE(writeTokensText(c.file, rec));
    std::string all = c.close();
    EXPECT_GT(all.size(), 20 * bufferSize());
    EXPECT_TRUE(all == alone);
}

// The lines of text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Checks the DOT of the last run box by box against listTreeBoxes: box i is
// n<i>, its edge comes from n<parent> with its role, a missing part is the
// red "missing" box, and a node shows labels[i] when labels are given, else
// its record's id in the tooltip.
void checkDotAgainstBoxes(const SyntaxNode* program, const std::vector<std::string>* labels) {
    std::vector<TreeBox> boxes = listTreeBoxes(program, recording());
    Capture c;
    ASSERT_TRUE(writeTreeDot(c.file, program, recording(), labels));
    std::vector<std::string> lines = linesOf(c.close());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "}");
    std::size_t at = 4;  // after the graph's own lines
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TreeBox& b = boxes[i];
        ASSERT_LT(at, lines.size());
        const std::string& box = lines[at++];
        std::string name = "  n" + std::to_string(i) + " [label=\"";
        ASSERT_TRUE(startsWith(box, name)) << "box " << i << ": " << box;
        if (b.node == nullptr) {
            EXPECT_EQ(box, name + "missing\", style=dashed, color=red, fontcolor=red];");
        } else if (labels != nullptr) {
            EXPECT_TRUE(startsWith(box, name + "label " + std::to_string(i) + " \\\"q\\\"\\\\")) << box;
        } else {
            ASSERT_NE(b.record, nullptr);
            EXPECT_NE(box.find(", tooltip=\"node " + std::to_string(nodeId(recording(), *b.record)) + ": "),
                      std::string::npos)
                << box;
        }
        if (b.parent < 0) continue;
        ASSERT_LT(at, lines.size());
        std::string edge =
            "  n" + std::to_string(b.parent) + " -> n" + std::to_string(i) + " [label=\"" + treeRoleName(b.role) + "\"";
        EXPECT_TRUE(startsWith(lines[at++], edge)) << "box " << i << ": " << lines[at - 1];
    }
    EXPECT_EQ(at + 1, lines.size());
}

TEST(TreeDot, LargeTreeStreamedAsTheBoxesNumberIt) {
    // Nested ifs with and without else, loops, missing parts from errors,
    // and texts to escape, 30,000 statements deep in places.
    std::string s = mixedProgram(20000, 2);
    for (int i = 0; i < 300; ++i) s += "if x < 1 then repeat x := x + 1 until x > 9 end;\n";
    for (int i = 0; i < 300; ++i) s += "if x then do write 'a' while ; x := end;\n";
    s += "write 1\n";
    FrontEndResult run = parse(s, RECORD_NODES);
    ASSERT_NE(run.program, nullptr);
    std::vector<TreeBox> boxes = listTreeBoxes(run.program, recording());
    ASSERT_GT(boxes.size(), 40000u);
    std::size_t missing = 0;
    for (const TreeBox& b : boxes) missing += b.node == nullptr ? 1 : 0;
    EXPECT_GT(missing, 100u);
    checkDotAgainstBoxes(run.program, nullptr);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < boxes.size(); ++i) labels.push_back("label " + std::to_string(i) + " \"q\"\\");
    checkDotAgainstBoxes(run.program, &labels);
    EXPECT_FALSE(dumpRanOutOfMemory());
}

TEST(TreeDot, NoTreeIsOneMissingBox) {
    EXPECT_TRUE(listTreeBoxes(nullptr, recording()).size() == 1);
    Capture c;
    ASSERT_TRUE(writeTreeDot(c.file, nullptr, recording()));
    std::vector<std::string> lines = linesOf(c.close());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "  n0 [label=\"missing\", style=dashed, color=red, fontcolor=red];");
}

// Placed where it begins only when asked: the program's box shows its span's
// start (here line 3, after a comment and a blank line; it is made at the
// end, line 5), every other box and every tooltip as by default.
TEST(TreeDot, ProgramPlacedAtItsStartOnlyWhenAsked) {
    FrontEndResult run = parse("{ a comment }\n\nint x;\nx := 1\n", RECORD_NODES);
    ASSERT_NE(run.program, nullptr);
    Capture made;
    ASSERT_TRUE(writeTreeDot(made.file, run.program, recording()));
    Capture start;
    ASSERT_TRUE(writeTreeDot(start.file, run.program, recording(), nullptr, PLACE_PROGRAM_AT_START));
    std::vector<std::string> byDefault = linesOf(made.close());
    std::vector<std::string> asked = linesOf(start.close());
    ASSERT_EQ(byDefault.size(), asked.size());
    ASSERT_GT(asked.size(), 5u);
    EXPECT_TRUE(startsWith(byDefault[4], "  n0 [label=\"program\\n5:1\", tooltip=\"node ")) << byDefault[4];
    EXPECT_TRUE(startsWith(asked[4], "  n0 [label=\"program\\n3:1\", tooltip=\"node ")) << asked[4];
    EXPECT_EQ(byDefault[4].substr(byDefault[4].find(", tooltip")), asked[4].substr(asked[4].find(", tooltip")));
    for (std::size_t i = 5; i < asked.size(); ++i) EXPECT_EQ(byDefault[i], asked[i]) << "line " << i;
}

// The text trace written as the parse makes it is the one written from the
// events kept, byte for byte: valid and broken programs, line endings of
// every kind, the nesting halt, nothing at all, and a program larger than
// the output's buffer.
TEST(TraceText, StreamedAsKept) {
    std::string large = "int a, b;\n";
    for (int i = 0; i < 400; ++i) large += "if a < " + std::to_string(i) + " then b := (a + 1) * b else read a end;\n";
    const std::string sources[] = {
        large + "write b\n",
        "",
        "read x write x;\nwrite -1 @\nif x then\n",
        "int 1x;\r\nrepeat until ;\r end\n\n else 'open",
        "write " + std::string(1001, '(') + "x" + std::string(1001, ')') + "\n",
        "int a;\n" + std::string(300, ';') + "if a then do a := a - 1 while a > 0 end\n",
        "string s; s := '\xe4\xb8\xad\t\x01\x80'; write s \xff\n\twrite s",
    };
    for (const std::string& source : sources) {
        const FrontEndInput input{nullptr, source.data(), source.size(), "t.dxo"};
        runFrontEnd(input, {nullptr, static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE)});
        Capture kept;
        ASSERT_TRUE(writeTraceText(kept.file, recording()));
        std::string expected = kept.close();

        Capture streamed;
        bool ok = streamTraceText(
            streamed.file, source.data(), source.size(),
            [&]() -> const Recording* {
                runFrontEnd(input, {nullptr, RECORD_NODES});
                return &recording();
            },
            [&](TraceStream stream) -> const Recording& {
                runFrontEnd(input, {nullptr, static_cast<RecordSet>(RECORD_ERRORS | RECORD_TRACE), stream});
                return recording();
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(recording().eventCount, 0u) << "a streamed event was kept";
        std::string got = streamed.close();
        std::size_t same = 0;
        while (same < got.size() && same < expected.size() && got[same] == expected[same]) ++same;
        std::size_t from = same > 80 ? same - 80 : 0;
        ASSERT_TRUE(got == expected) << source.substr(0, 60) << ": from byte " << same << " the kept trace has "
                                     << expected.substr(from, 160) << ", the streamed one " << got.substr(from, 160);
        if (!source.empty()) {
            EXPECT_NE(expected.find("node #"), std::string::npos);
        }
    }
}

}  // namespace
