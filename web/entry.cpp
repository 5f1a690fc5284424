// The playground's way into the front end: C functions that the page calls
// through WebAssembly. One run takes the source bytes and a file name and
// leaves the listing, the tokens and the errors, and on request the tree's
// boxes and its DOT, in memory buffers, which the page copies out before the next run.
#include <emscripten.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/record.h"
#include "driver/frontend.h"
#include "dump/dump.h"
#include "dump/walk.h"
#include "scanner/scanner.h"

namespace {

constexpr std::size_t LISTING_BLOCK = 1 << 20;  // bytes the listing goes out in

// What a run can hand back; the page asks for each by this number.
enum Part : int {
    PART_LISTING = 0,  // not kept: the listing goes out as it is written
    PART_TOKENS = 1,   // a table: see startTable
    PART_ERRORS = 2,   // a table
    PART_BOXES = 3,    // a table
    PART_DOT = 4,
    PART_KIND_NAMES = 5,  // JSON, made once: a token of every kind
    PART_ROLE_NAMES = 6,  // the roles of the boxes, one a line; made once
    PART_TRACE = 7,       // a table: the events of the parse, after daxo_trace
    // 8 is no longer made: the boxes hold the nodes' spans, by node id.
    PART_RULES = 9,  // JSON: the traced run's trace without its events, for the productions
    PART_COUNT = 10,
};

// The buffers of the last run, written only by the functions below.
char* partBytes[PART_COUNT];
std::size_t partLength[PART_COUNT];
bool partOk[PART_COUNT];
SyntaxNode* lastProgram;
char* lastName;
std::size_t lastNodeCount;
std::vector<TreeBox> lastBoxes;
// Each box's text as the listing's tree line for its node says it, or empty
// for a missing part.
std::vector<std::string_view> lastLabels;

void releasePart(int part) {
    std::free(partBytes[part]);
    partBytes[part] = nullptr;
    partLength[part] = 0;
    partOk[part] = false;
}

using Writer = bool (*)(FILE* out);

// Runs write into a memory stream kept as the bytes of part.
bool capturePart(int part, Writer write) {
    releasePart(part);
    FILE* out = open_memstream(&partBytes[part], &partLength[part]);
    if (out == nullptr) return false;
    bool ok = write(out);
    ok = std::fclose(out) == 0 && ok;
    partOk[part] = ok;
    return ok;
}

// The tables the page reads without parsing: 32-bit integers (the row count
// n, then a column of n for each field, the last field being where each
// row's text ends in the bytes that follow), then the texts' bytes. A few
// bytes a row against JSON's hundred or so: making one, crossing to the page
// and reading it cost a fraction of a frame at a thousand lines, and the
// page decodes only the texts of the rows it shows.
struct Table {
    std::size_t rows;
    std::size_t fields;  // the text's end included
    std::int32_t* ints;
    char* text;
    std::size_t at;  // bytes of text written
};

// Allocates part as a table of rows, fields and textBytes of text.
bool startTable(int part, Table& t, std::size_t rows, std::size_t fields, std::size_t textBytes) {
    releasePart(part);
    std::size_t intBytes = (1 + fields * rows) * sizeof(std::int32_t);
    auto* block = static_cast<char*>(std::malloc(intBytes + textBytes));
    if (block == nullptr) return false;
    partBytes[part] = block;
    partLength[part] = intBytes + textBytes;
    partOk[part] = true;
    t = {rows, fields, reinterpret_cast<std::int32_t*>(block), block + intBytes, 0};
    // Counts and offsets past 2 GiB cannot occur: the source itself lives in the module's memory.
    t.ints[0] = static_cast<std::int32_t>(rows);
    return true;
}

void setField(Table& t, std::size_t row, std::size_t field, long long value) {
    t.ints[1 + field * t.rows + row] = static_cast<std::int32_t>(value);
}

// The row's text, and where it ends (its last field).
void setText(Table& t, std::size_t row, std::string_view text) {
    std::memcpy(t.text + t.at, text.data(), text.size());
    t.at += text.size();
    setField(t, row, t.fields - 1, static_cast<long long>(t.at));
}

// The listing leaves the module as it is written, a block at a time, to the
// page's worker (daxo_listing_out), so that a listing of any size never has
// to fit in the module's memory (a chain of 100,000 "+" lists 20 GB). On its
// way out two kinds of line are kept: the lines of its syntax tree, without
// their indentation, which are the boxes' labels; and the token trace, which
// the tokens table shows beside each token's kind.
EM_JS(void, daxo_listing_out, (const char* bytes, std::size_t length), { Module.daxoListingOut(bytes, length); });

struct ListingSink {
    std::string line;    // the line being written, up to a limit
    bool lineCut;        // it was longer than the limit
    bool inTree;         // past the "Syntax tree:" header
    std::string labels;  // the tree's lines, one after another
    std::vector<std::size_t> labelEnds;
    // The trace lines, from their tab on, one a token.
    std::string traces;
    std::vector<std::size_t> traceEnds;
    // The echoes of the source, which are told apart from the rest by their
    // bytes, not by their look: a source line may hold what looks like a
    // trace, and a piece without a newline has the next text on its line.
    std::string_view source;
    std::size_t pieceFrom;    // where the next piece starts in source
    int pieceNumber;          // its number in the echo
    std::string echo;         // its echo without the blanks before the number; empty when none is left
    std::size_t echoMatched;  // bytes of echo the line holds after its blanks, or NOT_ECHO
    std::size_t bannerLeft;   // bytes of the banner still to come, which names the file and may hold anything
    std::size_t length;       // bytes written
};
ListingSink sink;

constexpr std::size_t NOT_ECHO = static_cast<std::size_t>(-1);

// The listing echoes the source in pieces of at most PIECE_LIMIT bytes, each
// up to and including a newline, each after "%4d: " with its number; a piece
// without a newline (part of a longer line, or the end of a source without
// a final newline) has whatever is written next on its line.
constexpr auto PIECE_BYTES = static_cast<std::size_t>(PIECE_LIMIT);

// No tree or trace line is longer than this: indentation is not kept, and
// the longest text a node or token holds is MAX_TOKEN_TEXT.
constexpr std::size_t LONGEST_KEPT_LINE = 512;

// Makes the echo of the next piece of the source the one expected.
void expectNextEcho() {
    sink.echo.clear();
    if (sink.pieceFrom >= sink.source.size()) return;
    std::string_view rest = sink.source.substr(sink.pieceFrom, PIECE_BYTES);
    std::size_t newline = rest.find('\n');
    std::string_view piece = newline == std::string_view::npos ? rest : rest.substr(0, newline + 1);
    sink.pieceFrom += piece.size();
    ++sink.pieceNumber;
    sink.echo = std::to_string(sink.pieceNumber);
    sink.echo += ": ";
    sink.echo += piece;
}

// A line begins (or goes on after an echo): it may be the next echo.
void startLine() {
    sink.line.clear();
    sink.lineCut = false;
    sink.echoMatched = 0;
}

void endLine() {
    if (sink.line == "Syntax tree:") {
        // Every line of the tree starts with a blank, so the header is the last line that reads so.
        sink.inTree = true;
        sink.labels.clear();
        sink.labelEnds.clear();
    } else if (sink.inTree) {
        sink.labels += sink.lineCut ? std::string_view() : std::string_view(sink.line);
        sink.labelEnds.push_back(sink.labels.size());
    } else if (!sink.lineCut) {
        // With its echoes taken out, a line that starts with a tab (after a report's blanks, at most) is a
        // token's trace, all of it.
        std::string_view line = sink.line;
        std::size_t lead = line.find_first_not_of(' ');
        if (lead != std::string_view::npos && line[lead] == '\t') {
            sink.traces += line.substr(lead);
            sink.traceEnds.push_back(sink.traces.size());
        }
    }
    startLine();
}

// One byte of the listing before its tree. An echo is known by its bytes as
// they come; once it is whole the line starts again after it.
void takeByte(char c) {
    if (sink.bannerLeft > 0) {
        --sink.bannerLeft;
        return;
    }
    if (sink.echoMatched != NOT_ECHO) {
        if (sink.echoMatched < sink.echo.size() && c == sink.echo[sink.echoMatched]) {
            if (++sink.echoMatched == sink.echo.size()) {
                expectNextEcho();
                startLine();
            }
            return;
        }
        // Blanks before the number: the echo's own, or those a report leaves on its line.
        if (sink.echoMatched != 0 || c != ' ') {
            sink.line.append(sink.echo, 0, sink.echoMatched);  // not an echo after all
            sink.echoMatched = NOT_ECHO;
        }
    }
    if (c == '\n') {
        endLine();
    } else if (sink.line.size() < LONGEST_KEPT_LINE) {
        sink.line += c;
    } else {
        sink.lineCut = true;
    }
}

// Skips blanks eight at a time from i: the indentation of a deep tree is
// most of its listing (20 GB for a chain of 100,000 "+"), and blank by blank
// the skip took most of the run's time (that chain: 25.2 s, now 2.5 s).
std::size_t skipBlanks(const char* bytes, std::size_t i, std::size_t length) {
    constexpr std::uint64_t EIGHT_BLANKS = 0x2020202020202020ULL;
    for (std::uint64_t w = 0; i + sizeof w <= length; i += sizeof w) {
        std::memcpy(&w, bytes + i, sizeof w);
        if (w != EIGHT_BLANKS) break;
    }
    while (i < length && bytes[i] == ' ') ++i;
    return i;
}

ssize_t writeListing(void*, const char* bytes, std::size_t length) {
    daxo_listing_out(bytes, length);
    sink.length += length;
    std::size_t i = 0;
    while (i < length && !sink.inTree) takeByte(bytes[i++]);
    while (i < length) {
        if (sink.line.empty() && !sink.lineCut) {
            i = skipBlanks(bytes, i, length);
            if (i == length) break;
        }
        char c = bytes[i++];
        if (c == '\n') {
            endLine();
        } else if (sink.line.size() < LONGEST_KEPT_LINE) {
            sink.line += c;
        } else {
            sink.lineCut = true;
        }
    }
    return static_cast<ssize_t>(length);
}

// A stream that writes through writeListing, with a large buffer, for the
// listing of source as the file name.
FILE* openListing(std::string_view source, const char* name) {
    startLine();
    sink.inTree = false;
    sink.labels.clear();
    sink.labelEnds.clear();
    sink.traces.clear();
    sink.traceEnds.clear();
    sink.source = source;
    sink.pieceFrom = 0;
    sink.pieceNumber = 0;
    expectNextEcho();
    sink.bannerLeft = std::strlen("\nDAXO COMPILATION: ") + std::strlen(name) + 1;
    sink.length = 0;
    cookie_io_functions_t io = {nullptr, writeListing, nullptr, nullptr};
    FILE* f = fopencookie(nullptr, "w", io);
    if (f != nullptr) std::setvbuf(f, nullptr, _IOFBF, LISTING_BLOCK);
    return f;
}

// The tree lines the listing held, in the order the boxes list the nodes.
std::vector<std::string_view> treeLines() {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t end : sink.labelEnds) {
        lines.push_back(std::string_view(sink.labels).substr(from, end - from));
        from = end;
    }
    return lines;
}

