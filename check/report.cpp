// The five report formats. JSON goes through RapidJSON's streaming writer;
// TAP, JUnit XML and the text are line formats written here, every text in
// them escaped on the way (a YAML string is a JSON string, and XML gets its
// five entities and no control characters).
#include "check/report.h"

#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include "utf8/utf8.h"

namespace {

constexpr std::size_t SHOWN_BEFORE = 60;  // bytes of a line shown before the column in the text report
constexpr std::size_t SHOWN_AFTER = 60;
constexpr std::size_t STREAM_BUFFER_SIZE = 65536;

// RapidJSON's own allocator hands its writer a null pointer when memory runs
// out, and the writer uses it; this one throws, as the rest of the report does.
struct ThrowingAllocator {
    static const bool kNeedFree = true;
    static void* Malloc(std::size_t size) { return size == 0 ? nullptr : Realloc(nullptr, 0, size); }
    static void* Realloc(void* old, std::size_t /*oldSize*/, std::size_t newSize) {
        if (newSize == 0) {
            std::free(old);
            return nullptr;
        }
        void* p = std::realloc(old, newSize);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    static void Free(void* p) { std::free(p); }
};

using Writer = rapidjson::Writer<rapidjson::FileWriteStream, rapidjson::UTF8<>, rapidjson::UTF8<>, ThrowingAllocator>;

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string validUtf8(const std::string& t) {
    std::string valid;
    repairUtf8(t.data(), t.size(), [&valid](const char* piece, std::size_t n) {
        valid.append(piece, n);
        return true;
    });
    return valid;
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
    std::size_t at = column > d.textColumn ? static_cast<std::size_t>(column - d.textColumn) : 0;
    std::size_t from = at > SHOWN_BEFORE ? at - SHOWN_BEFORE : 0;
    std::size_t to = std::min(d.text.size(), at + SHOWN_AFTER);
    std::string r;
    if (from > 0 || d.textColumn > 1) {
        r += "...";
        caret += 3;
    }
    for (std::size_t i = from; i < to; i++) {
        std::string v = visibleByte(static_cast<unsigned char>(d.text[i]));
        if (i < at) caret += v[0] == '\\' ? v.size() : 1;
        r += v;
    }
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
        about += "token \"" + c.expected.token + "\"";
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
    if (c.got.present) r += std::string(indent) + std::string(10 + gc, ' ') + "^\n";
    return r;
}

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

// The whole text of one case's failure, as the text report and the other formats' messages show it.
std::string caseText(const CaseResult& r, bool hide) {
    std::string t;
    std::string problem = runProblem(r);
    if (!problem.empty()) t += problem + "\n";
    if (r.run == RUN_NOT_STARTED) return t;
    if (r.cmp.same) {
        t += "the listing is the same as daxo's\n";
    } else {
        t += r.listing + ":" + std::to_string(r.cmp.line) + ":" + std::to_string(r.cmp.column) + ": " +
             differenceHead(r.cmp, hide) + "\n" + differenceLines(r.cmp, hide, "  ");
    }
    t += sectionsLine(r.cmp) + "\n";
    if (!r.stderrText.empty()) t += "standard error:\n" + r.stderrText + (r.stderrText.back() == '\n' ? "" : "\n");
    return t;
}

struct Json {
    FILE* file;
    std::vector<char> buffer;
    rapidjson::FileWriteStream stream;
    Writer w;
    explicit Json(FILE* f) : file(f), buffer(STREAM_BUFFER_SIZE), stream(f, buffer.data(), buffer.size()), w(stream) {}
    void key(const char* k) { w.Key(k, static_cast<rapidjson::SizeType>(std::strlen(k))); }
    void text(const std::string& s) {
        std::string v = validUtf8(s);
        w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
    bool finish() {
        stream.Put('\n');
        stream.Flush();
        return w.IsComplete() && std::fflush(file) == 0 && std::ferror(file) == 0;
    }
};

void jsonLine(Json& j, const DiffLine& d, bool hide) {
    if (!d.present || hide) {
        j.w.Null();
        return;
    }
    j.text(d.text);
}

// The comparison object of the schema check/schema/compare.schema.json.
void jsonComparison(Json& j, const Comparison& c, bool hide) {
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
    j.key("cases");
    j.w.StartArray();
    for (const auto& r : cases) {
        j.w.StartObject();
        j.key("name");
        j.text(r.name);
        j.key("passed");
        j.w.Bool(r.passed);
        j.key("score");
        j.w.Double(r.score);
        j.key("maxScore");
        j.w.Double(r.maxScore);
        j.key("run");
        j.text(runStatusName(r.run));
        j.key("code");
        j.w.Int(r.code);
        j.key("problem");
        j.text(runProblem(r));
        j.key("compare");
        if (r.run == RUN_NOT_STARTED) {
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

// A YAML double-quoted string.
std::string quoted(const std::string& s) {
    std::string v = validUtf8(s);
    std::string r = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c == '\t') {
            r += "\\t";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c < ' ' || c == DEL) {
            char esc[MAX_ESCAPE];
            r.append(esc, writeEscape(esc, c, HEX_UPPER));
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

// One line of a TAP description: no newline, no "#" (which would start a directive).
std::string tapDescription(const std::string& s) {
    std::string r;
    for (char c : validUtf8(s)) r += (c == '\n' || c == '\r' || c == '#') ? ' ' : c;
    return r;
}

// The YAML block under a failing test point.
void tapDiagnostics(FILE* out, const CaseResult& r, bool hide) {
    std::fputs("  ---\n", out);
    std::string problem = runProblem(r);
    std::string message = !problem.empty() ? problem
                          : r.cmp.same     ? std::string("the listing is the same as daxo's")
                                           : differenceHead(r.cmp, hide);
    std::fprintf(out, "  message: %s\n", quoted(message).c_str());
    std::fprintf(out, "  score: %g\n", r.score);
    if (!r.cmp.same && r.run != RUN_NOT_STARTED) {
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
    std::fprintf(out, "TAP version 14\n1..%zu\n", cases.size());
    int n = 0;
    for (const auto& r : cases) {
        n++;
        std::fprintf(out, "%s %d - %s\n", r.passed ? "ok" : "not ok", n, tapDescription(r.name).c_str());
        if (!r.passed) tapDiagnostics(out, r, o.hideExpected);
    }
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// Text for XML character data and attribute values: the five entities, and
// control characters (which XML 1.0 cannot hold) as U+FFFD.
std::string xml(const std::string& s) {
    std::string r;
    for (char ch : validUtf8(s)) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&apos;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                r += REPLACEMENT;
            } else {
                r += ch;
            }
        }
    }
    return r;
}

bool writeJunit(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    int failed = 0;
    for (const auto& r : cases) failed += !r.passed;
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
    std::fprintf(out, "<testsuites tests=\"%zu\" failures=\"%d\">\n", cases.size(), failed);
    std::fprintf(out, "  <testsuite name=\"daxo-check\" tests=\"%zu\" failures=\"%d\" errors=\"0\">\n", cases.size(),
                 failed);
    for (const auto& r : cases) {
        std::fprintf(out, "    <testcase classname=\"daxo-check\" name=\"%s\"", xml(r.name).c_str());
        if (r.passed) {
            std::fputs("/>\n", out);
            continue;
        }
        std::string problem = runProblem(r);
        std::string message = !problem.empty() ? problem
                              : r.cmp.same     ? std::string("the listing is the same as daxo's")
                                               : differenceHead(r.cmp, o.hideExpected);
        std::fprintf(out, ">\n      <failure message=\"%s\" type=\"%s\">%s</failure>\n    </testcase>\n",
                     xml(message).c_str(), problem.empty() ? "listing" : "run",
                     xml(caseText(r, o.hideExpected)).c_str());
    }
    std::fputs("  </testsuite>\n</testsuites>\n", out);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

bool writeGradescope(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& o) {
    Json j(out);
    double total = 0;
    for (const auto& r : cases) total += r.score;
    j.w.StartObject();
    j.key("score");
    j.w.Double(total);
    j.key("tests");
    j.w.StartArray();
    for (const auto& r : cases) {
        j.w.StartObject();
        j.key("name");
        j.text(r.name);
        j.key("score");
        j.w.Double(r.score);
        j.key("max_score");
        j.w.Double(r.maxScore);
        j.key("status");
        j.text(r.passed ? "passed" : "failed");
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
            std::fprintf(out, "%s: the same as daxo's listing\n", r.listing.c_str());
        } else {
            std::fputs(caseText(r, o.hideExpected).c_str(), out);
        }
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    }
    int passed = 0;
    for (const auto& r : cases) {
        passed += r.passed;
        std::fprintf(out, "%s %s (score %g of %g)\n", r.passed ? "PASS" : "FAIL", r.name.c_str(), r.score, r.maxScore);
        if (r.passed) continue;
        std::string t = caseText(r, o.hideExpected);
        // Indented under its case.
        for (std::size_t i = 0; i < t.size();) {
            std::size_t e = t.find('\n', i);
            if (e == std::string::npos) e = t.size();
            std::fprintf(out, "    %.*s\n", static_cast<int>(e - i), t.data() + i);
            i = e + 1;
        }
    }
    std::fprintf(out, "%d passed, %d failed\n", passed, static_cast<int>(cases.size()) - passed);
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
    }
    return "";
}

bool writeReport(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& options) {
    switch (options.format) {
    case FORMAT_JSON: return writeJson(out, cases, options);
    case FORMAT_TAP: return writeTap(out, cases, options);
    case FORMAT_JUNIT: return writeJunit(out, cases, options);
    case FORMAT_GRADESCOPE: return writeGradescope(out, cases, options);
    case FORMAT_TEXT: break;
    }
    return writeText(out, cases, options);
}
