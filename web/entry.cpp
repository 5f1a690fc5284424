// The playground's way into the front end: C functions that the page calls
// through WebAssembly. One run takes the source bytes and a file name and
// leaves the listing, the tokens and the errors, and on request the tree's
// boxes and its DOT, in memory buffers, which the page copies out before the
// next run. The module describes its parts, the names of what they number
// and the fixed texts the page needs (daxo_describe), so that the page
// holds none of the front end's numbers or names.
#include <emscripten.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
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
#include "check/compare.h"
#include "driver/frontend.h"
#include "dump/catalogue.h"
#include "dump/dump.h"
#include "dump/walk.h"
#include "parser/errors.h"

namespace {

constexpr std::size_t LISTING_BLOCK = 1 << 20;  // bytes the listing goes out in

// What a run can hand back; the page asks for each by its name in PARTS,
// which also says its form and, for a table, its columns.
enum Part : int {
    PART_LISTING = 0,
    PART_TOKENS = 1,
    PART_ERRORS = 2,
    PART_BOXES = 3,
    PART_DOT = 4,
    PART_TRACE = 5,
    PART_RULES = 6,
    PART_CAUSES = 7,
    PART_COUNT = 8,
};

enum PartForm : int {
    FORM_STREAM = 0,  // not kept: it goes out as it is written (daxo_listing_out)
    FORM_TABLE = 1,   // see startTable
    FORM_JSON = 2,
    FORM_TEXT = 3,
    FORM_TABLE_BLOCKS = 4,  // not kept: it goes out as it is made, in tables of some rows each (daxo_trace_out)
};
constexpr const char* FORM_NAMES[] = {"stream", "table", "json", "text", "table-blocks"};

constexpr std::size_t MOST_COLUMNS = 12;

// A table column's integers: 32 bits unless said otherwise, since the
// trace's millions of events are most of the stepper's memory and its
// kinds, rules and choices are small numbers.
enum ColumnType : int { COLUMN_I32 = 0, COLUMN_I16 = 1, COLUMN_U8 = 2 };
constexpr const char* COLUMN_TYPE_NAMES[] = {"i32", "i16", "u8"};
constexpr std::size_t COLUMN_BYTES[] = {4, 2, 1};

// How the page reads a part. A table with texts has, as its last column,
// where each row's text ends (textEnd).
struct PartDescription {
    const char* name;
    PartForm form;
    const char* columns[MOST_COLUMNS];  // a table's, then null
    ColumnType types[MOST_COLUMNS] =
        {};  // each column's (32 bits unless given), wider ones first, so each stays aligned
};

// The columns of each table, in the order of PARTS' names for them.
enum TokenColumn : int { TOKEN_KIND, TOKEN_LINE, TOKEN_COLUMN, TOKEN_START, TOKEN_END, TOKEN_COLUMNS = TOKEN_END + 2 };
enum ErrorColumn : int {
    ERROR_KIND,
    ERROR_LINE,
    ERROR_COLUMN,
    ERROR_OFFSET,
    ERROR_SITE,
    ERROR_COLUMNS = ERROR_SITE + 2,
};
enum CauseColumn : int { CAUSE_FOLLOWS, CAUSE_COLUMNS = CAUSE_FOLLOWS + 2 };
enum BoxColumn : int {
    BOX_PARENT,
    BOX_DEPTH,
    BOX_ROLE,
    BOX_MISSING,
    BOX_AT,
    BOX_LINE,
    BOX_COLUMN,
    BOX_NODE,
    BOX_SPAN_START,
    BOX_SPAN_END,
    BOX_COLUMNS = BOX_SPAN_END + 2,
};
enum TraceColumn : int {
    TRACE_TOKEN_COLUMN,
    TRACE_ITEM,
    TRACE_LISTING,
    TRACE_RULE,
    TRACE_CHOICE,
    TRACE_KIND_COLUMN,
    TRACE_OK,
    TRACE_BECAUSE,
    TRACE_COLUMNS = TRACE_BECAUSE + 1,  // no texts
};

// Adding a part is one entry here, its number above and its maker below.
constexpr PartDescription PARTS[PART_COUNT] = {
    {"listing", FORM_STREAM, {}},
    // Each token: its kind, where it starts (line, column, offset), where it
    // ends, and its display as the listing's trace shows it.
    {"tokens", FORM_TABLE, {"kind", "line", "column", "start", "end", "textEnd"}},
    // The first errors asked for: kind, line, column, offset, site (the
    // "site" of its entry in the description's catalogue), and the message as
    // daxo-dump --errors=text words it.
    {"errors", FORM_TABLE, {"kind", "line", "column", "offset", "site", "textEnd"}},
    // The boxes of the tree's picture: parent, depth, role, missing (0 or 1),
    // offset, line and column of the node's token (-1, 0, 0 when unknown),
    // the node's id and its span's offsets (-1 when unknown), and the node's
    // tree line.
    {"boxes",
     FORM_TABLE,
     {"parent", "depth", "role", "missing", "at", "line", "column", "node", "spanStart", "spanEnd", "textEnd"}},
    {"dot", FORM_TEXT, {}},
    // The events of the parse (daxo_trace), in blocks as they are made:
    // lookahead token, item (the node made or returned, or the error), the
    // listing's length then, rule, choice, kind, ok and for a decision why
    // (a DecisionReason of base/record.h). The boxes hold the nodes' spans,
    // by node id.
    {"trace",
     FORM_TABLE_BLOCKS,
     {"token", "item", "listing", "rule", "choice", "kind", "ok", "because"},
     {COLUMN_I32, COLUMN_I32, COLUMN_I32, COLUMN_I16, COLUMN_I16, COLUMN_U8, COLUMN_U8, COLUMN_U8}},
    // The traced run's trace without its events, for the productions.
    {"rules", FORM_JSON, {}},
    // Beside each error of "errors": the row of the error whose repair it
    // follows from (-1 for none), and the note that says so.
    {"causes", FORM_TABLE, {"follows", "textEnd"}},
};

constexpr std::size_t columnCount(const PartDescription& d) {
    std::size_t n = 0;
    while (n < MOST_COLUMNS && d.columns[n] != nullptr) ++n;
    return n;
}
static_assert(columnCount(PARTS[PART_TOKENS]) == TOKEN_COLUMNS, "a name per token column");
static_assert(columnCount(PARTS[PART_ERRORS]) == ERROR_COLUMNS, "a name per error column");
static_assert(columnCount(PARTS[PART_BOXES]) == BOX_COLUMNS, "a name per box column");
static_assert(columnCount(PARTS[PART_TRACE]) == TRACE_COLUMNS, "a name per trace column");
static_assert(columnCount(PARTS[PART_CAUSES]) == CAUSE_COLUMNS, "a name per cause column");

constexpr bool widerFirst(const PartDescription& d) {
    for (std::size_t c = 1; c < columnCount(d); ++c) {
        if (COLUMN_BYTES[d.types[c]] > COLUMN_BYTES[d.types[c - 1]]) return false;
    }
    return true;
}
static_assert(widerFirst(PARTS[PART_TRACE]), "the trace's columns aligned");

// The buffers of the last run, written only by the functions below.
char* partBytes[PART_COUNT];
std::size_t partLength[PART_COUNT];
bool partOk[PART_COUNT];
SyntaxNode* lastProgram;
char* lastName;
std::size_t lastNodeCount;
std::vector<TreeBox> lastBoxes;
// Each box's text, its node's tree line (empty for a missing part).
std::vector<std::string> lastLabels;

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

// The tables the page reads without parsing: the row count n (32 bits),
// then a column of n integers for each field, of the field's type (the last
// field of a table with texts being where each row's text ends in the bytes
// that follow), then the texts' bytes. A few bytes a row against JSON's
// hundred or so: making one, crossing to the page and reading it cost a
// fraction of a frame at a thousand lines, and the page decodes only the
// texts of the rows it shows.
struct Table {
    std::size_t rows;
    std::size_t fields;
    const ColumnType* types;
    char* columns[MOST_COLUMNS];
    char* text;
    std::size_t at;  // bytes of text written
    std::size_t textBytes;
};

// The bytes of a table of d's columns with rows rows, before its texts.
std::size_t columnBytes(const PartDescription& d, std::size_t rows) {
    std::size_t bytes = sizeof(std::int32_t);
    for (std::size_t f = 0; f < columnCount(d); ++f) bytes += COLUMN_BYTES[d.types[f]] * rows;
    return bytes;
}

// Lays out a table of d's columns and rows rows in block, with textBytes of text after them.
Table layTable(const PartDescription& d, char* block, std::size_t rows, std::size_t textBytes) {
    Table t{rows, columnCount(d), d.types, {}, block + columnBytes(d, rows), 0, textBytes};
    char* at = block + sizeof(std::int32_t);
    for (std::size_t f = 0; f < t.fields; ++f) {
        t.columns[f] = at;
        at += COLUMN_BYTES[d.types[f]] * rows;
    }
    // Counts and offsets past 2 GiB cannot occur: the source itself lives in the module's memory.
    *reinterpret_cast<std::int32_t*>(block) = static_cast<std::int32_t>(rows);
    return t;
}

// Allocates part as a table of rows and textBytes of text.
bool startTable(int part, Table& t, std::size_t rows, std::size_t textBytes) {
    releasePart(part);
    std::size_t bytes = columnBytes(PARTS[part], rows) + textBytes;
    auto* block = static_cast<char*>(std::malloc(bytes));
    if (block == nullptr) return false;
    partBytes[part] = block;
    partLength[part] = bytes;
    partOk[part] = true;
    t = layTable(PARTS[part], block, rows, textBytes);
    return true;
}

void setField(Table& t, std::size_t row, std::size_t field, long long value) {
    switch (t.types[field]) {
    case COLUMN_I32: reinterpret_cast<std::int32_t*>(t.columns[field])[row] = static_cast<std::int32_t>(value); break;
    case COLUMN_I16: reinterpret_cast<std::int16_t*>(t.columns[field])[row] = static_cast<std::int16_t>(value); break;
    case COLUMN_U8: reinterpret_cast<std::uint8_t*>(t.columns[field])[row] = static_cast<std::uint8_t>(value); break;
    }
}

// The row's text ends here (its last field).
void endText(Table& t, std::size_t row) { setField(t, row, t.fields - 1, static_cast<long long>(t.at)); }

void setText(Table& t, std::size_t row, std::string_view text) {
    std::memcpy(t.text + t.at, text.data(), text.size());
    t.at += text.size();
    endText(t, row);
}

// The listing leaves the module as it is written, a block at a time, to the
// page's worker (daxo_listing_out), so that a listing of any size never has
// to fit in the module's memory (a chain of 100,000 "+" lists 20 GB).
EM_JS(void, daxo_listing_out, (const char* bytes, std::size_t length), { Module.daxoListingOut(bytes, length); });

ssize_t writeListing(void*, const char* bytes, std::size_t length) {
    daxo_listing_out(bytes, length);
    return static_cast<ssize_t>(length);
}

// A stream that writes through writeListing, with a large buffer.
FILE* openListing() {
    cookie_io_functions_t io = {nullptr, writeListing, nullptr, nullptr};
    FILE* f = fopencookie(nullptr, "w", io);
    if (f != nullptr) std::setvbuf(f, nullptr, _IOFBF, LISTING_BLOCK);
    return f;
}

// The scan error each error token shows, from the lexical errors, which come
// one per error token and in their order; -1 where that error was not kept.
std::vector<int> errorTokenCodes(const Recording& rec) {
    std::vector<int> codes;
    std::size_t e = 0;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        if (rec.tokens[i].kind != TK_ERROR) continue;
        while (e < rec.errorCount && rec.errors[e].kind != ERROR_LEXICAL) ++e;
        codes.push_back(e < rec.errorCount ? rec.errors[e++].code : -1);
    }
    return codes;
}