// Each token's display as its trace line shows it, in the order of the
// tokens; empty when the trace and the tokens do not pair off one to one
// (the listing stopped early), and the table then shows the tokens' texts instead.
std::vector<std::string_view> traceDisplays(const Recording& rec) {
    if (sink.traceEnds.size() != rec.tokenCount) return {};
    std::vector<std::string_view> shown;
    std::size_t from = 0;
    for (std::size_t k = 0; k < sink.traceEnds.size(); ++k) {
        std::string_view line = std::string_view(sink.traces).substr(from, sink.traceEnds[k] - from);
        from = sink.traceEnds[k];
        std::string prefix = "\t" + std::to_string(rec.tokens[k].listingLine) + ": ";
        if (line.substr(0, prefix.size()) != prefix) return {};
        shown.push_back(line.substr(prefix.size()));
    }
    return shown;
}

// Tokens: kind, start line, start column, start offset, end offset, and the
// token as its trace shows it (its text when the trace cannot be paired).
bool makeTokenTable() {
    const Recording& rec = recording();
    std::vector<std::string_view> texts = traceDisplays(rec);
    if (texts.empty()) {
        for (std::size_t i = 0; i < rec.tokenCount; ++i) texts.push_back(rec.tokens[i].text);
    }
    std::size_t textBytes = 0;
    for (std::string_view text : texts) textBytes += text.size();
    Table t{};
    if (!startTable(PART_TOKENS, t, rec.tokenCount, 6, textBytes)) return false;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& r = rec.tokens[i];
        SourcePosition start = positionAt(rec, tokenStartOffset(rec, i));
        setField(t, i, 0, r.kind);
        setField(t, i, 1, start.line);
        setField(t, i, 2, start.column);
        setField(t, i, 3, start.offset);
        setField(t, i, 4, tokenEndOffset(rec, i));
        setText(t, i, texts[i]);
    }
    return true;
}

