// The writers' containers: what they hold after growing, moving and joining,
// and a growth that cannot be had leaving them as they were with the flag
// raised (a size past what memory can hold, so no allocator is needed to fail).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "dump/memory.h"
#include "dump/walk.h"

TEST(Array, GrowsAndMovesWithoutLosingItems) {
    clearDumpOutOfMemory();
    Array<int> a;
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(a.push(i));
    Array<int> b(std::move(a));
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.items, nullptr);
    ASSERT_EQ(b.size(), 1000u);
    EXPECT_EQ(b[999], 999);
    b.pop();
    EXPECT_EQ(b.back(), 998);
    EXPECT_FALSE(dumpRanOutOfMemory());
}

TEST(Array, GrowthPastMemoryFailsAndKeepsTheItems) {
    clearDumpOutOfMemory();
    Array<std::uint64_t> a;
    ASSERT_TRUE(a.push(7));
    EXPECT_FALSE(a.reserve(SIZE_MAX / 4));
    EXPECT_TRUE(dumpRanOutOfMemory());
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], 7u);
    clearDumpOutOfMemory();
}

TEST(Text, JoinsAsStringsDo) {
    clearDumpOutOfMemory();
    Text t("#");
    t += "12";
    t += ' ';
    Text joined = "[" + t + "]" + Text("x");
    EXPECT_EQ(std::string(joined.data(), joined.size()), "[#12 ]x");
    joined = "again";
    EXPECT_STREQ(joined.c_str(), "again");
    Text empty;
    EXPECT_STREQ(empty.c_str(), "");
    std::string withZero("a\0b", 3);
    Text z;
    z.append(withZero.data(), withZero.size());
    EXPECT_EQ(z.size(), 3u);
    EXPECT_FALSE(dumpRanOutOfMemory());
}

TEST(Text, ValidUtf8ReplacesStrayBytes) {
    Text out;
    ASSERT_TRUE(validUtf8(out,
                          "a\xFF"
                          "b\xC3\xA9"));
    EXPECT_EQ(std::string(out.data(), out.size()),
              "a\xEF\xBF\xBD"
              "b\xC3\xA9");
}
