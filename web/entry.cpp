// The playground's way into the front end: C functions that the page calls
// through WebAssembly. One run takes the source bytes and a file name and
// leaves the listing, the tokens, the errors, the tree and (on request) its
// DOT in memory buffers, which the page copies out before the next run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/frontend.h"
#include "driver/record.h"
#include "dump/dump.h"

namespace {

// What a run can hand back; the page asks for each by this number.
enum Part : int {
    PART_LISTING = 0,
    PART_TOKENS = 1,  // binary: see writeTokenTable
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

bool writeInt32(FILE* out, long long value) {
    // Offsets past 2 GiB cannot occur: the source itself lives in the module's memory.
    auto v = static_cast<std::int32_t>(value);
    return std::fwrite(&v, sizeof v, 1, out) == 1;
}

// The tokens as the page reads them without parsing: 32-bit integers (the
// count, then a column of that many for each of kind, start line, start
// column, start offset, end offset, and the end of each token's text in the
// bytes that follow), then the texts' bytes. A few bytes a token against the
// JSON's hundred or so: making it, crossing to the page and reading it cost
// a fraction of a frame at a thousand lines.
bool writeTokenTable(FILE* out) {
    const Recording& rec = recording();
    std::size_t n = rec.tokenCount;
    bool ok = writeInt32(out, static_cast<long long>(n));
    for (std::size_t i = 0; i < n; ++i) ok = writeInt32(out, rec.tokens[i].kind) && ok;
    for (std::size_t i = 0; i < n; ++i) ok = writeInt32(out, rec.tokens[i].start.line) && ok;
    for (std::size_t i = 0; i < n; ++i) ok = writeInt32(out, rec.tokens[i].start.column) && ok;
    for (std::size_t i = 0; i < n; ++i) ok = writeInt32(out, rec.tokens[i].start.offset) && ok;
    for (std::size_t i = 0; i < n; ++i) ok = writeInt32(out, rec.tokens[i].end.offset) && ok;
    long long textEnd = 0;
    for (std::size_t i = 0; i < n; ++i) {
        textEnd += static_cast<long long>(std::strlen(rec.tokens[i].text));
        ok = writeInt32(out, textEnd) && ok;
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t length = std::strlen(rec.tokens[i].text);
        ok = std::fwrite(rec.tokens[i].text, 1, length, out) == length && ok;
    }
    return ok;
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
    FrontEndOptions options = {listing, true};
    FrontEndResult result = runFrontEnd(input, options);
    bool listingOk = std::fclose(listing) == 0 && !result.listingFailed;
    partOk[PART_LISTING] = listingOk;
    lastProgram = result.program;
    lastNodeCount = countTreeNodes(lastProgram);

    bool ok = listingOk && recording().complete;
    ok = capturePart(PART_TOKENS, writeTokenTable) && ok;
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