// The first `shown` errors: kind, line, column, offset, and the message as
// daxo-dump --errors=text words it.
bool makeErrorTable(std::size_t shown) {
    const Recording& rec = recording();
    std::size_t n = rec.errorCount < shown ? rec.errorCount : shown;
    std::vector<std::string> messages(n);
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        messages[i] = errorMessage(rec.errors[i]);
        textBytes += messages[i].size();
    }
    Table t{};
    if (!startTable(PART_ERRORS, t, n, 5, textBytes)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const ErrorRecord& r = rec.errors[i];
        setField(t, i, 0, r.kind);
        setField(t, i, 1, r.at.line);
        setField(t, i, 2, r.at.column);
        setField(t, i, 3, r.at.offset);
        setText(t, i, messages[i]);
    }
    return true;
}

// Boxes: parent, depth, role, missing (0 or 1), offset, line and column of
// the node's token (-1, 0, 0 when unknown), the node's id and the offsets of
// its span (-1 when unknown), and the label.
bool makeBoxTable() {
    const Recording& rec = recording();
    lastBoxes = listTreeBoxes(lastProgram, rec);
    std::vector<std::string_view> lines = treeLines();
    std::size_t nodes = 0;
    for (const TreeBox& b : lastBoxes) nodes += b.node != nullptr ? 1 : 0;
    // A tree the listing could not print in full keeps its boxes unlabelled.
    if (lines.size() != nodes) lines.assign(nodes, std::string_view());
    lastLabels.assign(lastBoxes.size(), std::string_view());
    std::size_t textBytes = 0;
    for (std::size_t i = 0, next = 0; i < lastBoxes.size(); ++i) {
        if (lastBoxes[i].node != nullptr) lastLabels[i] = lines[next++];
        textBytes += lastLabels[i].size();
    }
    Table t{};
    if (!startTable(PART_BOXES, t, lastBoxes.size(), 11, textBytes)) return false;
    for (std::size_t i = 0; i < lastBoxes.size(); ++i) {
        const TreeBox& b = lastBoxes[i];
        setField(t, i, 0, b.parent);
        setField(t, i, 1, static_cast<long long>(b.depth));
        setField(t, i, 2, b.role);
        setField(t, i, 3, b.node == nullptr ? 1 : 0);
        const NodeRecord* r = b.record;
        // The program is made at the end of its input; it is placed where it begins, its span's start.
        long long place = r == nullptr ? -1 : b.parent < 0 && r->span.end > r->span.start ? r->span.start : r->at;
        SourcePosition at = r != nullptr ? positionAt(rec, place) : SourcePosition{0, 0, -1};
        setField(t, i, 4, at.offset);
        setField(t, i, 5, at.line);
        setField(t, i, 6, at.column);
        setField(t, i, 7, r != nullptr ? nodeId(rec, *r) : -1);
        setField(t, i, 8, r != nullptr ? r->span.start : -1);
        setField(t, i, 9, r != nullptr ? r->span.end : -1);
        setText(t, i, lastLabels[i]);
    }
    return true;
}