// A token's display as the listing's trace shows it, in out (room bytes);
// its whole length. Its text alone where the error it shows was not kept.
std::size_t tokenDisplay(char* out, std::size_t room, const TokenRecord& r, int code) {
    if (r.kind == TK_ERROR && code < 0) {
        std::string_view text = r.text;
        std::memcpy(out, text.data(), text.size() < room ? text.size() : room);
        return text.size();
    }
    return fillTokenDisplay(out, room, r.kind, r.text, code);
}

bool makeTokenTable() {
    const Recording& rec = recording();
    std::vector<int> codes = errorTokenCodes(rec);
    // Each display measured first (the room of none writes nothing), then
    // made where the table keeps it.
    char none[1];
    std::size_t textBytes = 0;
    for (std::size_t i = 0, e = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& r = rec.tokens[i];
        textBytes += tokenDisplay(none, 0, r, r.kind == TK_ERROR ? codes[e++] : 0);
    }
    Table t{};
    if (!startTable(PART_TOKENS, t, rec.tokenCount, textBytes)) return false;
    for (std::size_t i = 0, e = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& r = rec.tokens[i];
        SourcePosition start = positionAt(rec, tokenStartOffset(rec, i));
        setField(t, i, TOKEN_KIND, r.kind);
        setField(t, i, TOKEN_LINE, start.line);
        setField(t, i, TOKEN_COLUMN, start.column);
        setField(t, i, TOKEN_START, start.offset);
        setField(t, i, TOKEN_END, tokenEndOffset(rec, i));
        t.at += tokenDisplay(t.text + t.at, t.textBytes - t.at, r, r.kind == TK_ERROR ? codes[e++] : 0);
        endText(t, i);
    }
    return true;
}

