// The five report formats. JSON goes through RapidJSON's streaming writer;
// TAP, JUnit XML and the text are line formats written here, every text in
// them escaped on the way: in the text report what a terminal would act on
// (control, bidirectional and separator code points) is shown as an escape,
// as daxo-dump's text views show it; a YAML string escapes what YAML reads as
// a line break; XML holds no character that XML 1.0 forbids.
#include "check/report.h"

#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dump/unicode.h"
#include "tools/outofmemory.h"
#include "utf8/utf8.h"

namespace {

constexpr std::size_t SHOWN_BEFORE = 60;  // bytes of a line shown before the column in the text report
constexpr std::size_t SHOWN_AFTER = 60;
constexpr std::size_t STREAM_BUFFER_SIZE = 65536;
constexpr double SCORE_PLACES = 10000;  // scores and times rounded to 4 places, with no float noise
constexpr char32_t NEXT_LINE = 0x85;    // YAML reads U+0085, U+2028 and U+2029 as line breaks
constexpr char32_t LINE_SEPARATOR = 0x2028;
constexpr char32_t PARAGRAPH_SEPARATOR = 0x2029;
constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;
constexpr char32_t LAST_C1 = 0x9F;
constexpr char32_t NOT_A_CHARACTER = 0xFFFE;  // and U+FFFF: neither may stand in XML 1.0
const char UNSANDBOXED[] =
    "warning: the cases ran without the sandbox (--sandbox=none): a program could have changed its grade";

// RapidJSON's own allocator hands its writer a null pointer when memory runs
// out, and the writer uses it; this one ends daxo-check with the message,
// as a failed allocation of the C++ library's does.
struct EndingAllocator {
    [[maybe_unused]] static const bool kNeedFree = true;  // RapidJSON's name: Free must be called
    static void* Malloc(std::size_t size) { return size == 0 ? nullptr : Realloc(nullptr, 0, size); }
    static void* Realloc(void* old, std::size_t /*oldSize*/, std::size_t newSize) {
        if (newSize == 0) {
            std::free(old);
            return nullptr;
        }
        void* p = std::realloc(old, newSize);
        if (p == nullptr) endOutOfMemory();
        return p;
    }
    static void Free(void* p) { std::free(p); }
};

using Writer = rapidjson::Writer<rapidjson::FileWriteStream, rapidjson::UTF8<>, rapidjson::UTF8<>, EndingAllocator>;

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string validUtf8(const std::string& t) {
    std::string valid;
    // The repaired text arrives in pieces, appended by length rather than as C strings, so zero
    // bytes inside it are kept.
    repairUtf8(t.data(), t.size(), [&valid](const char* piece, std::size_t n) {
        valid.append(piece, n);
        return true;
    });
    return valid;
}

double rounded(double x) { return std::round(x * SCORE_PLACES) / SCORE_PLACES; }

// Calls put(cp, bytes, length) for each code point of t; a byte that is not
// part of valid UTF-8 comes as itself (cp below U+0100) with length 1 and
// `invalid` set.
template <typename Put>
void eachCodePoint(const std::string& t, Put put) {
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    for (std::size_t i = 0; i < t.size();) {
        char32_t cp = p[i];
        std::size_t len = decodeUtf8(p + i, t.size() - i, &cp);
        bool invalid = len == 0;
        if (invalid) len = 1;
        put(cp, t.data() + i, len, invalid);
        i += len;
    }
}

// A name or a student's text as the text report shows it: every code point
// a terminal would act on, or that would hide or reorder what follows
// (control, format, bidirectional, separators), and every byte that is not
// valid UTF-8, as an escape (\x1b, \u202e); newlines too unless kept.
std::string visibleText(const std::string& t, bool keepNewlines = false) {
    std::string r;
    eachCodePoint(t, [&r, keepNewlines](char32_t cp, const char* bytes, std::size_t len, bool invalid) {
        if (keepNewlines && cp == '\n' && !invalid) {
            r += '\n';
        } else if (invalid || cp < ' ' || cp == DEL || charClass(cp) == CHAR_ESCAPED) {
            char escape[MAX_ESCAPE];
            r.append(escape, writeEscape(escape, cp, HEX_LOWER));
        } else {
            r.append(bytes, len);
        }
    });
    return r;
}

// One byte as the text report shows it: blanks, tabs, CRs and zero bytes as
// symbols of one column, other control bytes and non-ASCII bytes as \xNN.
std::string visibleByte(unsigned char c) {
    switch (c) {
    case ' ': return "\xC2\xB7";       // middle dot
    case '\t': return "\xE2\x86\x92";  // rightwards arrow
    case '\r': return "\xE2\x90\x8D";  // symbol for carriage return
    case '\0': return "\xE2\x90\x80";  // symbol for null
    default: break;
    }
    if (c < ' ' || c >= DEL) {
        char hex[MAX_ESCAPE];
        return std::string(hex, writeEscape(hex, c, HEX_UPPER));
    }
    return std::string(1, static_cast<char>(c));
}

// The part of a line shown in the text report, and the display column of the difference within it.
std::string shownLine(const DiffLine& d, long long column, std::size_t& caret) {
    caret = 0;
    if (!d.present) return "(the listing has ended)";
    // at is the offset of the difference within d.text, whose first byte is at textColumn. With
    // column 200 and textColumn 101, at is 99, from is 39 and to is at most 159.
    std::size_t at = column > d.textColumn ? static_cast<std::size_t>(column - d.textColumn) : 0;
    std::size_t from = at > SHOWN_BEFORE ? at - SHOWN_BEFORE : 0;
    std::size_t to = std::min(d.text.size(), at + SHOWN_AFTER);
    std::string r;
    // The dots stand for bytes dropped here or already dropped when the window was cut, and the
    // caret moves right by their three columns.
    if (from > 0 || d.textColumn > 1) {
        r += "...";
        caret += 3;
    }
    for (std::size_t i = from; i < to; i++) {
        std::string v = visibleByte(static_cast<unsigned char>(d.text[i]));
        // Adds display columns, not bytes: an escape such as \x1B counts 4, a blank drawn as a
        // two-byte dot counts 1. A real backslash also starts with a backslash, but its size is 1,
        // so it counts right too.
        if (i < at) caret += v[0] == '\\' ? v.size() : 1;
        r += v;
    }
    // The cut is tested first, because only a line shown to its real end can say whether a newline
    // follows. That mark is what makes a difference in the newline itself visible.
    if (to < d.text.size() || d.cut) {
        r += "...";
    } else if (d.terminated) {
        r += "\xE2\x86\xB5";  // downwards arrow with corner leftwards: the newline
    } else {
        r += " (no newline at the end)";
    }
    return r;
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGPIPE: return "SIGPIPE";
    case SIGINT: return "SIGINT";
    case SIGXFSZ: return "SIGXFSZ";
    case SIGXCPU: return "SIGXCPU";
    default: return "";
    }
}