// A kind as the listing's token trace shows it: the fixed text of a symbol
// or a reserved word, else the word its lines begin with.
const char* kindWord(int kind) {
    switch (kind) {
    case TK_EOF: return "EOF";
    case TK_ERROR: return "ERROR";
    case TK_ID: return "ID";
    case TK_INTLIT: return "INT";
    case TK_STRLIT: return "STR";
    case TK_FLOATLIT: return "FLOAT";
    default: return tokenFixedText(kind);
    }
}

// The names of the token kinds, as the tokens' JSON spells them, with each
// kind's word (kindWord) as its text: the JSON of a recording with one token
// of each kind.
bool writeKindNames(FILE* out) {
    static TokenRecord every[TOKEN_KIND_COUNT];
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        every[k].kind = static_cast<TokenType>(k);
        every[k].text = kindWord(k);
    }
    Recording rec{};
    rec.tokens = every;
    rec.tokenCount = TOKEN_KIND_COUNT;
    rec.complete = true;
    return writeTokensJson(out, rec, "");
}

bool writeRoleNames(FILE* out) {
    for (int r = 0; r < TREE_ROLE_COUNT; ++r) std::fprintf(out, "%s\n", treeRoleName(r));
    return std::ferror(out) == 0;
}

// The picture, its boxes labelled as the listing's tree lines are.
bool writeDot(FILE* out) {
    std::vector<std::string> labels(lastLabels.begin(), lastLabels.end());
    return writeTreeDot(out, lastProgram, recording(), &labels);
}

