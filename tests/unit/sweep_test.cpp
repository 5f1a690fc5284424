// Memory exhaustion at every point: each example is parsed and printed once
// for every allocation it makes, with that one allocation failing. Each run
// must end normally with the out-of-memory message in its listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "parser/parser.h"
#include "tree/tree.h"

namespace {

std::string runFailing(const std::string& text, long k) {
    useSource(text);
    failAllocationAt(k);
    captureListing();
    printTree(parse());
    return takeListing();
}

TEST(MemorySweep, EveryAllocationOfEveryExample) {
    std::vector<std::filesystem::path> examples;
    for (const auto& e : std::filesystem::directory_iterator(DAXO_SOURCE_DIR "/examples")) {
        if (e.path().extension() == ".dxo") examples.push_back(e.path());
    }
    ASSERT_FALSE(examples.empty());
    for (const auto& path : examples) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string full = runFailing(text.str(), 0);
        long total = allocationCount();
        ASSERT_GT(total, 0);
        EXPECT_EQ(full.find("Out of memory"), std::string::npos);
        for (long k = 1; k <= total; ++k) {
            SCOPED_TRACE(k);
            std::string out = runFailing(text.str(), k);
            EXPECT_NE(out.find("Out of memory error at line "), std::string::npos);
            // Everything before the failing allocation is listed as in the full run.
            std::size_t at = out.find("Out of memory");
            EXPECT_EQ(out.substr(0, at), full.substr(0, at));
        }
    }
}

}  // namespace
