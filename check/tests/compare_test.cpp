// Every byte edit of every golden listing, run through the compare in
// process: one byte inserted before each byte and at the end (a letter and
// a blank), each byte deleted, each byte changed. The reported line, column,
// section (and, for echo and trace lines, source line) are the place of the
// edit, and the kind too where the edit alone decides it; the unedited
// listing is reported the same. mutations.py runs the line edits, and a
// byte edit at one column a line, through the command line; every byte that
// way would be a process per edit.
//
// The expected side is the golden listing itself, which the listing tests
// hold equal to daxo's. Each edit's place is worked out here from the edit:
// an insert of b at p first departs past the run of b's from p, a delete at
// p past the run of that byte, a change at p itself. Sections come from the
// listing's layout, as in mutations.py.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/compare.h"

namespace {

struct Edit {
    std::string label;
    std::string mutated;
    std::size_t place;  // index in the listing of the first byte the edit departs at
    const char* kind;   // nullptr where the edit alone does not decide it
};

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The index of the first byte past the run of b's that starts at p.
std::size_t pastRun(const std::string& data, std::size_t p, char b) {
    while (p < data.size() && data[p] == b) p++;
    return p;
}

std::vector<Edit> byteEdits(const std::string& data) {
    std::vector<Edit> edits;
    std::size_t n = data.size();
    for (std::size_t p = 0; p <= n; p++) {
        std::string at = std::to_string(p);
        for (char b : {'x', ' '}) {
            std::size_t place = pastRun(data, p, b);
            const char* kind = place == n ? "extra lines" : b == ' ' ? "whitespace only" : "text";
            edits.push_back({std::string("insert '") + b + "' before byte " + at,
                             data.substr(0, p) + b + data.substr(p), place, kind});
        }
        if (p == n) break;
        char old = data[p];
        // A delete departs where the run of old's ends: there the listing
        // has old and the edit has the byte after the run.
        std::size_t place = pastRun(data, p, old) - 1;
        const char* kind = "text";
        if (old == '\n') {
            if (place == n - 1) {
                // The last newline: the line is there without it, unless it was an empty line.
                kind = place > 0 && data[place - 1] == '\n' ? "missing lines" : "line ending";
            } else {
                // The line goes on with the next one, which is not empty.
                std::size_t end = data.find('\n', place + 1);
                std::string next = data.substr(place + 1, end - place - 1);
                if (next == "\r") {
                    kind = "line ending";
                } else if (std::all_of(next.begin(), next.end(), isWhitespace)) {
                    kind = "whitespace only";
                }
            }
        } else if (isWhitespace(old)) {
            kind = old == '\r' && data[place + 1] == '\n' ? "line ending" : "whitespace only";
        }
        edits.push_back({"delete byte " + at, data.substr(0, p) + data.substr(p + 1), place, kind});
        char now = old == '\n' || (!isWhitespace(old) && old != '#') ? '#' : old == '#' ? '%' : old == ' ' ? '\t' : ' ';
        kind = isWhitespace(old) ? "whitespace only" : "text";
        edits.push_back({"change byte " + at, data.substr(0, p) + now + data.substr(p + 1), p, kind});
    }
    return edits;
}

std::vector<std::string> linesOf(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < data.size()) {
        std::size_t nl = data.find('\n', from);
        if (nl == std::string::npos) nl = data.size();
        lines.push_back(data.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The number before the ':' after a tab or after leading blanks, or -1.
long long numberedLine(const std::string& l) {
    std::size_t i = startsWith(l, "\t") ? 1 : l.find_first_not_of(' ');
    if (i == std::string::npos) return -1;
    std::size_t j = l.find_first_not_of("0123456789", i);
    if (j == i || j == std::string::npos || l[j] != ':') return -1;
    return std::stoll(l.substr(i, j - i));
}

struct Place {
    std::string section;
    long long sourceLine;  // for echo and trace lines; -1 otherwise
};

// Each line's section from the layout: the banner's two lines; trace lines
// after a tab; the line after a ">>>" report that starts with six blanks is
// the report's; source lines as "%4d: "; the tree from "Syntax tree:" (and
// the empty line before it) on; the rest reports.
std::vector<Place> sectionsOf(const std::string& data) {
    std::vector<std::string> lines = linesOf(data);
    std::size_t treeAt = std::find(lines.begin(), lines.end(), "Syntax tree:") - lines.begin();
    std::vector<Place> out;
    for (std::size_t i = 0; i < lines.size(); i++) {
        const std::string& l = lines[i];
        long long number = numberedLine(l);
        if (i < 2) {
            out.push_back({"banner", -1});
        } else if (i >= treeAt || (i + 1 == treeAt && l.empty())) {
            out.push_back({"tree", -1});
        } else if (startsWith(l, "\t")) {
            out.push_back({"trace", number});
        } else if (startsWith(lines[i - 1], ">>>") && startsWith(l, "      ")) {
            out.push_back({"error", -1});
        } else if (number >= 0) {
            out.push_back({"echo", number});
        } else {
            out.push_back({"error", -1});
        }
    }
    return out;
}

// A file in memory holding text, read from its start.
void refill(int fd, const std::string& text) {
    ASSERT_EQ(ftruncate(fd, 0), 0);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
}

Comparison compareTexts(int expectedFd, int gotFd, int bannerExtra) {
    EXPECT_EQ(lseek(expectedFd, 0, SEEK_SET), 0);
    Input expected;
    expected.fd = expectedFd;
    Input got;
    got.fd = gotFd;
    const bool graded[SECTION_COUNT] = {true, true, true, true, true};
    return compareListings(expected, got, graded, bannerExtra);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> goldenListings() {
    std::vector<std::string> names;
    DIR* dir = opendir(DAXO_LISTINGS_DIR);
    if (dir == nullptr) return names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".out") == 0) names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CompareMutations, EveryByteEditReportedAtItsPlace) {
    std::vector<std::string> names = goldenListings();
    ASSERT_FALSE(names.empty()) << "no listings in " << DAXO_LISTINGS_DIR;
    int expectedFd = memfd_create("expected", 0);
    int gotFd = memfd_create("got", 0);
    ASSERT_GE(expectedFd, 0);
    ASSERT_GE(gotFd, 0);
    long long edits = 0;
    long long wrong = 0;
    auto fail = [&wrong](const std::string& what) {
        if (++wrong <= 40) ADD_FAILURE() << what;
    };
    for (const std::string& name : names) {
        std::string data = readFile(std::string(DAXO_LISTINGS_DIR) + "/" + name);
        std::vector<std::string> lines = linesOf(data);
        ASSERT_GE(lines.size(), 2U) << name;
        ASSERT_TRUE(startsWith(lines[1], "DAXO COMPILATION: ")) << name;
        int bannerExtra = bannerExtraLines(lines[1].c_str());
        std::vector<Place> places = sectionsOf(data);
        refill(expectedFd, data);

        refill(gotFd, data);
        Comparison same = compareTexts(expectedFd, gotFd, bannerExtra);
        if (!same.same) fail(name + ", unedited: reported different");
        for (int i = 0; i < SECTION_COUNT; i++)
            if (!same.sectionSame[i]) fail(name + ", unedited: section " + sectionName(Section(i)) + " differs");

        for (const Edit& edit : byteEdits(data)) {
            edits++;
            refill(gotFd, edit.mutated);
            Comparison c = compareTexts(expectedFd, gotFd, bannerExtra);
            std::string where = name + ", " + edit.label + ": ";
            if (c.same) {
                fail(where + "reported equal");
                continue;
            }
            std::size_t nl = edit.place == 0 ? std::string::npos : data.rfind('\n', edit.place - 1);
            std::size_t lineStart = nl == std::string::npos ? 0 : nl + 1;
            long long line = std::count(data.begin(), data.begin() + static_cast<long>(edit.place), '\n') + 1;
            long long column = static_cast<long long>(edit.place - lineStart) + 1;
            Place place =
                line <= static_cast<long long>(places.size()) ? places[line - 1] : sectionsOf(edit.mutated)[line - 1];
            const DiffLine& at = c.expected.present ? c.expected : c.got;
            std::string reported = std::to_string(c.line) + ":" + std::to_string(c.column) + " " +
                                   sectionName(at.section) + " (source line " + std::to_string(at.sourceLine) + ")";
            std::string wanted = std::to_string(line) + ":" + std::to_string(column) + " " + place.section;
            bool right = c.line == line && c.column == column && place.section == sectionName(at.section);
            if (c.expected.present && (place.section == "echo" || place.section == "trace")) {
                wanted += " (source line " + std::to_string(place.sourceLine) + ")";
                right = right && at.sourceLine == place.sourceLine;
            }
            if (!right) fail(where + "reported at " + reported + ", the edit is at " + wanted);
            if (edit.kind != nullptr && std::strcmp(diffKindName(c.kind), edit.kind) != 0)
                fail(where + "kind " + diffKindName(c.kind) + ", the edit makes " + edit.kind);
        }
    }
    close(expectedFd);
    close(gotFd);
    EXPECT_EQ(wrong, 0) << "of " << edits << " byte edits";
    std::printf("%lld byte edits of %zu listings\n", edits, names.size());
}

const bool ALL_GRADED[SECTION_COUNT] = {true, true, true, true, true};

// Two listings held in memory, compared.
Comparison compareBytes(const std::string& expected, const std::string& got,
                        const bool graded[SECTION_COUNT] = ALL_GRADED) {
    Input e;
    e.bytes = expected.data();
    e.length = expected.size();
    Input g;
    g.bytes = got.data();
    g.length = got.size();
    return compareListings(e, g, graded, 0);
}

const char SMALL[] =
    "\nDAXO COMPILATION: t.dxo\n"
    "   1: x := y\n"
    "\t1: ID, name= x\n"
    "\t1: :=\n"
    "\n>>> Syntax error at line 1: unexpected token -> ID, name= y\n"
    "\t1: ID, name= y\n"
    "\t2: EOF\n"
    "\nSyntax tree:\n"
    "  Program\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The first difference of small listings: where it is, and the section each
// side's line is in (a got line of no form of its own goes with the line
// before it, as that line was placed on the got side).
TEST(CompareFirstDifference, PlacedOnEachSide) {
    struct Case {
        const char* name;
        std::string got;
        long long line;
        long long column;
        const char* expected;
        const char* gotSection;
    } cases[] = {
        {"a report's marker broken after its empty line", replaced(SMALL, ">>> Syntax", ">>x Syntax"), 7, 3, "error",
         "trace"},
        {"the tree's header misspelt", replaced(SMALL, "Syntax tree:", "Syntax tree;"), 11, 12, "tree", "trace"},
        {"a stray line among the trace", replaced(SMALL, "\t1: :=\n", "\t1: :=\ndebug\n"), 6, 1, "error", "trace"},
        {"an echo line's number", replaced(SMALL, "   1: x", "   2: x"), 3, 4, "echo", "echo"},
    };
    for (const Case& k : cases) {
        Comparison c = compareBytes(SMALL, k.got);
        EXPECT_FALSE(c.same) << k.name;
        EXPECT_EQ(c.line, k.line) << k.name;
        EXPECT_EQ(c.column, k.column) << k.name;
        EXPECT_STREQ(sectionName(c.expected.section), k.expected) << k.name;
        EXPECT_STREQ(sectionName(c.got.section), k.gotSection) << k.name;
    }
}

// The sections of the expected listing, a got line aligned with them: a
// line the student adds falls in the section of the expected line before
// it, whatever its form; a line left out counts in its own; a moved line
// in both. The verdicts are one letter a section, in order (banner, echo,
// trace, error, tree): s for same, d for differs, - for not graded. With
// the echo and the trace alone graded, a line falling among the lines of
// a section not graded fails nothing.
TEST(CompareAlignment, SectionVerdicts) {
    const std::string banner = "\nDAXO COMPILATION: t.dxo\n";
    const std::string report = "\n>>> Syntax error at line 1: unexpected token -> ID, name= y\n";
    const std::string changedEcho = replaced(SMALL, "x := y\n", "x := z\n");
    const bool echoTrace[SECTION_COUNT] = {false, true, true, false, false};
    struct Case {
        const char* name;
        std::string got;
        const char* verdicts;
        const bool* graded;
    } cases[] = {
        {"a stray line after the banner", replaced(SMALL, "t.dxo\n", "t.dxo\nhello\n"), "dssss", ALL_GRADED},
        {"a stray line after an echo line", replaced(SMALL, "x := y\n", "x := y\ndebug: x\n"), "sdsss", ALL_GRADED},
        {"a stray line among the trace", replaced(SMALL, "\t1: :=\n", "debug: x\n\t1: :=\n"), "ssdss", ALL_GRADED},
        {"an echo-like line among the trace", replaced(SMALL, "\t1: :=\n", "   7: debug\n\t1: :=\n"), "ssdss",
         ALL_GRADED},
        {"a blank line among the trace", replaced(SMALL, "\t1: :=\n", "\n\t1: :=\n"), "ssdss", ALL_GRADED},
        {"a stray line after the report", replaced(SMALL, "name= y\n\t1", "name= y\noops\n\t1"), "sssds", ALL_GRADED},
        {"a stray line at the tree's end", std::string(SMALL) + "debug\n", "ssssd", ALL_GRADED},
        {"a stray line before the listing", "debug\n" + std::string(SMALL), "dssss", ALL_GRADED},
        {"the banner twice", banner + SMALL, "dssss", ALL_GRADED},
        {"a trace line left out", replaced(SMALL, "\t1: :=\n", ""), "ssdss", ALL_GRADED},
        {"the echo line left out", replaced(SMALL, "   1: x := y\n", ""), "sdsss", ALL_GRADED},
        {"the report left out", replaced(SMALL, report, ""), "sssds", ALL_GRADED},
        // Fewer lines move when the trace line is taken as the one that moved.
        {"the report a trace line late", replaced(replaced(SMALL, report, ""), "\t2: EOF\n", report + "\t2: EOF\n"),
         "ssdss", ALL_GRADED},
        // The report falls after the banner, and is missing from its place.
        {"the report before the echo", replaced(replaced(SMALL, report, ""), "   1:", report.substr(1) + "   1:"),
         "dssds", ALL_GRADED},
        {"a trace line changed", replaced(SMALL, "\t1: :=\n", "\t1: =\n"), "ssdss", ALL_GRADED},
        {"the tree cut short", replaced(SMALL, "  Program\n", ""), "ssssd", ALL_GRADED},
        {"nothing", "", "ddddd", ALL_GRADED},
        {"graded: a stray line among the trace", replaced(SMALL, "\t1: :=\n", "debug: x\n\t1: :=\n"), "-sd--",
         echoTrace},
        {"graded: a stray line after the report", replaced(SMALL, "name= y\n\t1", "name= y\noops\n\t1"), "-ss--",
         echoTrace},
        {"graded: a stray line at the tree's end", std::string(SMALL) + "debug\n", "-ss--", echoTrace},
        {"graded: an echo-like line among the trace", replaced(SMALL, "\t1: :=\n", "   1: x := y\n\t1: :=\n"), "-sd--",
         echoTrace},
        {"graded: the same after a difference", replaced(changedEcho, "\t1: :=\n", "   1: x := y\n\t1: :=\n"), "-dd--",
         echoTrace},
    };
    for (const Case& k : cases) {
        Comparison c = compareBytes(SMALL, k.got, k.graded);
        std::string verdicts;
        for (int i = 0; i < SECTION_COUNT; i++) {
            verdicts += !k.graded[i] ? '-' : c.sectionSame[i] ? 's' : 'd';
            if (k.graded[i]) {
                EXPECT_TRUE(c.sectionSeen[i]) << k.name << ": " << sectionName(Section(i));
            }
        }
        EXPECT_EQ(verdicts, k.verdicts) << k.name;
        EXPECT_EQ(c.same, verdicts.find('d') == std::string::npos) << k.name;
    }
}

// A listing of a few MiB in daxo's layout, far larger than the compare's
// buffer: statements with their traces, a run of comment lines with no
// token long enough to fill the buffer, source lines numbered past 9999
// (they start with a digit), and, where firstErrorAt is not -1, reports from
// that byte on (some with the line after them, one with a line starting
// like the tree's header), then the tree.
std::string largeListing(long long firstErrorAt, std::size_t size, unsigned seed) {
    std::string out = "\nDAXO COMPILATION: large.dxo\n";
    unsigned state = seed;
    auto next = [&state]() {
        state = state * 1103515245U + 12345U;
        return (state >> 16) % 100;
    };
    int line = 1;
    char buf[128];
    auto echo = [&](const char* text) {
        std::snprintf(buf, sizeof buf, "%4d: %s\n", line, text);
        out += buf;
    };
    auto trace = [&](const char* token) {
        std::snprintf(buf, sizeof buf, "\t%d: %s\n", line, token);
        out += buf;
    };
    bool longRunDone = false;
    while (out.size() < size) {
        unsigned pick = next();
        if (!longRunDone && out.size() > size / 8) {
            // More bytes without a trace line than the buffer holds.
            for (int i = 0; i < 5000; i++, line++) echo("{ a long comment, with no token on its line at all }");
            longRunDone = true;
        } else if (firstErrorAt >= 0 && static_cast<long long>(out.size()) >= firstErrorAt && pick < 10) {
            echo("x := := 1;");
            trace("ID, name= x");
            trace(":=");
            std::snprintf(buf, sizeof buf, "\n>>> Syntax error at line %d: unexpected token -> :=\n", line);
            out += buf;
            if (pick < 3) {
                out += "Scanner Bug: state= 9\n";
            } else {
                std::snprintf(buf, sizeof buf, "      \t%d: :=\n", line);
                out += buf;
            }
            trace("INT, val= 1");
            trace(";");
            line++;
        } else if (pick < 20) {
            echo("");
            line++;
        } else {
            echo("x := x + 1;");
            trace("ID, name= x");
            trace(":=");
            trace("ID, name= x");
            trace("+");
            trace("INT, val= 1");
            trace(";");
            line++;
        }
    }
    trace("EOF");
    out += "\nSyntax tree:\n  Program\n";
    while (out.size() < size + size / 4)
        out += "    Assign to: x\n      Op: +\n        Id: x\n        Const: Integer: 1\n";
    return out;
}

// The edits of a large listing at and around each of the buffer's
// boundaries (and at some other bytes), and the unedited listing, reported
// as on a small one: the fast path over an equal body must leave each side
// in the state that placing every line would have.
TEST(CompareLarge, EditsAcrossTheBufferReportedAtTheirPlace) {
    int expectedFd = memfd_create("expected", 0);
    int gotFd = memfd_create("got", 0);
    ASSERT_GE(expectedFd, 0);
    ASSERT_GE(gotFd, 0);
    const std::size_t size = 3 << 19;
    struct Variant {
        const char* name;
        long long firstErrorAt;
    } variants[] = {{"reports throughout", 0}, {"first report past the first 768 KiB", 3 << 18}, {"no report", -1}};
    for (const Variant& v : variants) {
        std::string data = largeListing(v.firstErrorAt, size, 7);
        std::vector<Place> places = sectionsOf(data);
        refill(expectedFd, data);
        refill(gotFd, data);
        Comparison same = compareTexts(expectedFd, gotFd, 0);
        EXPECT_TRUE(same.same) << v.name;
        bool has[SECTION_COUNT] = {};
        for (const Place& pl : places) {
            Section s;
            ASSERT_TRUE(findSection(pl.section, s));
            has[s] = true;
        }
        for (int i = 0; i < SECTION_COUNT; i++) {
            EXPECT_TRUE(same.sectionSame[i]) << v.name << ": " << sectionName(Section(i));
            EXPECT_EQ(same.sectionSeen[i], has[i]) << v.name << ": seen " << sectionName(Section(i));
        }

        std::vector<long long> tracesBefore(places.size() + 1, 0);
        for (std::size_t i = 0; i < places.size(); i++)
            tracesBefore[i + 1] = tracesBefore[i] + (places[i].section == "trace" ? 1 : 0);
        std::vector<std::size_t> at;
        for (std::size_t b = 1 << 17; b < data.size(); b += 1 << 17) {
            for (std::size_t d : {0, 1, 40, 1152, 2000}) {
                if (b >= d) at.push_back(b - d);
                if (b + d < data.size()) at.push_back(b + d);
            }
        }
        for (std::size_t k = 1; k < 20; k++) at.push_back(data.size() * k / 20);
        at.push_back(data.size() - 1);
        for (std::size_t p : at) {
            char old = data[p];
            std::size_t deleted = pastRun(data, p, old) - 1;
            std::size_t inserted = pastRun(data, p, 'x');
            char now = old == '#' ? '%' : '#';
            const Edit edits[] = {
                {"change byte " + std::to_string(p), data.substr(0, p) + now + data.substr(p + 1), p, nullptr},
                {"delete byte " + std::to_string(p), data.substr(0, p) + data.substr(p + 1), deleted, nullptr},
                {"insert before byte " + std::to_string(p), data.substr(0, p) + 'x' + data.substr(p), inserted,
                 nullptr},
            };
            for (const Edit& edit : edits) {
                refill(gotFd, edit.mutated);
                Comparison c = compareTexts(expectedFd, gotFd, 0);
                std::string where = std::string(v.name) + ", " + edit.label;
                ASSERT_FALSE(c.same) << where;
                std::size_t nl = edit.place == 0 ? std::string::npos : data.rfind('\n', edit.place - 1);
                std::size_t lineStart = nl == std::string::npos ? 0 : nl + 1;
                long long line = std::count(data.begin(), data.begin() + static_cast<long>(edit.place), '\n') + 1;
                long long column = static_cast<long long>(edit.place - lineStart) + 1;
                const DiffLine& e = c.expected;
                ASSERT_TRUE(e.present) << where;
                const Place& place = places[static_cast<std::size_t>(line - 1)];
                EXPECT_EQ(c.line, line) << where;
                EXPECT_EQ(c.column, column) << where;
                EXPECT_EQ(sectionName(e.section), place.section) << where << ", line " << line;
                if (place.section == "echo" || place.section == "trace") {
                    EXPECT_EQ(e.sourceLine, place.sourceLine) << where;
                }
                EXPECT_EQ(e.tracesBefore, tracesBefore[static_cast<std::size_t>(line - 1)]) << where;
            }
        }
    }
    close(expectedFd);
    close(gotFd);
}

// The same through pipes written in small pieces, as a program's output
// comes: each side's reads then end at other places than the buffer's.
TEST(CompareLarge, ReadInSmallPiecesReportedAtTheirPlace) {
    std::string data = largeListing(0, 3 << 19, 11);
    auto compareThroughPipes = [&data](const std::string& got) {
        int e[2];
        int g[2];
        EXPECT_EQ(pipe(e), 0);
        EXPECT_EQ(pipe(g), 0);
        auto writeInPieces = [](int fd, const std::string& text, std::size_t piece) {
            for (std::size_t done = 0; done < text.size();) {
                ssize_t n = write(fd, text.data() + done, std::min(piece, text.size() - done));
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            close(fd);
        };
        std::thread expectedWriter(writeInPieces, e[1], std::cref(data), 997);
        std::thread gotWriter(writeInPieces, g[1], std::cref(got), 4093);
        Input expected;
        expected.fd = e[0];
        Input gotIn;
        gotIn.fd = g[0];
        Comparison c = compareListings(expected, gotIn, ALL_GRADED, 0);
        expectedWriter.join();
        gotWriter.join();
        close(e[0]);
        close(g[0]);
        return c;
    };
    Comparison same = compareThroughPipes(data);
    EXPECT_TRUE(same.same);
    std::vector<Place> places = sectionsOf(data);
    for (std::size_t k = 1; k < 24; k++) {
        std::size_t p = data.size() * k / 24;
        std::string got = data.substr(0, p) + '#' + data.substr(p + 1);
        if (data[p] == '#') continue;
        Comparison c = compareThroughPipes(got);
        std::string where = "change byte " + std::to_string(p);
        ASSERT_FALSE(c.same) << where;
        long long line = std::count(data.begin(), data.begin() + static_cast<long>(p), '\n') + 1;
        std::size_t nl = data.rfind('\n', p - 1);
        EXPECT_EQ(c.line, line) << where;
        EXPECT_EQ(c.column, static_cast<long long>(p - nl)) << where;
        EXPECT_EQ(sectionName(c.expected.section), places[static_cast<std::size_t>(line - 1)].section) << where;
    }
}

}  // namespace
