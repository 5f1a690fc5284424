// The playground's way into the front end: C functions that the page calls
// through WebAssembly. One run takes the source bytes and a file name and
// leaves the listing, the tokens, the errors, the tree and (on request) its
// DOT in memory buffers, which the page copies out before the next run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/record.h"
#include "driver/frontend.h"
#include "dump/dump.h"

namespace {

// What a run can hand back; the page asks for each by this number.
enum Part : int {
    PART_LISTING = 0,
    PART_TOKENS = 1,  // binary: see makeTokenTable
    PART_ERRORS = 2,  // JSON
    PART_TREE = 3,    // JSON
    PART_DOT = 4,
    PART_KIND_NAMES = 5,  // JSON, made once: a token of every kind
    PART_COUNT = 6,
};

// The buffers of the last run, written only by the functions below.
char* partBytes[PART_COUNT];
std::size_t partLength[PART_COUNT];
bool partOk[PART_COUNT];
SyntaxNode* lastProgram;
char* lastName;
std::size_t lastNodeCount;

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

// The tokens as the page reads them without parsing: 32-bit integers (the
// count, then a column of that many for each of kind, start line, start
// column, start offset, end offset, and the end of each token's text in the
// bytes that follow), then the texts' bytes. A few bytes a token against the
// JSON's hundred or so: making it, crossing to the page and reading it cost
// a fraction of a frame at a thousand lines. Built in one block, not written
// through a stream, which would cost a call for every number.
bool makeTokenTable() {
    releasePart(PART_TOKENS);
    const Recording& rec = recording();
    std::size_t n = rec.tokenCount;
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < n; ++i) textBytes += std::strlen(rec.tokens[i].text);
    constexpr std::size_t COLUMNS = 6;
    std::size_t intBytes = (1 + COLUMNS * n) * sizeof(std::int32_t);
    auto* block = static_cast<char*>(std::malloc(intBytes + textBytes));
    if (block == nullptr) return false;
    auto* ints = reinterpret_cast<std::int32_t*>(block);
    // Offsets past 2 GiB cannot occur: the source itself lives in the module's memory.
    ints[0] = static_cast<std::int32_t>(n);
    std::int32_t* kind = ints + 1;
    std::int32_t* line = kind + n;
    std::int32_t* column = line + n;
    std::int32_t* start = column + n;
    std::int32_t* end = start + n;
    std::int32_t* textEnd = end + n;
    char* text = block + intBytes;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TokenRecord& t = rec.tokens[i];
        kind[i] = t.kind;
        line[i] = t.start.line;
        column[i] = t.start.column;
        start[i] = static_cast<std::int32_t>(t.start.offset);
        end[i] = static_cast<std::int32_t>(t.end.offset);
        std::size_t length = std::strlen(t.text);
        std::memcpy(text + at, t.text, length);
        at += length;
        textEnd[i] = static_cast<std::int32_t>(at);
    }
    partBytes[PART_TOKENS] = block;
    partLength[PART_TOKENS] = intBytes + textBytes;
    partOk[PART_TOKENS] = true;
    return true;
}

// The names of the token kinds, as the tokens' JSON spells them: the JSON of
// a recording with one empty token of each kind.
bool writeKindNames(FILE* out) {
    static TokenRecord every[TOKEN_KIND_COUNT];
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) every[k].kind = static_cast<TokenType>(k);
    Recording rec{};
    rec.tokens = every;
    rec.tokenCount = TOKEN_KIND_COUNT;
    rec.complete = true;
    return writeTokensJson(out, rec);
}

bool writeErrors(FILE* out) { return writeErrorsJson(out, recording()); }
bool writeTree(FILE* out) { return writeTreeJson(out, lastProgram, recording(), lastName); }
bool writeDot(FILE* out) { return writeTreeDot(out, lastProgram, recording()); }

}  // namespace

extern "C" {

// Runs the front end over length bytes as the file `name` (completed with
// ".dxo" as daxo completes it), and makes the tree's JSON only when wantTree
// is set. Returns 0 when every part was made, 1 when one of them could not be
// (memory ran out); the parts made stay readable.
__attribute__((used)) int daxo_run(const char* bytes, std::size_t length, const char* name, int wantTree) {
    for (int part = 0; part < PART_COUNT; ++part) {
        if (part != PART_KIND_NAMES) releasePart(part);
    }
    std::free(lastName);
    lastName = completeFileName(name);
    if (lastName == nullptr) return 1;

    FrontEndInput input = {nullptr, bytes, length, lastName};
    FILE* listing = open_memstream(&partBytes[PART_LISTING], &partLength[PART_LISTING]);
    if (listing == nullptr) return 1;
    FrontEndOptions options = {listing, true, false};
    FrontEndResult result = runFrontEnd(input, options);
    bool listingOk = std::fclose(listing) == 0 && !result.listingFailed;
    partOk[PART_LISTING] = listingOk;
    lastProgram = result.program;
    lastNodeCount = countTreeNodes(lastProgram);

    bool ok = listingOk && recording().complete;
    ok = makeTokenTable() && ok;
    ok = capturePart(PART_ERRORS, writeErrors) && ok;
    if (wantTree != 0) ok = capturePart(PART_TREE, writeTree) && ok;
    return ok ? 0 : 1;
}

// The DOT of the last run's tree, made only when the page wants a picture.
__attribute__((used)) int daxo_make_dot() { return capturePart(PART_DOT, writeDot) ? 0 : 1; }

// The names of the token kinds (PART_KIND_NAMES), kept across runs.
__attribute__((used)) int daxo_make_kind_names() { return capturePart(PART_KIND_NAMES, writeKindNames) ? 0 : 1; }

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
