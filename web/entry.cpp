// The playground's way into the front end: C functions that the page calls
// through WebAssembly. One run takes the source bytes and a file name and
// leaves the listing, the tokens, the errors, the tree and (on request) its
// DOT in memory buffers, which the page copies out before the next run.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "driver/frontend.h"
#include "driver/record.h"
#include "dump/dump.h"

namespace {

// What a run can hand back; the page asks for each by this number.
enum Part : int {
    PART_LISTING = 0,
    PART_TOKENS = 1,  // JSON
    PART_ERRORS = 2,  // JSON
    PART_TREE = 3,    // JSON
    PART_DOT = 4,
    PART_COUNT = 5,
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

bool writeTokens(FILE* out) { return writeTokensJson(out, recording()); }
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
    for (int part = 0; part < PART_COUNT; ++part) releasePart(part);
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
    ok = capturePart(PART_TOKENS, writeTokens) && ok;
    ok = capturePart(PART_ERRORS, writeErrors) && ok;
    if (wantTree != 0) ok = capturePart(PART_TREE, writeTree) && ok;
    return ok ? 0 : 1;
}

// The DOT of the last run's tree, made only when the page wants a picture.
__attribute__((used)) int daxo_make_dot() { return capturePart(PART_DOT, writeDot) ? 0 : 1; }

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
