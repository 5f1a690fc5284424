// The catalogue of errors against the table of error sites: every site has
// its entry and every entry its site, under the same title; each entry's
// first example gives its code as the first error, with the rule and the
// expected tokens the entry names, and its last example gives none; and
// every code is produced by some golden test.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/frontend.h"
#include "dump/catalogue.h"
#include "dump/dump.h"
#include "parser/errors.h"

namespace {

std::vector<const CatalogueEntry*> entries() {
    std::size_t n = 0;
    const CatalogueEntry* all = catalogueEntries(n);
    std::vector<const CatalogueEntry*> list;
    for (std::size_t i = 0; i < n; ++i) list.push_back(&all[i]);
    return list;
}

std::vector<const ErrorSiteRow*> sites() {
    std::vector<const ErrorSiteRow*> list;
    for (int s = SITE_NONE + 1; s < ERROR_SITE_COUNT; ++s) list.push_back(errorSiteRow(s));
    return list;
}

// The fenced blocks of an entry: the language after the opening fence, and
// the lines between the fences joined by newlines, with none after the last.
struct Block {
    std::string language;
    std::string text;
};

std::vector<Block> blocks(const std::string& entry) {
    std::vector<Block> found;
    std::istringstream in(entry);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "```") == 0) {
            if (!inside) found.push_back({line.substr(3), ""});
            inside = !inside;
        } else if (inside) {
            std::string& text = found.back().text;
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return found;
}

// The text of the section under "## heading", up to the next heading, trimmed.
std::string section(const std::string& entry, const std::string& heading) {
    std::size_t at = entry.find("\n## " + heading + "\n");
    if (at == std::string::npos) return "";
    at += heading.size() + 5;
    std::size_t end = entry.find("\n#", at);
    std::string s = entry.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t first = s.find_first_not_of('\n');
    std::size_t last = s.find_last_not_of('\n');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The errors of a run over source.
std::vector<ErrorRecord> errorsOf(const std::string& source) {
    runFrontEnd({nullptr, source.data(), source.size(), "example.dxo"}, {nullptr, RECORD_ERRORS});
    const Recording& rec = recording();
    return std::vector<ErrorRecord>(rec.errors, rec.errors + rec.errorCount);
}

TEST(Catalogue, EverySiteHasAnEntry) {
    for (const ErrorSiteRow* s : sites()) {
        SCOPED_TRACE(s->code);
        EXPECT_NE(catalogueEntry(s->code), nullptr) << "no docs/errors/" << s->code << ".md";
    }
}

TEST(Catalogue, EveryEntryHasASiteAndItsTitle) {
    for (const CatalogueEntry* e : entries()) {
        SCOPED_TRACE(e->code);
        const ErrorSiteRow* s = errorSiteByCode(e->code);
        ASSERT_NE(s, nullptr) << "an entry with no site in parser/errors.cpp";
        std::string text(e->text, e->length);
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("# ") + s->code + ": " + s->title);
    }
}

TEST(Catalogue, CodesAreLettersThenDigitsAndNeverShared) {
    std::vector<std::string> seen;
    for (const ErrorSiteRow* s : sites()) {
        SCOPED_TRACE(s->code);
        std::string code = s->code;
        std::size_t digits = code.find_first_of("0123456789");
        ASSERT_NE(digits, 0u);
        ASSERT_NE(digits, std::string::npos);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), digits);
        EXPECT_EQ(code.find_first_not_of("0123456789", digits), std::string::npos);
        for (const std::string& other : seen) EXPECT_NE(other, code);
        seen.push_back(code);
    }
}

TEST(Catalogue, TheExampleGivesItsCodeFirst) {
    for (const CatalogueEntry* e : entries()) {
        SCOPED_TRACE(e->code);
        std::string text(e->text, e->length);
        std::vector<Block> b = blocks(text);
        ASSERT_GE(b.size(), 2u) << "an example and a fixed example";
        ASSERT_EQ(b.front().language, "dxo");
        std::vector<ErrorRecord> errors = errorsOf(b.front().text);
        ASSERT_FALSE(errors.empty()) << "the example gives no error";
        const ErrorRecord& first = errors.front();
        const char* code = errorCodeOf(first);
        ASSERT_NE(code, nullptr);
        EXPECT_STREQ(code, e->code) << "the first error is " << errorMessage(first);
        // What was expected, as the grammar has it and the report words it;
        // nothing for the scanner's and the halt.
        std::string expected = section(text, "Expected");
        const ErrorSiteRow* s = errorSiteByCode(e->code);
        EXPECT_EQ(first.expected, errorSiteExpected(*s));
        if (first.expected != 0) {
            EXPECT_EQ(expected, expectedWords(errorSiteExpected(*s)));
        } else {
            EXPECT_EQ(expected.compare(0, 22, "Nothing in particular:"), 0) << expected;
        }
        // The rule that reported, with its production as the trace prints it.
        if (s->kind == ERROR_SYNTAX && s->rule >= 0) {
            const Production* p = production(s->rule);
            EXPECT_EQ(section(text, "Rule"), std::string("`") + p->rule + "`: `" + p->body + "`");
        }
        for (const char* heading : {"What the parser did", "How to fix it"}) {
            EXPECT_FALSE(section(text, heading).empty()) << "no section " << heading;
        }
    }
}

TEST(Catalogue, TheFixedExampleGivesNoError) {
    for (const CatalogueEntry* e : entries()) {
        SCOPED_TRACE(e->code);
        std::vector<Block> b = blocks(std::string(e->text, e->length));
        ASSERT_GE(b.size(), 2u);
        ASSERT_EQ(b.back().language, "dxo");
        for (const ErrorRecord& r : errorsOf(b.back().text)) ADD_FAILURE() << errorMessage(r);
    }
}

// A golden --errors=json file holds the code of each error its test produces.
TEST(Catalogue, EveryCodeIsProducedByAGoldenTest) {
    std::string folder = std::string(DAXO_SOURCE_DIR) + "/dump/tests/golden";
    DIR* d = opendir(folder.c_str());
    ASSERT_NE(d, nullptr) << folder;
    std::string all;
    while (dirent* f = readdir(d)) {
        std::string name = f->d_name;
        if (name.size() < 12 || name.compare(name.size() - 12, 12, ".errors.json") != 0) continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    closedir(d);
    for (const ErrorSiteRow* s : sites()) {
        SCOPED_TRACE(s->code);
        EXPECT_NE(all.find(std::string("\"code\":\"") + s->code + "\""), std::string::npos)
            << "no golden test produces " << s->code;
    }
}

}  // namespace
