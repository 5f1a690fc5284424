// daxo: the command line. Opens the one source file named, parses it with the
// listing on standard output, prints the syntax tree and ends.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/stack.h"
#include "parser/parser.h"
#include "scanner/output.h"
#include "tree/tree.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILURE_STATUS = 1;  // usage, an unopenable file, a failed listing
const char DEFAULT_EXTENSION[] = ".dxo";

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens name for reading; a directory opens but cannot be read, so it counts as not found.
File openSource(const std::string& name) {
    File f(std::fopen(name.c_str(), "r"));
    struct stat st;
    if (f && fstat(fileno(f.get()), &st) == 0 && S_ISDIR(st.st_mode)) f.reset();
    return f;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!ensureNestingStack()) return EXIT_FAILURE_STATUS;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <filename>\n", argc > 0 && argv[0] != nullptr ? argv[0] : "daxo");
        return EXIT_FAILURE_STATUS;
    }
    std::string name = argv[1];
    // A "." anywhere in the path, not only in its last component, keeps the name as given.
    if (name.find('.') == std::string::npos) name += DEFAULT_EXTENSION;
    File file = openSource(name);
    if (!file) {
        std::fprintf(stderr, "File %s not found\n", name.c_str());
        return EXIT_FAILURE_STATUS;
    }
    source = file.get();
    listing = stdout;

    writeLiteral("\nDAXO COMPILATION: ");
    writeText(name.c_str());
    writeChar('\n');
    SyntaxNode* program = parse();
    if (TraceParse) {
        writeLiteral("\nSyntax tree:\n");
        printTree(program);
    }
    flushListing();
    // Errors in the source never change the status; a listing that did not get out does.
    if (std::fflush(listing) != 0 || std::ferror(listing)) {
        std::fputs("Error writing listing\n", stderr);
        return EXIT_FAILURE_STATUS;
    }
    return EXIT_OK;
}
