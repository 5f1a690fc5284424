// daxo: the command line. Opens the one source file named, parses it with the
// listing on standard output, prints the syntax tree and ends.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "driver/frontend.h"
#include "driver/stack.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILURE_STATUS = 1;  // usage, an unopenable file, a failed read or listing

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
struct NameFreer {
    void operator()(char* p) const { std::free(p); }
};

struct Run {
    FrontEndInput input;
    FrontEndResult result;
};

void runListing(void* p) {
    auto* run = static_cast<Run*>(p);
    run->result = runFrontEnd(run->input, {stdout, RECORD_NONE});
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <filename>\n", argc > 0 && argv[0] != nullptr ? argv[0] : "daxo");
        return EXIT_FAILURE_STATUS;
    }
    std::unique_ptr<char, NameFreer> name(completeFileName(argv[1]));
    if (name == nullptr) {
        std::fputs("Out of memory\n", stderr);
        return EXIT_FAILURE_STATUS;
    }
    std::unique_ptr<FILE, FileCloser> file(openSourceFile(name.get()));
    if (file == nullptr) {
        std::fprintf(stderr, "File %s not found\n", name.get());
        return EXIT_FAILURE_STATUS;
    }
    Run run{{file.get(), nullptr, 0, name.get()}, {}};
    switch (runWithNestingStack(runListing, &run)) {
    case STACK_RAN: break;
    case STACK_OUT_OF_MEMORY: std::fputs("Out of memory\n", stderr); return EXIT_FAILURE_STATUS;
    case STACK_LIMIT_TOO_LOW: reportStackLimit("Stack limit too low: daxo needs "); return EXIT_FAILURE_STATUS;
    }
    // Errors in the source never change the status; a source that could not
    // be read whole, or a listing that did not get out, does.
    int status = EXIT_OK;
    if (run.result.readFailed) {
        std::fprintf(stderr, "Error reading %s\n", name.get());
        status = EXIT_FAILURE_STATUS;
    }
    if (run.result.listingFailed) {
        std::fputs("Error writing listing\n", stderr);
        status = EXIT_FAILURE_STATUS;
    }
    return status;
}