// "line 4, column 12: differs in trace (source line 2, token ...): whitespace only"
std::string differenceHead(const Comparison& c, bool hide) {
    const DiffLine& where = c.expected.present ? c.expected : c.got;
    std::string r = "differs in ";
    r += sectionName(where.section);
    std::string about;
    if (where.sourceLine >= 0) about = "source line " + std::to_string(where.sourceLine);
    if (!hide && c.expected.present && !c.expected.token.empty()) {
        if (!about.empty()) about += ", ";
        about += "token \"" + visibleText(c.expected.token) + "\"";
    }
    if (!about.empty()) r += " (" + about + ")";
    r += ": ";
    r += diffKindName(c.kind);
    return r;
}

// The two lines and the caret, each line starting with indent.
std::string differenceLines(const Comparison& c, bool hide, const char* indent) {
    std::size_t ec = 0;
    std::size_t gc = 0;
    std::string e = hide ? std::string("(hidden)") : shownLine(c.expected, c.column, ec);
    std::string g = shownLine(c.got, c.column, gc);
    std::string r = std::string(indent) + "expected: " + e + "\n" + indent + "got:      " + g + "\n";
    // Both labels are 10 columns wide, so 10 + gc blanks put the caret under the differing byte.
    // If got is "ab", a tab and "X", and differs at column 4, gc is 3 and 13 blanks follow the
    // indent. A listing that has ended has no byte to point at, so it gets no caret.
    if (c.got.present) r += std::string(indent) + std::string(10 + gc, ' ') + "^\n";
    return r;
}

// Gives, for example, "sections: echo same, trace differs"; the separator turns from a blank into
// a comma after the first graded section.
std::string sectionsLine(const Comparison& c) {
    std::string r = "sections:";
    const char* sep = " ";
    for (int i = 0; i < SECTION_COUNT; i++) {
        if (!c.graded[i]) continue;
        r += sep;
        r += sectionName(static_cast<Section>(i));
        r += c.sectionSame[i] ? " same" : " differs";
        sep = ", ";
    }
    return r;
}