bool makeErrorTable(std::size_t shown) {
    const Recording& rec = recording();
    std::size_t n = rec.errorCount < shown ? rec.errorCount : shown;
    std::vector<std::string> messages(n);
    std::vector<std::string> causes(n);
    std::size_t textBytes = 0;
    std::size_t causeBytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        messages[i] = errorMessage(rec.errors[i]);
        causes[i] = errorCause(rec, i);
        textBytes += messages[i].size();
        causeBytes += causes[i].size();
    }
    Table t{};
    if (!startTable(PART_ERRORS, t, n, textBytes)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const ErrorRecord& r = rec.errors[i];
        setField(t, i, ERROR_KIND, r.kind);
        setField(t, i, ERROR_LINE, r.at.line);
        setField(t, i, ERROR_COLUMN, r.at.column);
        setField(t, i, ERROR_OFFSET, r.at.offset);
        setField(t, i, ERROR_SITE, errorSiteOf(r));
        setText(t, i, messages[i]);
    }
    Table c{};
    if (!startTable(PART_CAUSES, c, n, causeBytes)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        setField(c, i, CAUSE_FOLLOWS, causes[i].empty() ? -1 : static_cast<long long>(i) - 1);
        setText(c, i, causes[i]);
    }
    return true;
}

// A node's tree line, as the listing's tree shows it.
std::string treeLine(const SyntaxNode* node) {
    char line[TREE_LINE_ROOM];
    std::size_t length = fillTreeLine(line, sizeof line, node);
    if (length <= sizeof line) return std::string(line, length);
    std::string whole(length, '\0');
    fillTreeLine(whole.data(), whole.size(), node);
    return whole;
}

