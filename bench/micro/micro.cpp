// Microbenchmarks of the front end's hot loops on a generated ~1 MiB program
// held in memory: the scanner alone (getToken to the end, with its trace and
// echo on, then off) and the tree printer alone (printTree of a tree parsed
// once). The listing goes to /dev/null. Figures are printed, never judged.
//
// The program is DAXO_BENCH_SOURCE, a path, when that is set; otherwise the
// output of `python3 DAXO_SOURCE_DIR/bench/gen.py 1M`.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/listing.h"
#include "driver/globals.h"
#include "parser/parser.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {

std::string programText;         // the benchmarked program
const char* programOrigin = "";  // where it came from, for the context line
FILE* memorySource = nullptr;    // fmemopen over programText

bool readAll(FILE* f, std::string& out) {
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return !std::ferror(f);
}

// Fills programText; on failure explains why on stderr and returns false.
bool loadProgram() {
    const char* path = std::getenv("DAXO_BENCH_SOURCE");
    if (path != nullptr && *path != '\0') {
        FILE* f = std::fopen(path, "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "daxo_micro: cannot open DAXO_BENCH_SOURCE=%s\n", path);
            return false;
        }
        bool ok = readAll(f, programText);
        std::fclose(f);
        if (!ok || programText.empty()) {
            std::fprintf(stderr, "daxo_micro: cannot read DAXO_BENCH_SOURCE=%s (or it is empty)\n", path);
            return false;
        }
        programOrigin = path;
        return true;
    }
    const std::string command = "python3 '" DAXO_SOURCE_DIR "/bench/gen.py' 1M";
    FILE* p = popen(command.c_str(), "r");
    bool ok = p != nullptr && readAll(p, programText);
    int status = p != nullptr ? pclose(p) : -1;
    if (status != -1 && WIFEXITED(status)) status = WEXITSTATUS(status);
    if (!ok || status != 0 || programText.empty()) {
        std::fprintf(stderr,
                     "daxo_micro: could not generate the program with `%s` (exit status %d);\n"
                     "  install python3, or set DAXO_BENCH_SOURCE to the path of a DAXO program\n"
                     "  (e.g. python3 bench/gen.py 1M /tmp/1m.dxo; DAXO_BENCH_SOURCE=/tmp/1m.dxo)\n",
                     command.c_str(), status);
        return false;
    }
    programOrigin = "bench/gen.py 1M";
    return true;
}

// Points `source` at the start of the program and the scanner and listing at
// their starting state.
void restartSource() {
    std::rewind(memorySource);
    source = memorySource;
    resetScanner();
    resetListing();
}

long countNodes(const SyntaxNode* root) {
    long count = 0;
    std::vector<const SyntaxNode*> stack;
    if (root != nullptr) stack.push_back(root);
    while (!stack.empty()) {
        const SyntaxNode* t = stack.back();
        stack.pop_back();
        ++count;
        if (t->sibling != nullptr) stack.push_back(t->sibling);
        for (const SyntaxNode* c : t->children)
            if (c != nullptr) stack.push_back(c);
    }
    return count;
}

void scanWhole(benchmark::State& state) {
    long tokens = 0;
    for (auto _ : state) {
        restartSource();
        long n = 0;
        while (getToken() != TK_EOF) ++n;
        flushListing();
        tokens += n;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(programText.size()));
    state.counters["tokens"] = benchmark::Counter(
        state.iterations() != 0 ? static_cast<double>(tokens / static_cast<long>(state.iterations())) : 0.0);
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

// getToken over the whole program with the source echo and token trace on, as in a run of daxo.
void BM_ScanTraced(benchmark::State& state) { scanWhole(state); }

// The same with the echo and trace off: recognition alone.
void BM_ScanQuiet(benchmark::State& state) {
    const int echo = EchoSource, trace = TraceScan;
    EchoSource = TraceScan = 0;
    scanWhole(state);
    EchoSource = echo;
    TraceScan = trace;
}

// The tree is parsed on first use and released in main once every benchmark is done.
SyntaxNode* parsedTree = nullptr;
long parsedNodes = 0;
long treeListingBytes = 0;  // bytes printTree writes for the tree

bool parseOnce() {
    if (parsedTree != nullptr) return true;
    restartSource();
    parsedTree = parse();
    flushListing();
    if (parsedTree == nullptr) return false;
    parsedNodes = countNodes(parsedTree);
    // Measure the printer's output once, apart from the timed runs.
    char* text = nullptr;
    std::size_t size = 0;
    FILE* saved = listing;
    FILE* memory = open_memstream(&text, &size);
    if (memory != nullptr) {
        listing = memory;
        printTree(parsedTree);
        flushListing();
        std::fclose(memory);
        treeListingBytes = static_cast<long>(size);
        std::free(text);
    }
    listing = saved;
    return true;
}

// printTree of the whole tree; bytes processed are the listing bytes it writes.
void BM_PrintTree(benchmark::State& state) {
    if (!parseOnce()) {
        state.SkipWithError("parse() returned no tree (memory exhausted)");
        return;
    }
    resetListing();
    for (auto _ : state) {
        printTree(parsedTree);
        flushListing();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * treeListingBytes);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(parsedNodes));
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(parsedNodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScanTraced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanQuiet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!loadProgram()) return 1;
    memorySource = fmemopen(programText.data(), programText.size(), "r");
    listing = std::fopen("/dev/null", "w");
    if (memorySource == nullptr || listing == nullptr) {
        std::fprintf(stderr, "daxo_micro: cannot open the in-memory source or /dev/null\n");
        return 1;
    }
    benchmark::AddCustomContext("program",
                                std::string(programOrigin) + ", " + std::to_string(programText.size()) + " bytes");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetTree();
    parsedTree = nullptr;
    std::fclose(listing);
    listing = nullptr;
    source = nullptr;
    std::fclose(memorySource);
    return 0;
}
