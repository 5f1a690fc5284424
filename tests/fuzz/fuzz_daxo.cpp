// Runs the whole front end (scanner, parser, tree printer) on one input held
// in memory, with the listing going to a sink and the records kept. Every
// module starts from the state of a fresh process. Built as a libFuzzer
// target, and as a plain program that runs the files it is given (the corpus
// regression test).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/frontend.h"

namespace {
FILE* sink() {
    static FILE* null = std::fopen("/dev/null", "w");
    return null;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrontEndInput input{nullptr, reinterpret_cast<const char*>(data), size, "fuzz.dxo"};
    runFrontEnd(input, {sink(), true});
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