bool makeBoxTable() {
    const Recording& rec = recording();
    lastBoxes = listTreeBoxes(lastProgram, rec);
    lastLabels.assign(lastBoxes.size(), std::string());
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < lastBoxes.size(); ++i) {
        if (lastBoxes[i].node != nullptr) lastLabels[i] = treeLine(lastBoxes[i].node);
        textBytes += lastLabels[i].size();
    }
    Table t{};
    if (!startTable(PART_BOXES, t, lastBoxes.size(), textBytes)) return false;
    for (std::size_t i = 0; i < lastBoxes.size(); ++i) {
        const TreeBox& b = lastBoxes[i];
        setField(t, i, BOX_PARENT, b.parent);
        setField(t, i, BOX_DEPTH, static_cast<long long>(b.depth));
        setField(t, i, BOX_ROLE, b.role);
        setField(t, i, BOX_MISSING, b.node == nullptr ? 1 : 0);
        const NodeRecord* r = b.record;
        SourcePosition at =
            r != nullptr ? positionAt(rec, boxPlace(b, PLACE_PROGRAM_AT_START)) : SourcePosition{0, 0, -1};
        setField(t, i, BOX_AT, at.offset);
        setField(t, i, BOX_LINE, at.line);
        setField(t, i, BOX_COLUMN, at.column);
        setField(t, i, BOX_NODE, r != nullptr ? nodeId(rec, *r) : -1);
        setField(t, i, BOX_SPAN_START, r != nullptr ? r->span.start : -1);
        setField(t, i, BOX_SPAN_END, r != nullptr ? r->span.end : -1);
        setText(t, i, lastLabels[i]);
    }
    return true;
}

