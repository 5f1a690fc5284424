// What the JSON writers format themselves rather than through RapidJSON:
// the numbers, against a table and against std::to_chars; the names they
// copy unescaped; and the blocks of pre-formatted JSON wherever they fall
// against the end of the output buffer, which a golden output of one size
// meets at one place only; and the trace streamed as the parse runs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/frontend.h"
#include "dump/decimal.h"
#include "dump/dump.h"
#include "dump/walk.h"

namespace {

template <typename Integer>
std::string decimal(Integer v) {
    char digits[MAX_DECIMAL + 1];
    char* end = writeDecimal(digits, v);
    return std::string(digits, static_cast<std::size_t>(end - digits));
}

template <typename Integer>
std::string standard(Integer v) {
    char digits[MAX_DECIMAL + 1];
    char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    return std::string(digits, static_cast<std::size_t>(end - digits));
}

TEST(Decimal, Table) {
    EXPECT_EQ(decimal(0), "0");
    EXPECT_EQ(decimal(9), "9");
    EXPECT_EQ(decimal(10), "10");
    EXPECT_EQ(decimal(99), "99");
    EXPECT_EQ(decimal(100), "100");
    EXPECT_EQ(decimal(101), "101");
    EXPECT_EQ(decimal(-1), "-1");
    EXPECT_EQ(decimal(-10), "-10");
    EXPECT_EQ(decimal(INT_MIN), "-2147483648");
    EXPECT_EQ(decimal(INT_MAX), "2147483647");
    EXPECT_EQ(decimal(4294967295ULL), "4294967295");  // the last below the 64-bit steps
    EXPECT_EQ(decimal(4294967296ULL), "4294967296");
    EXPECT_EQ(decimal(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(decimal(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(decimal(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(decimal(std::size_t{1048576}), "1048576");
}

// Every length and every point where the length changes, on both sides.
TEST(Decimal, AsTheStandardLibraryAroundEveryPowerOfTenAndTwo) {
    std::uint64_t ten = 1;
    for (int k = 0; k < 20; ++k, ten *= 10) {
        for (std::uint64_t v : {ten - 1, ten, ten + 1, ten * 2 - 1, ten * 5 + 7}) {
            ASSERT_EQ(decimal(v), standard(v)) << v;
            auto s = static_cast<long long>(v & LLONG_MAX);
            ASSERT_EQ(decimal(s), standard(s)) << s;
            ASSERT_EQ(decimal(-s), standard(-s)) << -s;
        }
    }
    for (int bit = 0; bit < 64; ++bit) {
        std::uint64_t two = std::uint64_t{1} << bit;
        for (std::uint64_t v : {two - 1, two, two + 1}) ASSERT_EQ(decimal(v), standard(v)) << v;
        auto small = static_cast<int>(two & INT_MAX);
        ASSERT_EQ(decimal(small), standard(small));
        ASSERT_EQ(decimal(-small), standard(-small));
    }
}

// The JSON writer copies walk.h's names into its blocks as they are, so
// each must be a short word of printable ASCII without a quote or a backslash.
bool plain(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (c < ' ' || c > '~' || c == '"' || c == '\\') return false;
    }
    return true;
}

TEST(JsonNames, AllPlain) {
    for (int role = 0; role <= ROLE_RIGHT + 1; ++role) EXPECT_TRUE(plain(roleName(static_cast<Role>(role)))) << role;
    for (int kind = -1; kind <= TOKEN_KIND_COUNT; ++kind) EXPECT_TRUE(plain(tokenKindName(kind))) << kind;
    SyntaxNode node{};
    for (int nodeKind = NODE_PROG; nodeKind <= NODE_EXP + 1; ++nodeKind) {
        for (int kind = -1; kind <= STMT_WRITE + 1; ++kind) {
            node.nodeKind = static_cast<NodeKind>(nodeKind);
            node.kind = kind;
            node.attribute.name = nullptr;
            EXPECT_TRUE(plain(nodeName(&node))) << nodeKind << " " << kind;
            Attribute a = attributeOf(&node);
            if (a.kind == ATTR_NONE) continue;
            EXPECT_TRUE(plain(a.key)) << nodeKind << " " << kind;
        }
    }
}

// A program whose every view is several output buffers long.
std::string program() {
    std::string p = "int a, b, c;\nstring s;\n";
    for (int i = 0; i < 60; ++i) {
        p += "if a < " + std::to_string(i * 37) + " then\n  s := 'x" + std::to_string(i) + "';\n  b := (a + " +
             std::to_string(i) + ") * c\nelse\n  repeat read a until a >= 1000000 end;\n";
    }
    return p + "write b\n";
}

using View = bool (*)(FILE*, const SyntaxNode*, const Recording&, const char*, JsonLayout);

std::string written(View view, const SyntaxNode* tree, const Recording& rec, const std::string& name,
                    JsonLayout layout) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return "";
    EXPECT_TRUE(view(out, tree, rec, name.c_str(), layout));
    std::fclose(out);
    std::string json(text != nullptr ? text : "", size);
    std::free(text);
    return json;
}

// The views, each taking the tree, so that one loop runs them all.
bool tree(FILE* f, const SyntaxNode* t, const Recording& r, const char* n, JsonLayout l) {
    return writeTreeJson(f, t, r, n, l);
}
bool flat(FILE* f, const SyntaxNode* t, const Recording& r, const char* n, JsonLayout l) {
    return writeTreeJsonFlat(f, t, r, n, l);
}
bool tokens(FILE* f, const SyntaxNode*, const Recording& r, const char* n, JsonLayout l) {
    return writeTokensJson(f, r, n, l);
}
bool trace(FILE* f, const SyntaxNode*, const Recording& r, const char* n, JsonLayout l) {
    return writeTraceJson(f, r, n, l);
}

// The file's name comes before everything else, so each longer name moves
// every block that follows one byte further along the buffer; what follows
// the name must stay the same, and the whole stay valid JSON.
TEST(JsonBlocks, TheSameWhereverTheBufferEnds) {
    std::string source = program();
    RecordSet what = static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE);
    const SyntaxNode* t = runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, what}).program;
    ASSERT_NE(t, nullptr);
    const Recording& rec = recording();
    for (View view : {tree, flat, tokens, trace}) {
        for (JsonLayout layout : {JSON_ONE_LINE, JSON_PRETTY}) {
            std::string first;
            // Every place within the largest block of the end on one line;
            // the layout for people writes byte by byte, so a sample there.
            std::size_t step = layout == JSON_PRETTY ? 17 : 1;
            for (std::size_t shift = 0; shift < 500; shift += step) {
                std::string name(shift + 1, 'n');
                std::string json = written(view, t, rec, name, layout);
                std::string field = (layout == JSON_PRETTY ? "\"file\": \"" : "\"file\":\"") + name + "\"";
                std::size_t at = json.find(field);
                ASSERT_NE(at, std::string::npos);
                std::string rest = json.substr(at + field.size());
                if (shift == 0) {
                    ASSERT_GT(rest.size(), 2u * 65536) << "the program is too small to cross the buffer's end";
                    rapidjson::Document d;
                    d.Parse(json.c_str(), json.size());
                    ASSERT_FALSE(d.HasParseError()) << "offset " << d.GetErrorOffset();
                    first = rest;
                } else if (rest != first) {
                    std::size_t i = 0;
                    while (i < rest.size() && i < first.size() && rest[i] == first[i]) ++i;
                    FAIL() << "a name of " << name.size() << " bytes changes the output " << i
                           << " bytes on: " << rest.substr(i > 40 ? i - 40 : 0, 80);
                }
            }
        }
    }
}

// The trace written as the parse makes it is the trace written from the
// events kept, byte for byte, and each exit names the node the node records
// give it; over valid and broken programs, the nesting halt and nothing at all.
TEST(JsonTrace, StreamedAsKept) {
    const std::string sources[] = {
        program(),
        "",
        "read x write x;\nwrite -1 @\nif x then\n",
        "int 1x; repeat until ; end else 'open",
        "write " + std::string(1001, '(') + "x" + std::string(1001, ')') + "\n",
        "int a;\n" + std::string(300, ';') + "if a then do a := a - 1 while a > 0 end\n",
    };
    RecordSet what = static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE);
    for (const std::string& source : sources) {
        const FrontEndInput input{nullptr, source.data(), source.size(), "t.dxo"};
        for (JsonLayout layout : {JSON_ONE_LINE, JSON_PRETTY}) {
            const SyntaxNode* t = runFrontEnd(input, {nullptr, what}).program;
            std::string kept = written(trace, t, recording(), "t.dxo", layout);
            std::vector<long long> ids = traceNodeIds(recording());

            char* text = nullptr;
            std::size_t size = 0;
            FILE* out = open_memstream(&text, &size);
            ASSERT_NE(out, nullptr);
            bool ok = streamTraceJson(out, "t.dxo", layout, [&](TraceStream stream) -> const Recording& {
                runFrontEnd(input, {nullptr, static_cast<RecordSet>(RECORD_ERRORS | RECORD_TRACE), stream});
                return recording();
            });
            std::fclose(out);
            std::string streamed(text != nullptr ? text : "", size);
            std::free(text);
            EXPECT_TRUE(ok);
            EXPECT_EQ(recording().eventCount, 0u) << "a streamed event was kept";
            std::size_t same = 0;
            while (same < streamed.size() && same < kept.size() && streamed[same] == kept[same]) ++same;
            std::size_t from = same > 80 ? same - 80 : 0;
            ASSERT_TRUE(streamed == kept)
                << source.substr(0, 60) << ": from byte " << same << " the kept trace has " << kept.substr(from, 160)
                << ", the streamed one " << streamed.substr(from, 160);

            rapidjson::Document d;
            d.Parse(kept.c_str(), kept.size());
            ASSERT_FALSE(d.HasParseError());
            const rapidjson::Value& events = d["events"];
            ASSERT_EQ(events.Size(), ids.size());
            long long exits = 0;
            for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
                if (std::string(events[i]["kind"].GetString()) != "exit") continue;
                const rapidjson::Value& node = events[i]["node"];
                ASSERT_EQ(node.IsNull() ? -1 : node.GetInt64(), ids[i]) << "event " << i;
                exits += ids[i] >= 0 ? 1 : 0;
            }
            if (!source.empty()) {
                EXPECT_GT(exits, 0);
            }
        }
    }
}

}  // namespace