// Each line of text with prefix before it, and a newline after the last.
std::string prefixLines(const std::string& text, const char* prefix) {
    std::string r;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t e = text.find('\n', i);
        if (e == std::string::npos) e = text.size();
        r += prefix;
        r.append(text, i, e - i);
        r += '\n';
        i = e + 1;
    }
    return r;
}

// The whole text of one case's failure, as the text report and the other formats' messages show it.
std::string caseText(const CaseResult& r, bool hide) {
    std::string t;
    std::string problem = runProblem(r);
    if (!problem.empty()) t += problem + "\n";
    if (r.run == RUN_NOT_STARTED || r.run == RUN_SKIPPED) return t;
    if (r.cmp.same) {
        t += "the listing is the same as daxo's\n";
    } else {
        t += visibleText(r.listing) + ":" + std::to_string(r.cmp.line) + ":" + std::to_string(r.cmp.column) + ": " +
             differenceHead(r.cmp, hide) + "\n" + differenceLines(r.cmp, hide, "  ");
    }
    t += sectionsLine(r.cmp) + "\n";
    if (!r.stderrText.empty()) {
        // Each line marked as the program's, so that none can pass for one of the report's.
        t += "standard error:\n";
        t += prefixLines(visibleText(r.stderrText, true), "  | ");
    }
    return t;
}

// A failing case in one line, for TAP's message and JUnit's: the run's problem, or the difference's head.
std::string caseMessage(const CaseResult& r, bool hide) {
    std::string problem = runProblem(r);
    if (!problem.empty()) return problem;
    return r.cmp.same ? std::string("the listing is the same as daxo's") : differenceHead(r.cmp, hide);
}