// The picture, its boxes labelled as the listing's tree lines are and placed as the box table places them.
bool writeDot(FILE* out) { return writeTreeDot(out, lastProgram, recording(), &lastLabels, PLACE_PROGRAM_AT_START); }

// The trace leaves the module as the parse makes it, TRACE_BLOCK events at
// a time (daxo_trace_out), each block a table of the trace's columns, so that
// its events never all sit in the module's memory: 1 MiB of random bytes,
// once edited, makes ten million (480 MB of records).
constexpr std::size_t TRACE_BLOCK = 1 << 16;

EM_JS(void, daxo_trace_out, (const char* block, std::size_t length), { Module.daxoTraceOut(block, length); });

struct TraceOut {
    char* block;
    Table table;                                          // laid out for TRACE_BLOCK rows
    std::size_t rows;                                     // filled
    PositionIndex made{Array<NodeRun>(), nullptr, 0, 0};  // the nodes made so far, for the exits' ids
    bool ok;
};

// Hands the block's rows out, as a table of that many rows (the last block's
// columns moved up to where its fewer rows put them).
void flushTrace(TraceOut& out) {
    if (out.rows == 0) return;
    const PartDescription& d = PARTS[PART_TRACE];
    if (out.rows < TRACE_BLOCK) {
        Table fewer = layTable(d, out.block, out.rows, 0);
        for (std::size_t f = 0; f < fewer.fields; ++f) {
            std::memmove(fewer.columns[f], out.table.columns[f], COLUMN_BYTES[d.types[f]] * out.rows);
        }
    }
    *reinterpret_cast<std::int32_t*>(out.block) = static_cast<std::int32_t>(out.rows);
    daxo_trace_out(out.block, columnBytes(d, out.rows));
    out.table = layTable(d, out.block, TRACE_BLOCK, 0);
    out.rows = 0;
}

void takeTraceEvent(const TraceEvent& e, void* context) {
    TraceOut& out = *static_cast<TraceOut*>(context);
    long long item = e.item;
    if (e.kind == TRACE_NODE && e.node != nullptr && e.item >= 0 &&
        !noteNode(out.made, e.node, static_cast<std::size_t>(e.item))) {
        out.ok = false;  // memory ran out: the exits after this name no node
    }
    if (e.kind == TRACE_EXIT) item = e.node != nullptr ? numberOf(out.made, e.node) : -1;
    Table& t = out.table;
    std::size_t i = out.rows;
    setField(t, i, TRACE_KIND_COLUMN, e.kind);
    setField(t, i, TRACE_RULE, e.rule);
    setField(t, i, TRACE_CHOICE, e.choice);
    setField(t, i, TRACE_OK, e.ok ? 1 : 0);
    setField(t, i, TRACE_TOKEN_COLUMN, e.token);
    setField(t, i, TRACE_ITEM, item);
    setField(t, i, TRACE_LISTING, static_cast<long long>(e.listing));
    setField(t, i, TRACE_BECAUSE, e.because);
    if (++out.rows == TRACE_BLOCK) flushTrace(out);
}

