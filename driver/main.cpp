// daxo: the command line. Opens the one source file named, parses it with the
// listing on standard output, prints the syntax tree and ends.
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Writes lead, name and tail to standard error as one message, in one
// write. Not fprintf: to the unbuffered standard error it takes an 8 KiB
// buffer from a stack that may hold only 16 at start-up.
void say(const char* lead, const char* name = "", const char* tail = "") {
    iovec parts[] = {{const_cast<char*>(lead), std::strlen(lead)},
                     {const_cast<char*>(name), std::strlen(name)},
                     {const_cast<char*>(tail), std::strlen(tail)}};
    ssize_t written = writev(STDERR_FILENO, parts, sizeof parts / sizeof parts[0]);
    (void)written;  // nothing more can be said if standard error is gone
}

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
        say("usage: ", argc > 0 && argv[0] != nullptr ? argv[0] : "daxo", " <filename>\n");
        return EXIT_FAILURE_STATUS;
    }
    std::unique_ptr<char, NameFreer> name(completeFileName(argv[1]));
    if (name == nullptr) {
        say("Out of memory\n");
        return EXIT_FAILURE_STATUS;
    }
    std::unique_ptr<FILE, FileCloser> file(openSourceFile(name.get()));
    if (file == nullptr) {
        say("File ", name.get(), " not found\n");
        return EXIT_FAILURE_STATUS;
    }
    Run run{{file.get(), nullptr, 0, name.get()}, {}};
    switch (runWithNestingStack(runListing, &run)) {
    case STACK_RAN: break;
    case STACK_OUT_OF_MEMORY: say("Out of memory\n"); return EXIT_FAILURE_STATUS;
    case STACK_LIMIT_TOO_LOW: reportStackLimit("Stack limit too low: daxo needs "); return EXIT_FAILURE_STATUS;
    }
    // Errors in the source never change the status; a source that could not
    // be read whole, or a listing that did not get out, does.
    int status = EXIT_OK;
    if (run.result.readFailed) {
        say("Error reading ", name.get(), "\n");
        status = EXIT_FAILURE_STATUS;
    }
    if (run.result.listingFailed) {
        say("Error writing listing\n");
        status = EXIT_FAILURE_STATUS;
    }
    return status;
}