// The members are built in the order declared, and each uses the one before: stream writes into
// buffer, and w writes to stream. Changing their order would hand out storage that is not built
// yet.
struct Json {
    FILE* file;
    std::vector<char> buffer;
    rapidjson::FileWriteStream stream;
    Writer w;
    explicit Json(FILE* f) : file(f), buffer(STREAM_BUFFER_SIZE), stream(f, buffer.data(), buffer.size()), w(stream) {}
    // Does not repair its argument, so k must already be valid UTF-8, unlike the strings given to
    // text.
    void key(const char* k) { w.Key(k, static_cast<rapidjson::SizeType>(std::strlen(k))); }
    void text(const std::string& s) {
        // RapidJSON's writer does not check encoding by default, so stray bytes from a listing
        // must be repaired first or the output would not be valid JSON.
        std::string v = validUtf8(s);
        w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
    // Call it last, once the root value is closed, or IsComplete is false. Flush empties the
    // stream's buffer into the FILE and ignores a failed fwrite, so ferror is what finds it;
    // fflush then pushes out what the FILE itself still holds.
    bool finish() {
        stream.Put('\n');
        stream.Flush();
        return w.IsComplete() && std::fflush(file) == 0 && std::ferror(file) == 0;
    }
};

void jsonLine(Json& j, const DiffLine& d, bool hide) {
    // A value is written in either case, since the caller has already written the key and a key
    // without a value would break the object.
    if (!d.present || hide) {
        j.w.Null();
        return;
    }
    j.text(d.text);
}

// The comparison object of the schema check/schema/compare.schema.json.
void jsonComparison(Json& j, const Comparison& c, bool hide) {
    // Writes one whole object, so it can be the root of a single comparison's report or the value
    // of "compare" in a suite's.
    j.w.StartObject();
    j.key("version");
    j.w.Int(1);
    j.key("same");
    j.w.Bool(c.same);
    j.key("first");
    if (c.same) {
        j.w.Null();
    } else {
        const DiffLine& where = c.expected.present ? c.expected : c.got;
        j.w.StartObject();
        j.key("line");
        j.w.Int64(c.line);
        j.key("column");
        j.w.Int64(c.column);
        j.key("section");
        j.text(sectionName(where.section));
        j.key("sourceLine");
        if (where.sourceLine >= 0) {
            j.w.Int64(where.sourceLine);
        } else {
            j.w.Null();
        }
        j.key("kind");
        j.text(diffKindName(c.kind));
        j.key("expected");
        jsonLine(j, c.expected, hide);
        j.key("got");
        jsonLine(j, c.got, false);
        // "line" above counts in the got listing. The two numbers can differ, because ungraded
        // lines are passed over on both sides and need not be equally many.
        j.key("expectedLine");
        j.w.Int64(c.expected.line);
        j.key("token");
        if (hide || !c.expected.present || c.expected.token.empty()) {
            j.w.Null();
        } else {
            j.text(c.expected.token);
        }
        j.key("textColumn");
        j.w.Int64(c.expected.present ? c.expected.textColumn : c.got.textColumn);
        j.w.EndObject();
    }
    j.key("sections");
    j.w.StartObject();
    for (int i = 0; i < SECTION_COUNT; i++) {
        // Left out rather than written as true: sectionSame starts out true, so a section that was
        // not graded would read as a match.
        if (!c.graded[i]) continue;
        j.key(sectionName(static_cast<Section>(i)));
        j.w.Bool(c.sectionSame[i]);
    }
    j.w.EndObject();
    j.w.EndObject();
}

const char* runStatusName(RunStatus s) {
    switch (s) {
    case RUN_NONE: return "none";
    case RUN_EXITED: return "exited";
    case RUN_SIGNALED: return "signal";
    case RUN_TIMEOUT: return "timeout";
    case RUN_OVER_LIMIT: return "output limit";
    case RUN_NOT_STARTED: return "not started";
    case RUN_SKIPPED: return "not run";
    }
    return "";
}

bool writeJson(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    Json j(out);
    if (!o.suite) {
        jsonComparison(j, cases.front().cmp, o.hideExpected);
        return j.finish();
    }
    int passed = 0;
    for (const auto& r : cases) passed += r.passed;
    j.w.StartObject();
    j.key("version");
    j.w.Int(1);
    j.key("passed");
    j.w.Int(passed);
    j.key("failed");
    j.w.Int(static_cast<int>(cases.size()) - passed);
    if (o.unsandboxed) {
        j.key("warning");
        j.text(UNSANDBOXED);
    }
    j.key("cases");
    j.w.StartArray();
    for (const auto& r : cases) {
        j.w.StartObject();
        j.key("name");
        j.text(r.name);
        j.key("passed");
        j.w.Bool(r.passed);
        j.key("score");
        j.w.Double(rounded(r.score));
        j.key("maxScore");
        j.w.Double(rounded(r.maxScore));
        j.key("seconds");
        j.w.Double(rounded(r.seconds));
        j.key("run");
        j.text(runStatusName(r.run));
        j.key("code");
        j.w.Int(r.code);
        j.key("problem");
        j.text(runProblem(r));
        j.key("compare");
        if (r.run == RUN_NOT_STARTED || r.run == RUN_SKIPPED) {
            j.w.Null();
        } else {
            jsonComparison(j, r.cmp, o.hideExpected);
        }
        j.w.EndObject();
    }
    j.w.EndArray();
    j.w.EndObject();
    return j.finish();
}

// Whether YAML 1.1 or 1.2 would read cp as a line break, or could not hold it as it is.
bool yamlEscapes(char32_t cp) {
    return cp < ' ' || (cp >= DEL && cp <= LAST_C1) || cp == NEXT_LINE || cp == LINE_SEPARATOR ||
           cp == PARAGRAPH_SEPARATOR || cp == BYTE_ORDER_MARK || cp == NOT_A_CHARACTER || cp == NOT_A_CHARACTER + 1;
}

// A YAML double-quoted string, on one line whatever the text holds.
std::string quoted(const std::string& s) {
    std::string r = "\"";
    eachCodePoint(validUtf8(s), [&r](char32_t cp, const char* bytes, std::size_t len, bool) {
        if (cp == '"' || cp == '\\') {
            r += '\\';
            r += static_cast<char>(cp);
        } else if (cp == '\t') {
            r += "\\t";
        } else if (cp == '\r') {
            r += "\\r";
        } else if (cp == '\n') {
            r += "\\n";
        } else if (yamlEscapes(cp)) {
            char esc[MAX_ESCAPE];
            r.append(esc, writeEscape(esc, cp, HEX_UPPER));
        } else {
            r.append(bytes, len);
        }
    });
    return r + "\"";
}

// One line of a TAP description: escaped as the text report escapes, and
// no "#" (which would start a directive).
std::string tapDescription(const std::string& s) {
    std::string r;
    for (char c : visibleText(s)) {
        if (c == '#') {
            r += "\\x23";
        } else {
            r += c;
        }
    }
    return r;
}

// The YAML block under a failing test point.
void tapDiagnostics(FILE* out, const CaseResult& r, bool hide) {
    std::fputs("  ---\n", out);
    std::fprintf(out, "  message: %s\n", quoted(caseMessage(r, hide)).c_str());
    std::fprintf(out, "  score: %g\n", rounded(r.score));
    if (!r.cmp.same && r.run != RUN_NOT_STARTED && r.run != RUN_SKIPPED) {
        const Comparison& c = r.cmp;
        const DiffLine& where = c.expected.present ? c.expected : c.got;
        std::fprintf(out, "  section: %s\n", sectionName(where.section));
        std::fprintf(out, "  line: %lld\n  column: %lld\n", c.line, c.column);
        std::fprintf(out, "  kind: %s\n", quoted(diffKindName(c.kind)).c_str());
        std::fprintf(out, "  got: %s\n", c.got.present ? quoted(c.got.text).c_str() : "null");
        if (!hide) std::fprintf(out, "  expected: %s\n", c.expected.present ? quoted(c.expected.text).c_str() : "null");
    }
    std::fputs("  ...\n", out);
}

bool writeTap(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    std::fprintf(out, "TAP version %d\n1..%zu\n", o.tapVersion, cases.size());
    if (o.unsandboxed) std::fprintf(out, "# %s\n", UNSANDBOXED);
    int n = 0;
    for (const auto& r : cases) {
        n++;
        std::fprintf(out, "%s %d - %s\n", r.passed ? "ok" : "not ok", n, tapDescription(r.name).c_str());
        if (!r.passed) tapDiagnostics(out, r, o.hideExpected);
    }
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// Whether XML 1.0 can hold cp at all: not the C0 controls but tab, newline
// and CR, and not U+FFFE or U+FFFF (valid UTF-8 holds no surrogate).
bool xmlCanHold(char32_t cp) {
    return (cp >= ' ' || cp == '\t' || cp == '\n' || cp == '\r') && cp != NOT_A_CHARACTER && cp != NOT_A_CHARACTER + 1;
}

// Text for XML character data and attribute values: the five entities, what
// XML cannot hold as U+FFFD, and in an attribute the tab, newline and CR as
// references, which a reader would otherwise turn into blanks.
std::string xml(const std::string& s, bool attribute = false) {
    std::string r;
    eachCodePoint(validUtf8(s), [&r, attribute](char32_t cp, const char* bytes, std::size_t len, bool) {
        switch (cp) {
        case '&': r += "&amp;"; return;
        case '<': r += "&lt;"; return;
        case '>': r += "&gt;"; return;
        case '"': r += "&quot;"; return;
        case '\'': r += "&apos;"; return;
        case '\t': r += attribute ? "&#9;" : "\t"; return;
        case '\n': r += attribute ? "&#10;" : "\n"; return;
        case '\r': r += "&#13;"; return;
        default: break;
        }
        if (xmlCanHold(cp)) {
            r.append(bytes, len);
        } else {
            r += REPLACEMENT;
        }
    });
    return r;
}

// A crash, a time-out, output past the limit or a program that could not
// run is an error of the run; a listing that differs, or a non-zero status, a failure.
bool runError(const CaseResult& r) {
    return r.run == RUN_SIGNALED || r.run == RUN_TIMEOUT || r.run == RUN_OVER_LIMIT || r.run == RUN_NOT_STARTED ||
           r.run == RUN_SKIPPED;
}

bool writeJunit(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    int failed = 0;
    int errors = 0;
    double seconds = 0;
    for (const auto& r : cases) {
        errors += !r.passed && runError(r);
        failed += !r.passed && !runError(r);
        seconds += r.seconds;
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
    std::fprintf(out, "<testsuites tests=\"%zu\" failures=\"%d\" errors=\"%d\" time=\"%.4f\">\n", cases.size(), failed,
                 errors, seconds);
    std::fprintf(out, "  <testsuite name=\"daxo-check\" tests=\"%zu\" failures=\"%d\" errors=\"%d\" time=\"%.4f\">\n",
                 cases.size(), failed, errors, seconds);
    if (o.unsandboxed)
        std::fprintf(out, "    <properties>\n      <property name=\"warning\" value=\"%s\"/>\n    </properties>\n",
                     xml(UNSANDBOXED, true).c_str());
    for (const auto& r : cases) {
        std::fprintf(out, "    <testcase classname=\"daxo-check\" name=\"%s\" time=\"%.4f\"", xml(r.name, true).c_str(),
                     r.seconds);
        if (r.passed) {
            std::fputs("/>\n", out);
            continue;
        }
        std::string problem = runProblem(r);
        const char* element = runError(r) ? "error" : "failure";
        std::fprintf(out, ">\n      <%s message=\"%s\" type=\"%s\">%s</%s>\n    </testcase>\n", element,
                     xml(caseMessage(r, o.hideExpected), true).c_str(), problem.empty() ? "listing" : "run",
                     xml(caseText(r, o.hideExpected)).c_str(), element);
    }
    std::fputs("  </testsuite>\n</testsuites>\n", out);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// "3 passed, 1 failed", with the warning when the cases ran unsandboxed.
std::string summary(const std::vector<CaseResult>& cases, const ReportOptions& o) {
    int passed = 0;
    for (const auto& r : cases) passed += r.passed;
    std::string t =
        std::to_string(passed) + " passed, " + std::to_string(static_cast<int>(cases.size()) - passed) + " failed\n";
    if (o.unsandboxed) t += std::string(UNSANDBOXED) + "\n";
    return t;
}

bool writeGradescope(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    Json j(out);
    double total = 0;
    double seconds = 0;
    for (const auto& r : cases) {
        total += r.score;
        seconds += r.seconds;
    }
    j.w.StartObject();
    j.key("score");
    j.w.Double(rounded(total));
    j.key("execution_time");
    j.w.Double(rounded(seconds));
    j.key("output");
    j.text(summary(cases, o));
    j.key("tests");
    j.w.StartArray();
    for (const auto& r : cases) {
        j.w.StartObject();
        j.key("name");
        j.text(r.name);
        j.key("score");
        j.w.Double(rounded(r.score));
        j.key("max_score");
        j.w.Double(rounded(r.maxScore));
        j.key("status");
        j.text(r.passed ? "passed" : "failed");
        j.key("visibility");
        j.text(r.hidden ? "hidden" : "visible");
        j.key("execution_time");
        j.w.Double(rounded(r.seconds));
        j.key("output");
        j.text(r.passed ? std::string("the listing is the same as daxo's") : caseText(r, o.hideExpected));
        j.w.EndObject();
    }
    j.w.EndArray();
    j.w.EndObject();
    return j.finish();
}

bool writeText(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    if (!o.suite) {
        const CaseResult& r = cases.front();
        if (r.cmp.same) {
            std::fprintf(out, "%s: the same as daxo's listing\n", visibleText(r.listing).c_str());
        } else {
            std::fputs(caseText(r, o.hideExpected).c_str(), out);
        }
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    }
    for (const auto& r : cases) {
        std::fprintf(out, "%s %s (score %g of %g)\n", r.passed ? "PASS" : "FAIL", visibleText(r.name).c_str(),
                     rounded(r.score), rounded(r.maxScore));
        if (r.passed) continue;
        std::fputs(prefixLines(caseText(r, o.hideExpected), "    ").c_str(), out);  // indented under its case
    }
    std::fputs(summary(cases, o).c_str(), out);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

}  // namespace

std::string runProblem(const CaseResult& r) {
    switch (r.run) {
    case RUN_NONE: return "";
    case RUN_EXITED: return r.code == 0 ? "" : "exited with status " + std::to_string(r.code);
    case RUN_SIGNALED: {
        std::string name = signalName(r.code);
        return "crashed: signal " + std::to_string(r.code) + (name.empty() ? "" : " (" + name + ")");
    }
    case RUN_TIMEOUT: return "timed out: killed after the time-out";
    case RUN_OVER_LIMIT: return "output past the limit of " + std::to_string(r.cmp.gotBytes) + " bytes: killed";
    case RUN_NOT_STARTED: return "could not be run: " + r.startError;
    case RUN_SKIPPED: return "not run: " + r.startError;
    }
    return "";
}

// Returns false when the report could not be written in full, which main turns into a usage-error
// status. Only the JSON and text writers look at options.suite; the others write a single
// comparison as a suite of one case.
bool writeReport(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& options) {
    switch (options.format) {
    case FORMAT_JSON: return writeJson(out, cases, options);
    case FORMAT_TAP: return writeTap(out, cases, options);
    case FORMAT_JUNIT: return writeJunit(out, cases, options);
    case FORMAT_GRADESCOPE: return writeGradescope(out, cases, options);
    // Leaves the switch for the text writer below, which also serves a value outside the enum.
    case FORMAT_TEXT: break;
    }
    return writeText(out, cases, options);
}