// A kind as the listing's token trace shows it: the fixed text of a symbol
// or a reserved word, else the word its lines begin with.
std::string_view kindWord(int kind) {
    switch (kind) {
    case TK_EOF: return "EOF";
    case TK_ERROR: return "ERROR";
    case TK_ID: return "ID";
    case TK_INTLIT: return "INT";
    case TK_STRLIT: return "STR";
    case TK_FLOATLIT: return "FLOAT";
    default: {
        const char* fixed = tokenFixedText(kind);
        return fixed != nullptr ? fixed : "";
    }
    }
}

// What the page knows of the module: its parts (number, form, columns),
// the names of what the tables number (token kinds as the tokens' JSON
// spells them and their words as the listing shows them, box roles, error
// kinds, trace event kinds), the catalogue of errors and the fixed
// numbers and texts the page needs (the end of input's kind, the echo's
// piece length, the ending a file name is completed with).
bool writeDescription(FILE* out) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> w(text);
    w.StartObject();
    w.Key("parts");
    w.StartObject();
    for (int p = 0; p < PART_COUNT; ++p) {
        const PartDescription& d = PARTS[p];
        w.Key(d.name);
        w.StartObject();
        w.Key("number");
        w.Int(p);
        w.Key("form");
        w.String(FORM_NAMES[d.form]);
        if (d.form == FORM_TABLE || d.form == FORM_TABLE_BLOCKS) {
            w.Key("columns");
            w.StartArray();
            for (std::size_t c = 0; c < columnCount(d); ++c) w.String(d.columns[c]);
            w.EndArray();
            w.Key("types");
            w.StartArray();
            for (std::size_t c = 0; c < columnCount(d); ++c) w.String(COLUMN_TYPE_NAMES[d.types[c]]);
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
    auto names = [&w](const char* key, int count, auto nameOf) {
        w.Key(key);
        w.StartArray();
        for (int i = 0; i < count; ++i) {
            std::string_view name = nameOf(i);
            w.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        }
        w.EndArray();
    };
    names("tokenKinds", TOKEN_KIND_COUNT, [](int k) { return tokenKindName(k); });
    names("tokenWords", TOKEN_KIND_COUNT, kindWord);
    names("roles", TREE_ROLE_COUNT, [](int r) { return std::string_view(treeRoleName(r)); });
    names("errorKinds", ERROR_MEMORY + 1,
          [](int k) { return std::string_view(errorKindName(static_cast<ErrorKind>(k))); });
    names("traceKinds", TRACE_KIND_COUNT,
          [](int k) { return std::string_view(traceKindName(static_cast<TraceKind>(k))); });
    // The catalogue of errors, an entry per error site, for the codes the errors show.
    w.Key("catalogue");
    w.StartArray();
    for (int site = SITE_NONE + 1; site < ERROR_SITE_COUNT; ++site) {
        const ErrorSiteRow* row = errorSiteRow(site);
        const CatalogueEntry* entry = catalogueEntry(row->code);
        w.StartObject();
        w.Key("site");
        w.Int(site);
        w.Key("code");
        w.String(row->code);
        w.Key("title");
        w.String(row->title);
        w.Key("entry");
        if (entry != nullptr) {
            w.String(entry->text, static_cast<rapidjson::SizeType>(entry->length));
        } else {
            w.String("");
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("endOfInput");
    w.Int(END_OF_INPUT_KIND);
    w.Key("pieceLimit");
    w.Int(PIECE_LIMIT);
    w.Key("sourceEnding");
    w.String(SOURCE_ENDING);
    names("reasons", BECAUSE_HALTED + 1, [](int b) { return std::string_view(becauseName(b)); });
    // The parser's grammar, for the Grammar pane: daxo-dump --grammar=json.
    char* grammar = nullptr;
    std::size_t grammarLength = 0;
    FILE* g = open_memstream(&grammar, &grammarLength);
    bool made = g != nullptr && writeGrammarJson(g);
    if (g != nullptr) made = std::fclose(g) == 0 && made;
    if (made && grammarLength > 0) {
        w.Key("grammar");
        w.RawValue(grammar, grammarLength - 1, rapidjson::kObjectType);  // without its newline
    }
    std::free(grammar);
    w.EndObject();
    return std::fwrite(text.GetString(), 1, text.GetSize(), out) == text.GetSize();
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
    for (int part = 0; part < PART_COUNT; ++part) releasePart(part);
    lastBoxes.clear();
    lastLabels.clear();
    std::free(lastName);
    lastName = completeFileName(name);
    if (lastName == nullptr) return 1;

    FrontEndInput input = {nullptr, bytes, length, lastName};
    FILE* listing = openListing();
    if (listing == nullptr) return 1;
    bool tracing = (records & RECORD_TRACE) != 0;
    TraceOut trace{};
    if (tracing) {
        trace.block = static_cast<char*>(std::malloc(columnBytes(PARTS[PART_TRACE], TRACE_BLOCK)));
        if (trace.block == nullptr) {
            std::fclose(listing);
            return 1;
        }
        trace.table = layTable(PARTS[PART_TRACE], trace.block, TRACE_BLOCK, 0);
        trace.ok = true;
    }
    // Only the errors the page shows are kept whole; all are counted.
    FrontEndOptions options = {listing, records, {}, maxErrors};
    if (tracing) options.trace = {takeTraceEvent, &trace};
    FrontEndResult result = runFrontEnd(input, options);
    bool listingOk = std::fclose(listing) == 0 && !result.listingFailed;
    partOk[PART_LISTING] = listingOk;
    lastProgram = result.program;
    lastNodeCount = countTreeNodes(lastProgram);

    bool ok = listingOk && recording().complete;
    ok = makeTokenTable() && ok;
    ok = makeErrorTable(maxErrors) && ok;
    if (tracing) {
        flushTrace(trace);
        std::free(trace.block);
        ok = trace.ok && ok;
        ok = capturePart(PART_RULES, writeRules) && ok;
    }
    return ok ? 0 : 1;
}

// One listing's line at the first difference, as the page's compare view
// takes it; null past the end of that listing.
void writeDiffLine(rapidjson::Writer<rapidjson::StringBuffer>& w, const DiffLine& d) {
    if (!d.present) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("line");
    w.Int64(d.line);
    w.Key("section");
    w.String(sectionName(d.section));
    w.Key("sourceLine");
    w.Int64(d.sourceLine);
    w.Key("token");
    if (d.section == SECTION_TRACE) {
        w.String(d.token.data(), static_cast<rapidjson::SizeType>(d.token.size()));
    } else {
        w.Null();
    }
    // The number of the token a trace line shows, and of the last token
    // traced before any other line.
    w.Key("tokenIndex");
    w.Int64(d.section == SECTION_TRACE ? d.tracesBefore : -1);
    w.Key("lastToken");
    w.Int64(d.tracesBefore - 1);
    w.EndObject();
}

// daxo-check's comparison of two listings held in memory, as JSON: same,
// first (line, column, section, sourceLine, kind, expected, got; null when
// the same) and sections (each section's verdict). The texts stay with the
// page, which has both listings.
bool writeComparison(rapidjson::StringBuffer& text, const Comparison& c) {
    rapidjson::Writer<rapidjson::StringBuffer> w(text);
    w.StartObject();
    w.Key("same");
    w.Bool(c.same);
    w.Key("first");
    if (c.same) {
        w.Null();
    } else {
        const DiffLine& where = c.expected.present ? c.expected : c.got;
        w.StartObject();
        w.Key("line");
        w.Int64(c.line);
        w.Key("column");
        w.Int64(c.column);
        w.Key("section");
        w.String(sectionName(where.section));
        w.Key("sourceLine");
        w.Int64(where.sourceLine);
        w.Key("kind");
        w.String(diffKindName(c.kind));
        w.Key("expected");
        writeDiffLine(w, c.expected);
        w.Key("got");
        writeDiffLine(w, c.got);
        w.EndObject();
    }
    w.Key("sections");
    w.StartObject();
    for (int i = 0; i < SECTION_COUNT; ++i) {
        w.Key(sectionName(static_cast<Section>(i)));
        w.Bool(c.sectionSame[i]);
    }
    w.EndObject();
    w.EndObject();
    return w.IsComplete();
}

}  // namespace

extern "C" {

__attribute__((used)) int daxo_run(const char* bytes, std::size_t length, const char* name, std::size_t maxErrors) {
    return runOnce(bytes, length, name, maxErrors, RECORD_ALL);
}

// daxo_run, and the trace of the parse recorded in the same run: its events
// handed out as they are made (daxo_trace_out), and PART_RULES beside the
// run's listing, tokens and errors.
__attribute__((used)) int daxo_trace(const char* bytes, std::size_t length, const char* name, std::size_t maxErrors) {
    return runOnce(bytes, length, name, maxErrors, static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE));
}

// The boxes of the last run's tree (PART_BOXES), made only when the page
// shows the tree.
__attribute__((used)) int daxo_make_boxes() { return makeBoxTable() ? 0 : 1; }

// Whether the last run's listing was written in full.
__attribute__((used)) int daxo_listing_ok() { return partOk[PART_LISTING] ? 1 : 0; }

// Errors of the last run, all of them.
__attribute__((used)) std::size_t daxo_error_count() { return recording().errorsMade; }

// The DOT of the last run's tree, labelled as its boxes are (after
// daxo_make_boxes), made only when the page wants a picture.
__attribute__((used)) int daxo_make_dot() { return capturePart(PART_DOT, writeDot) ? 0 : 1; }

// The module's description as JSON, ended by a zero byte and made once;
// null when memory ran out.
__attribute__((used)) const char* daxo_describe() {
    static char* description = nullptr;
    static std::size_t length = 0;
    if (description != nullptr) return description;
    FILE* out = open_memstream(&description, &length);
    if (out == nullptr) return nullptr;
    bool ok = writeDescription(out);
    if (std::fclose(out) != 0 || !ok) {
        std::free(description);
        description = nullptr;
    }
    return description;
}

// Boxes a picture of the last run's tree would have.
__attribute__((used)) std::size_t daxo_node_count() { return lastNodeCount; }

// Compares the listing got with daxo's (expected) as daxo-check does, the
// source named `name` as given to daxo_run; the comparison as JSON, ended by
// a zero byte, valid until the next call; null when memory ran out.
__attribute__((used)) const char* daxo_compare(const char* expected, std::size_t expectedLength, const char* got,
                                               std::size_t gotLength, const char* name) {
    static char* json = nullptr;
    std::free(json);
    json = nullptr;
    Input e;
    e.bytes = expected;
    e.length = expectedLength;
    Input g;
    g.bytes = got;
    g.length = gotLength;
    bool graded[SECTION_COUNT] = {true, true, true, true, true};
    Comparison c = compareListings(e, g, graded, bannerExtraLines(name));
    if (c.ranOut) return nullptr;
    rapidjson::StringBuffer text;
    if (!writeComparison(text, c)) return nullptr;
    json = static_cast<char*>(std::malloc(text.GetSize() + 1));
    if (json == nullptr) return nullptr;
    std::memcpy(json, text.GetString(), text.GetSize() + 1);
    return json;
}

__attribute__((used)) const char* daxo_part(int part) {
    return part >= 0 && part < PART_COUNT ? partBytes[part] : nullptr;
}

__attribute__((used)) std::size_t daxo_part_length(int part) {
    return part >= 0 && part < PART_COUNT ? partLength[part] : 0;
}

__attribute__((used)) int daxo_part_ok(int part) { return part >= 0 && part < PART_COUNT && partOk[part]; }

}  // extern "C"
