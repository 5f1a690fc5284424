// Runs the whole front end (scanner, parser, tree printer) on one input held
// in memory, with the listing going to a sink and the records kept, and,
// where daxo-dump's writers are built, the writers on what it found (the
// JSON parsed back) and the invariants of the trace, spans and places. Every
// module starts from the state of a fresh process. Built as libFuzzer
// targets, one for the front end (with the invariants) and one for each
// writer (DAXO_FUZZ_PART names it), the traces written as the parse runs
// against those of the events kept among them, so that each runs hundreds
// of inputs a second; and as a plain program that runs all of them on the
// files it is given (the corpus regression test).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/frontend.h"

#ifdef DAXO_FUZZ_WRITERS
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dump/dump.h"
#include "dump/tests/invariants.h"
#endif

namespace {
FILE* sink() {
    static FILE* null = std::fopen("/dev/null", "w");
    return null;
}

#ifdef DAXO_FUZZ_WRITERS
// Runs one writer into memory and aborts when it fails; returns what it wrote (malloc'd).
template <class Write>
char* written(Write write, size_t& size) {
    char* text = nullptr;
    FILE* mem = open_memstream(&text, &size);
    if (mem == nullptr) std::abort();
    bool ok = write(mem);
    if (std::fclose(mem) != 0 || !ok) std::abort();
    return text;
}

// Aborts unless text is exactly one valid JSON document (parsed iteratively,
// so a deep tree is no risk to the fuzzer's stack).
void parseJson(const char* text, size_t size) {
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    rapidjson::MemoryStream in(text, size);
    rapidjson::BaseReaderHandler<> handler;
    rapidjson::Reader reader;
    if (!reader.Parse<flags>(in, handler)) std::abort();
}

// What one fuzz target runs after the front end: the invariants, or one
// writer (every writer but SVG: Graphviz's layout is not ours to fuzz).
enum FuzzPart : int {
    FUZZ_INVARIANTS,
    FUZZ_TREE_JSON,
    FUZZ_TREE_FLAT,  // laid out for people, so the layout is fuzzed too
    FUZZ_TOKENS_JSON,
    FUZZ_ERRORS_JSON,
    FUZZ_TRACE_JSON,
    FUZZ_TREE_SEXP,
    FUZZ_TREE_DOT,
    FUZZ_TOKENS_TEXT,
    FUZZ_ERRORS_TEXT,
    FUZZ_TRACE_TEXT,
    FUZZ_TRACE_STREAMED,  // last of the writers: it runs the front end again, which ends the records' life
    FUZZ_PART_COUNT,
};

// A JSON writer's document, which must parse back.
template <class Write>
void checkJson(Write write) {
    size_t size = 0;
    char* text = written(write, size);
    parseJson(text, size);
    std::free(text);
}

// Aborts unless the two texts are the same.
void same(char* a, size_t aSize, char* b, size_t bSize) {
    if (aSize != bSize || std::memcmp(a, b, aSize) != 0) std::abort();
    std::free(a);
    std::free(b);
}

// Both traces written as the parse makes each event must be those written
// from the events kept (rec's).
void checkStreamed(const Recording& rec, const char* bytes, size_t length) {
    size_t jsonSize = 0;
    size_t textSize = 0;
    char* json = written([&](FILE* f) { return writeTraceJson(f, rec, "fuzz.dxo"); }, jsonSize);
    char* text = written([&](FILE* f) { return writeTraceText(f, rec); }, textSize);
    FrontEndInput input{nullptr, bytes, length, "fuzz.dxo"};
    auto run = [&](TraceStream stream) -> const Recording& {
        runFrontEnd(input, {sink(), static_cast<RecordSet>(RECORD_ERRORS | RECORD_TRACE), stream});
        return recording();
    };
    auto spans = [&]() -> const Recording* {
        runFrontEnd(input, {nullptr, RECORD_NODES});
        return &recording();
    };
    size_t n = 0;
    char* streamed = written([&](FILE* f) { return streamTraceJson(f, "fuzz.dxo", JSON_ONE_LINE, run); }, n);
    same(json, jsonSize, streamed, n);
    streamed = written([&](FILE* f) { return streamTraceText(f, bytes, length, spans, run); }, n);
    same(text, textSize, streamed, n);
}

// One part on the run just made.
void runPart(FuzzPart part, const SyntaxNode* program, const char* bytes, size_t length) {
    const Recording& rec = recording();
    bool ok = true;
    switch (part) {
    case FUZZ_INVARIANTS: {
        // It runs the front end again, which ends the life of this run's records.
        std::string problem = checkInvariants(bytes, length);
        if (!problem.empty()) {
            std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
            std::abort();
        }
        break;
    }
    case FUZZ_TREE_JSON: checkJson([&](FILE* f) { return writeTreeJson(f, program, rec, "fuzz.dxo"); }); break;
    case FUZZ_TREE_FLAT:
        checkJson([&](FILE* f) { return writeTreeJsonFlat(f, program, rec, "fuzz.dxo", JSON_PRETTY); });
        break;
    case FUZZ_TOKENS_JSON: checkJson([&](FILE* f) { return writeTokensJson(f, rec, "fuzz.dxo"); }); break;
    case FUZZ_ERRORS_JSON: checkJson([&](FILE* f) { return writeErrorsJson(f, rec, "fuzz.dxo"); }); break;
    case FUZZ_TRACE_JSON: checkJson([&](FILE* f) { return writeTraceJson(f, rec, "fuzz.dxo"); }); break;
    case FUZZ_TREE_SEXP: ok = writeTreeSexp(sink(), program, rec); break;
    case FUZZ_TREE_DOT:
        // As daxo-dump writes it, and as the playground does, the program placed at its start.
        ok = writeTreeDot(sink(), program, rec) && writeTreeDot(sink(), program, rec, nullptr, PLACE_PROGRAM_AT_START);
        break;
    case FUZZ_TOKENS_TEXT: ok = writeTokensText(sink(), rec); break;
    case FUZZ_ERRORS_TEXT: ok = writeErrorsText(sink(), rec, "fuzz.dxo", bytes, length); break;
    case FUZZ_TRACE_TEXT: ok = writeTraceText(sink(), rec); break;
    case FUZZ_TRACE_STREAMED: checkStreamed(rec, bytes, length); break;
    case FUZZ_PART_COUNT: break;
    }
    if (!ok) std::abort();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrontEndInput input{nullptr, reinterpret_cast<const char*>(data), size, "fuzz.dxo"};
    FrontEndResult result = runFrontEnd(input, {sink(), static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE)});
#if defined(DAXO_FUZZ_WRITERS) && defined(DAXO_FUZZ_PART)
    runPart(DAXO_FUZZ_PART, result.program, input.bytes, size);  // a target of its own
#elif defined(DAXO_FUZZ_WRITERS)
    // The replay: every writer, then the invariants, which end the records' life.
    for (int part = FUZZ_INVARIANTS + 1; part < FUZZ_PART_COUNT; ++part) {
        runPart(static_cast<FuzzPart>(part), result.program, input.bytes, size);
    }
    runPart(FUZZ_INVARIANTS, result.program, input.bytes, size);
#else
    (void)result;
#endif
    return 0;
}

#ifndef DAXO_LIBFUZZER
#include <vector>

// daxo_fuzz_replay FILE...: runs each file through the fuzz entry point.
int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        FILE* f = std::fopen(argv[i], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        std::vector<uint8_t> bytes;
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) != 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%d inputs ran\n", argc - 1);
    return 0;
}
#endif
