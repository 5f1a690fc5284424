// One run of the front end: the phases in their order, over a source held in
// memory or an open stream.
#include "driver/frontend.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "base/listing.h"
#include "driver/globals.h"
#include "parser/errors.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

FrontEndResult runFrontEnd(const FrontEndInput& input, const FrontEndOptions& options) {
    // Every module back to its starting state, as in a fresh process.
    resetListing();
    resetScanner();
    resetTree();
    startRecording(options.record, options.trace, options.errorsWhole);
    setConstructRules(CONSTRUCT_RULES);
    source = input.file;
    if (input.file == nullptr) setSourceBytes(input.bytes, input.length);
    listing = options.listingStream;

    writeLiteral("\nDAXO COMPILATION: ");
    writeText(input.name != nullptr ? input.name : "");
    writeChar('\n');
    FrontEndResult result{};
    result.program = parse();
    if (TraceParse && listing != nullptr) {
        writeLiteral("\nSyntax tree:\n");
        printTree(result.program);
    }
    flushListing();
    result.readFailed = sourceReadFailed();
    result.listingFailed = listing != nullptr && (std::fflush(listing) != 0 || std::ferror(listing) != 0);
    source = nullptr;
    listing = nullptr;
    return result;
}

char* completeFileName(const char* name) {
    std::size_t length = std::strlen(name);
    // A "." anywhere in the path, not only in its last component, keeps the name as given.
    bool complete = std::strchr(name, '.') != nullptr;
    std::size_t extension = complete ? 0 : sizeof SOURCE_ENDING - 1;
    auto* full = static_cast<char*>(std::malloc(length + extension + 1));
    if (full == nullptr) return nullptr;
    std::memcpy(full, name, length);
    std::memcpy(full + length, SOURCE_ENDING, extension);
    full[length + extension] = '\0';
    return full;
}

FILE* openSourceFile(const char* name) {
    FILE* f = std::fopen(name, "r");
    // A directory opens but cannot be read, so it counts as not found.
    struct stat st;
    if (f != nullptr && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        f = nullptr;
    }
    return f;
}
