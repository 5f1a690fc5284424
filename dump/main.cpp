// daxo-dump: runs the front end on one source, without the listing, and
// writes the syntax tree, the tokens, the errors or the trace of the parse as
// data or as a picture.
// Exit status 0 when the source has no error, 1 when it has lexical or
// syntax errors, 2 for usage and file errors (the message on stderr).
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "driver/frontend.h"
#include "dump/dump.h"
#ifdef DAXO_DUMP_SVG
#include "dump/svg.h"
#endif

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_SOURCE_ERRORS = 1;
constexpr int EXIT_USAGE = 2;
constexpr std::size_t READ_CHUNK = 65536;
const char STDIN_NAME[] = "<stdin>";

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct Request {
    std::string file;
    std::string output;
    std::string tree;
    std::string tokens;
    std::string errors;
    std::string trace;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "daxo-dump: %s\n", message.c_str());
    return EXIT_USAGE;
}

// Appends all of in to bytes; false on a read error.
bool readAll(FILE* in, std::string& bytes) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) != 0;) {
        if (bytes.capacity() - bytes.size() < n) bytes.reserve(bytes.size() + n + READ_CHUNK + bytes.size() / 2);
        bytes.append(chunk, n);
    }
    return std::ferror(in) == 0;
}

// The source as bytes in memory and the name to report it by, or the status to end with.
int readSource(const std::string& arg, std::string& bytes, std::string& name) {
    if (arg == "-") {
        name = STDIN_NAME;
        if (!readAll(stdin, bytes)) return fail(std::string("cannot read standard input: ") + std::strerror(errno));
        return EXIT_CLEAN;
    }
    char* completed = completeFileName(arg.c_str());
    if (completed == nullptr) return fail("out of memory");
    name = completed;
    std::free(completed);
    errno = 0;
    File in(openSourceFile(name.c_str()));
    if (!in) {
        std::string why = errno != 0 ? std::strerror(errno) : "not a readable file";
        return fail("cannot open " + name + ": " + why);
    }
    if (!readAll(in.get(), bytes)) return fail("cannot read " + name + ": " + std::strerror(errno));
    return EXIT_CLEAN;
}

// Writes what was asked for; false when writing failed.
bool writeView(FILE* out, const Request& r, const FrontEndResult& run, const Recording& rec, const std::string& name,
               const std::string& bytes) {
    if (!r.trace.empty()) return r.trace == "json" ? writeTraceJson(out, rec) : writeTraceText(out, rec);
    if (!r.tokens.empty()) return r.tokens == "json" ? writeTokensJson(out, rec) : writeTokensText(out, rec);
    if (!r.errors.empty()) {
        if (r.errors == "json") return writeErrorsJson(out, rec);
        return writeErrorsText(out, rec, name.c_str(), bytes.data(), bytes.size());
    }
    if (r.tree == "sexp") return writeTreeSexp(out, run.program, rec);
    if (r.tree == "dot") return writeTreeDot(out, run.program, rec);
#ifdef DAXO_DUMP_SVG
    if (r.tree == "svg") return writeTreeSvg(out, run.program, rec);
#endif
    return writeTreeJson(out, run.program, rec, name.c_str());
}

// Why an SVG cannot be made of this tree, or the empty text when it can.
std::string svgRefusal(const SyntaxNode* program) {
#ifdef DAXO_DUMP_SVG
    std::size_t nodes = countTreeNodes(program);
    if (nodes <= MAX_SVG_NODES) return "";
    return "the tree has " + std::to_string(nodes) + " nodes, more than the " + std::to_string(MAX_SVG_NODES) +
           " that --tree=svg lays out; write --tree=dot or --tree=json instead";
#else
    (void)program;
    return "--tree=svg needs Graphviz, and this daxo-dump was built without it: install the Debian package "
           "libgraphviz-dev (and graphviz) and build again";
#endif
}

int run(const Request& r) {
    std::string bytes;
    std::string name;
    int status = readSource(r.file, bytes, name);
    if (status != EXIT_CLEAN) return status;
#ifndef DAXO_DUMP_SVG
    if (r.tree == "svg") return fail(svgRefusal(nullptr));
#endif
    FrontEndInput input{nullptr, bytes.data(), bytes.size(), name.c_str()};
    bool tracing = !r.trace.empty();
    // The trace counts the listing's bytes; a stream that takes them keeps
    // the count true whatever the listing writer does without one.
    File sink(tracing ? std::fopen("/dev/null", "w") : nullptr);
    if (tracing && !sink) return fail(std::string("cannot open /dev/null: ") + std::strerror(errno));
    FrontEndOptions options{sink.get(), true, tracing};
    FrontEndResult result = runFrontEnd(input, options);
    const Recording& rec = recording();
    if (r.tree == "svg") {
        std::string why = svgRefusal(result.program);
        if (!why.empty()) return fail(why);
    }
    bool toStdout = r.output.empty() || r.output == "-";
    File opened;
    if (!toStdout) {
        opened.reset(std::fopen(r.output.c_str(), "wb"));
        if (!opened) return fail("cannot write " + r.output + ": " + std::strerror(errno));
    }
    FILE* out = toStdout ? stdout : opened.get();
    bool written = writeView(out, r, result, rec, name, bytes);
    if (!toStdout) written = std::fclose(opened.release()) == 0 && written;
    if (!written) return fail("error writing " + (toStdout ? std::string("standard output") : r.output));
    return rec.errorCount != 0 ? EXIT_SOURCE_ERRORS : EXIT_CLEAN;
}

}  // namespace

int dump(int argc, char* argv[]) {
    CLI::App app{
        "Writes the syntax tree, the tokens, the errors or the trace of the parse of a DAXO program as JSON, an "
        "S-expression, Graphviz DOT, SVG or text.\nExit status: 0 no errors in the source, 1 lexical or syntax errors, "
        "2 usage or file errors.",
        "daxo-dump"};
    Request r;
    app.set_version_flag("--version", std::string("daxo-dump ") + DAXO_VERSION);
    app.add_option("FILE", r.file, "the source; \".dxo\" is appended to a name without a \".\"; - for standard input")
        ->required();
    app.add_option("-o,--output", r.output, "write to this file instead of standard output");
    auto* tree = app.add_option("--tree", r.tree, "the syntax tree (the default, as json)")
                     ->check(CLI::IsMember({"json", "sexp", "dot", "svg"}))
                     ->type_name("FORMAT");
    auto* tokens =
        app.add_option("--tokens", r.tokens, "the tokens")->check(CLI::IsMember({"json", "text"}))->type_name("FORMAT");
    auto* errors = app.add_option("--errors", r.errors, "the lexical and syntax errors")
                       ->check(CLI::IsMember({"json", "text"}))
                       ->type_name("FORMAT");
    auto* trace = app.add_option("--trace", r.trace, "the course of the parse, event by event")
                      ->check(CLI::IsMember({"json", "text"}))
                      ->type_name("FORMAT");
    tree->excludes(tokens)->excludes(errors)->excludes(trace);
    tokens->excludes(errors)->excludes(trace);
    errors->excludes(trace);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? EXIT_CLEAN : EXIT_USAGE;
    }
    try {
        return run(r);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}

int main(int argc, char* argv[]) {
    try {
        return dump(argc, argv);
    } catch (...) {
        std::fputs("daxo-dump: unexpected failure\n", stderr);
        return EXIT_USAGE;
    }
}