// The events of the parse: kind, rule, choice, ok, lookahead token, item
// (the node made or returned, or the error) and the listing's length then.
bool makeTraceTable() {
    const Recording& rec = recording();
    std::vector<long long> returned = traceNodeIds(rec);
    Table t{};
    if (!startTable(PART_TRACE, t, rec.eventCount, 8, 0)) return false;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        long long item = e.kind == TRACE_EXIT ? returned[i] : e.item;
        setField(t, i, 0, e.kind);
        setField(t, i, 1, e.rule);
        setField(t, i, 2, e.choice);
        setField(t, i, 3, e.ok ? 1 : 0);
        setField(t, i, 4, e.token);
        setField(t, i, 5, item);
        setField(t, i, 6, static_cast<long long>(e.listing));
        setField(t, i, 7, 0);
    }
    return true;
}

// The productions: the trace's JSON of a recording without events.
bool writeRules(FILE* out) {
    Recording rec{};
    rec.complete = true;
    return writeTraceJson(out, rec, "");
}

// One run over length bytes as the file `name` (completed with ".dxo" as
// daxo completes it), recording what `records` asks for; of the errors, the
// first maxErrors are kept and all are counted. Returns 0 when every part was
// made, 1 when one of them could not be (memory ran out); the parts made stay
// readable.
int runOnce(const char* bytes, std::size_t length, const char* name, std::size_t maxErrors, RecordSet records) {
    for (int part = 0; part < PART_COUNT; ++part) {
        if (part != PART_KIND_NAMES && part != PART_ROLE_NAMES) releasePart(part);
    }
    lastBoxes.clear();
    lastLabels.clear();
    std::free(lastName);
    lastName = completeFileName(name);
    if (lastName == nullptr) return 1;

    FrontEndInput input = {nullptr, bytes, length, lastName};
    FILE* listing = openListing(std::string_view(bytes, length), lastName);
    if (listing == nullptr) return 1;
    FrontEndOptions options = {listing, records};
    FrontEndResult result = runFrontEnd(input, options);
    bool listingOk = std::fclose(listing) == 0 && !result.listingFailed;
    if (!sink.line.empty() || sink.lineCut) endLine();  // a last line without its newline
    partOk[PART_LISTING] = listingOk;
    lastProgram = result.program;
    lastNodeCount = countTreeNodes(lastProgram);

    bool ok = listingOk && recording().complete;
    ok = makeTokenTable() && ok;
    ok = makeErrorTable(maxErrors) && ok;
    if ((records & RECORD_TRACE) != 0) {
        ok = makeTraceTable() && ok;
        ok = capturePart(PART_RULES, writeRules) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

extern "C" {

__attribute__((used)) int daxo_run(const char* bytes, std::size_t length, const char* name, std::size_t maxErrors) {
    return runOnce(bytes, length, name, maxErrors, RECORD_ALL);
}

// daxo_run, and the trace of the parse recorded in the same run: PART_TRACE
// and PART_RULES beside the run's listing, tokens and errors.
__attribute__((used)) int daxo_trace(const char* bytes, std::size_t length, const char* name, std::size_t maxErrors) {
    return runOnce(bytes, length, name, maxErrors, static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE));
}

// The boxes of the last run's tree (PART_BOXES), made only when the page
// shows the tree.
__attribute__((used)) int daxo_make_boxes() { return makeBoxTable() ? 0 : 1; }

// Whether the last run's listing was written in full.
__attribute__((used)) int daxo_listing_ok() { return partOk[PART_LISTING] ? 1 : 0; }

// Errors of the last run, all of them.
__attribute__((used)) std::size_t daxo_error_count() { return recording().errorCount; }

// The DOT of the last run's tree, labelled as its boxes are (after
// daxo_make_boxes), made only when the page wants a picture.
__attribute__((used)) int daxo_make_dot() { return capturePart(PART_DOT, writeDot) ? 0 : 1; }

// The names of the token kinds (PART_KIND_NAMES) and of the roles
// (PART_ROLE_NAMES), kept across runs.
__attribute__((used)) int daxo_make_names() {
    bool ok = capturePart(PART_KIND_NAMES, writeKindNames);
    return capturePart(PART_ROLE_NAMES, writeRoleNames) && ok ? 0 : 1;
}

// Boxes a picture of the last run's tree would have.
__attribute__((used)) std::size_t daxo_node_count() { return lastNodeCount; }

__attribute__((used)) const char* daxo_part(int part) {
    return part >= 0 && part < PART_COUNT ? partBytes[part] : nullptr;
}

__attribute__((used)) std::size_t daxo_part_length(int part) {
    return part >= 0 && part < PART_COUNT ? partLength[part] : 0;
}

__attribute__((used)) int daxo_part_ok(int part) { return part >= 0 && part < PART_COUNT && partOk[part]; }

}  // extern "C"
