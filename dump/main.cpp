// daxo-dump: runs the front end on one source, without the listing, and
// writes the syntax tree, the tokens, the errors or the trace of the parse as
// data or as a picture.
// Exit status 0 when the source has no error, 1 when it has lexical or
// syntax errors, 2 for usage and file errors and when memory ran out (the
// message on stderr).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "driver/frontend.h"
#include "driver/stack.h"
#include "dump/catalogue.h"
#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/options.h"
#include "parser/errors.h"
#include "tools/commandline.h"
#include "tools/outofmemory.h"
#include "utf8/utf8.h"
#ifdef DAXO_DUMP_SVG
#include "dump/svg.h"
#endif

const char TOOL_NAME[] = "daxo-dump";

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_SOURCE_ERRORS = 1;
constexpr int EXIT_USAGE = 2;
constexpr std::size_t READ_CHUNK = 65536;
// The largest source read: the records and the tree take some 25 bytes of
// memory per byte of source, so this one needs about 1.6 GB.
constexpr std::size_t MIB = std::size_t{1} << 20;
constexpr std::size_t MAX_SOURCE_BYTES = 64 * MIB;
const char STDIN_NAME[] = "<stdin>";

// Whether standard output was closed when daxo-dump started; set once, in main.
bool standardOutputClosed = false;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

int fail(const std::string& message) {
    std::fprintf(stderr, "daxo-dump: %s\n", message.c_str());
    return EXIT_USAGE;
}

enum ReadOutcome : int { READ_WHOLE, READ_FAILED, READ_TOO_LARGE, READ_NO_MEMORY };

// Reads fd to its end into bytes, retrying a read that a signal interrupted,
// and stops once more than MAX_SOURCE_BYTES came.
ReadOutcome readAll(int fd, Text& bytes) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (static_cast<unsigned long long>(st.st_size) > MAX_SOURCE_BYTES) return READ_TOO_LARGE;
        if (!bytes.chars.reserve(static_cast<std::size_t>(st.st_size) + 1)) return READ_NO_MEMORY;
    }
    for (;;) {
        std::size_t want = std::min(READ_CHUNK, MAX_SOURCE_BYTES + 1 - bytes.size());
        if (!bytes.chars.reserve(bytes.size() + want + 1)) return READ_NO_MEMORY;
        ssize_t n = read(fd, bytes.chars.items + bytes.size(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return READ_FAILED;
        if (n == 0) break;
        bytes.chars.count += static_cast<std::size_t>(n);
        if (bytes.size() > MAX_SOURCE_BYTES) return READ_TOO_LARGE;
    }
    bytes.chars.items[bytes.size()] = '\0';
    return READ_WHOLE;
}

// The status for a read that did not come out whole.
int readFailure(ReadOutcome outcome, const std::string& name) {
    switch (outcome) {
    case READ_TOO_LARGE:
        return fail(name + " is larger than the " + std::to_string(MAX_SOURCE_BYTES / MIB) +
                    " MiB that daxo-dump reads");
    case READ_NO_MEMORY: return fail("out of memory");
    default: return fail("cannot read " + name + ": " + std::strerror(errno));
    }
}

// Which file the source was read from, so that -o cannot name it.
struct FileIdentity {
    bool known;
    dev_t device;
    ino_t inode;
};

// Only a regular file can be the source and the output at once: /dev/null
// or a terminal may well be both standard input and standard output.
FileIdentity identityOf(const struct stat& st) { return {S_ISREG(st.st_mode), st.st_dev, st.st_ino}; }

FileIdentity identityOf(FILE* f) {
    struct stat st {};
    return fstat(fileno(f), &st) == 0 ? identityOf(st) : FileIdentity{false, 0, 0};
}

FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? identityOf(st) : FileIdentity{false, 0, 0};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// The source as bytes in memory, the name to report it by and the file it
// was read from, or the status to end with.
int readSource(const std::string& arg, Text& bytes, std::string& name, FileIdentity& from) {
    if (arg == "-") {
        name = STDIN_NAME;
        from = identityOf(stdin);
        ReadOutcome outcome = readAll(STDIN_FILENO, bytes);
        return outcome == READ_WHOLE ? EXIT_CLEAN : readFailure(outcome, "standard input");
    }
    char* completed = completeFileName(arg.c_str());
    if (completed == nullptr) return fail("out of memory");
    name = completed;
    std::free(completed);
    errno = 0;
    File in(openSourceFile(name.c_str()));
    if (!in) {
        if (errno == ENOMEM) return fail("out of memory");
        // openSourceFile turns a directory away without an errno of its own.
        struct stat st {};
        if (errno == 0 && stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) errno = EISDIR;
        std::string why = errno != 0 ? std::strerror(errno) : "not a readable file";
        return fail("cannot open " + name + ": " + why);
    }
    from = identityOf(in.get());
    ReadOutcome outcome = readAll(fileno(in.get()), bytes);
    return outcome == READ_WHOLE ? EXIT_CLEAN : readFailure(outcome, name);
}

enum ViewOutcome : int { VIEW_WRITTEN, VIEW_NOT_DRAWN, VIEW_WRITE_FAILED };

// Writes what was asked for.
ViewOutcome writeView(FILE* out, const Request& r, const FrontEndResult& run, const Recording& rec,
                      const std::string& name, const Text& bytes) {
    JsonLayout layout = r.pretty ? JSON_PRETTY : JSON_ONE_LINE;
    bool ok = true;
    if (!r.tokens.empty()) {  // the traces are streamed (streamOutput)
        ok = r.tokens == "json" ? writeTokensJson(out, rec, name.c_str(), layout) : writeTokensText(out, rec);
    } else if (r.errors == "json") {
        ok = writeErrorsJson(out, rec, name.c_str(), layout);
    } else if (!r.errors.empty()) {
        ok = writeErrorsText(out, rec, name.c_str(), bytes.data(), bytes.size());
    } else if (r.tree == "sexp") {
        ok = writeTreeSexp(out, run.program, rec);
    } else if (r.tree == "dot") {
        ok = writeTreeDot(out, run.program, rec);
#ifdef DAXO_DUMP_SVG
    } else if (r.tree == "svg") {
        SvgOutcome drawn = writeTreeSvg(out, run.program, rec);
        if (drawn == SVG_NOT_DRAWN) return VIEW_NOT_DRAWN;
        ok = drawn == SVG_WRITTEN;
#endif
    } else if (r.flat) {
        ok = writeTreeJsonFlat(out, run.program, rec, name.c_str(), layout);
    } else {
        ok = writeTreeJson(out, run.program, rec, name.c_str(), layout);
    }
    return ok ? VIEW_WRITTEN : VIEW_WRITE_FAILED;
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

// The records the view asked for needs, and the errors, which set the exit status.
RecordSet recordsFor(const Request& r) {
    // The traces are written as they come: the tokens are each the latest
    // as it comes, and the nodes' spans are found by a run before.
    if (!r.trace.empty()) return static_cast<RecordSet>(RECORD_ERRORS | RECORD_TRACE);
    if (!r.tokens.empty()) return static_cast<RecordSet>(RECORD_TOKENS | RECORD_ERRORS);
    if (!r.errors.empty()) return RECORD_ERRORS;
    return static_cast<RecordSet>(RECORD_NODES | RECORD_ERRORS);
}

// Why the options do not go together, or the empty text when they do.
std::string mismatch(const Request& r) {
    if (r.explaining) {
        bool alone = r.file.empty() && r.tree.empty() && r.tokens.empty() && r.errors.empty() && r.trace.empty() &&
                     r.grammar.empty() && !r.pretty && !r.flat;
        return alone ? "" : "--explain takes no source and goes with no view; -o is the one option it takes";
    }
    bool treeJson = r.tokens.empty() && r.errors.empty() && r.trace.empty() && r.grammar.empty() &&
                    (r.tree.empty() || r.tree == "json");
    if (r.flat && !treeJson) return "--flat is a form of --tree=json, and goes with no other view";
    bool json = treeJson || r.tokens == "json" || r.errors == "json" || r.trace == "json" || r.grammar == "json";
    if (r.pretty && !json) return "--pretty lays out JSON, and the view asked for is not JSON";
    return "";
}

// Whether the run lost anything to a lack of memory: records dropped, or a
// node or name the front end could not make.
bool frontEndRanOut(const FrontEndResult& result, const Recording& rec) {
    if (!rec.complete || result.program == nullptr) return true;
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        if (rec.errors[i].kind == ERROR_MEMORY) return true;
    }
    return false;
}

// Opens -o's file into opened unless the output is standard output; the status to go on with.
int openOutput(const Request& r, bool toStdout, File& opened) {
    if (toStdout) return EXIT_CLEAN;
    errno = 0;
    opened.reset(std::fopen(r.output.c_str(), "wb"));
    if (!opened && errno == ENOMEM) return fail("out of memory");
    if (!opened) return fail("cannot write " + r.output + ": " + std::strerror(errno));
    return EXIT_CLEAN;
}

// Closes the output a view went to; the status to end with.
int endOutput(const Request& r, bool toStdout, File& opened, ViewOutcome view, const FrontEndResult& result,
              const Recording& rec) {
    bool closed = toStdout || std::fclose(opened.release()) == 0;
    // What was written is all there was to write only when nothing ran out;
    // a view cut short is never passed off as whole.
    if (dumpRanOutOfMemory() || frontEndRanOut(result, rec)) return fail("out of memory");
    if (view == VIEW_NOT_DRAWN) return fail("cannot draw the picture");
    if (view != VIEW_WRITTEN || !closed) {
        return fail("error writing " + (toStdout ? std::string("standard output") : r.output));
    }
    return rec.errorCount != 0 ? EXIT_SOURCE_ERRORS : EXIT_CLEAN;
}

// Opens the output, writes the view there and closes it; the status to end
// with. Not inlined: bench/run.sh counts the writing as this function's cost.
[[gnu::noinline]] int writeOutput(const Request& r, bool toStdout, const FrontEndResult& result, const Recording& rec,
                                  const std::string& name, const Text& bytes) {
    File opened;
    int status = openOutput(r, toStdout, opened);
    if (status != EXIT_CLEAN) return status;
    FILE* out = toStdout ? stdout : opened.get();
    return endOutput(r, toStdout, opened, writeView(out, r, result, rec, name, bytes), result, rec);
}

// The same for the traces, whose events go out as the parse makes them:
// the output is opened first, and the front end runs inside the writer.
int streamOutput(const Request& r, bool toStdout, const FrontEndInput& input, FILE* listing) {
    File opened;
    int status = openOutput(r, toStdout, opened);
    if (status != EXIT_CLEAN) return status;
    FILE* out = toStdout ? stdout : opened.get();
    FrontEndResult result{};
    auto run = [&](TraceStream stream) -> const Recording& {
        result = runFrontEnd(input, {listing, recordsFor(r), stream});
        return recording();
    };
    // The text trace's run before, for the nodes' spans, needs no listing;
    // its errors say whether memory ran out.
    auto spans = [&]() -> const Recording* {
        FrontEndResult first = runFrontEnd(input, {nullptr, static_cast<RecordSet>(RECORD_NODES | RECORD_ERRORS)});
        const Recording& rec = recording();
        return frontEndRanOut(first, rec) ? nullptr : &rec;
    };
    bool ok = r.trace == "json" ? streamTraceJson(out, input.name, r.pretty ? JSON_PRETTY : JSON_ONE_LINE, run)
                                : streamTraceText(out, input.bytes, input.length, spans, run);
    if (!ok && result.program == nullptr) return fail("out of memory");  // for the spans, before the run
    return endOutput(r, toStdout, opened, ok ? VIEW_WRITTEN : VIEW_WRITE_FAILED, result, recording());
}

// What --explain prints: the catalogue's entry for the code, or with no code
// every code with its title, one a line.
std::string explanation(const std::string& code, bool& known) {
    known = true;
    if (code.empty()) {
        std::string list;
        for (int s = SITE_NONE + 1; s < ERROR_SITE_COUNT; ++s) {
            const ErrorSiteRow* row = errorSiteRow(s);
            list += std::string(row->code) + " " + row->title + "\n";
        }
        return list;
    }
    std::string wanted = code;
    for (char& c : wanted) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const ErrorSiteRow* row = errorSiteByCode(wanted.c_str());
    const CatalogueEntry* entry = row != nullptr ? catalogueEntry(row->code) : nullptr;
    known = entry != nullptr;
    return known ? std::string(entry->text, entry->length) : "";
}

// Writes what needs no source (a catalogue entry, the grammar) where the
// request says, through write(out); the exit status.
template <typename Write>
int writeWithoutSource(const Request& r, Write write) {
    bool toStdout = r.output.empty() || r.output == "-";
    if (toStdout && standardOutputClosed) return fail("error writing standard output");
    File opened;
    int status = openOutput(r, toStdout, opened);
    if (status != EXIT_CLEAN) return status;
    FILE* out = toStdout ? stdout : opened.get();
    bool written = write(out) && std::fflush(out) == 0 && std::ferror(out) == 0;
    bool closed = toStdout || std::fclose(opened.release()) == 0;
    if (dumpRanOutOfMemory()) return fail("out of memory");
    if (!written || !closed) return fail("error writing " + (toStdout ? std::string("standard output") : r.output));
    return EXIT_CLEAN;
}

int explain(const Request& r) {
    bool known = false;
    std::string text = explanation(r.explain, known);
    if (!known) {
        std::string shown;
        for (unsigned char c : r.explain) shown += c >= ' ' && c < DEL ? static_cast<char>(c) : '?';
        return fail("no error has the code '" + shown + "'; daxo-dump --explain lists the codes");
    }
    return writeWithoutSource(r,
                              [&](FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); });
}

// The parser's grammar, which needs no source.
int writeGrammar(const Request& r) {
    return writeWithoutSource(r, [&](FILE* out) {
        return r.grammar == "json" ? writeGrammarJson(out, r.pretty ? JSON_PRETTY : JSON_ONE_LINE)
                                   : writeGrammarText(out);
    });
}

int run(const Request& r) {
    std::string why = mismatch(r);
    if (!why.empty()) return fail(why);
    if (r.explaining) return explain(r);
    if (!r.grammar.empty()) return writeGrammar(r);
    Text bytes;
    std::string name;
    FileIdentity from{};
    int status = readSource(r.file, bytes, name, from);
    if (status != EXIT_CLEAN) return status;
    bool toStdout = r.output.empty() || r.output == "-";
    if (toStdout && standardOutputClosed) return fail("error writing standard output");
    // Writing would destroy the source (-o, a link to it, or >> onto it).
    if (sameFile(from, toStdout ? identityOf(stdout) : identityOf(r.output))) {
        return fail("will not write to " + (toStdout ? std::string("standard output") : r.output) +
                    ": it is the source file " + name);
    }
#ifndef DAXO_DUMP_SVG
    if (r.tree == "svg") return fail(svgRefusal(nullptr));
#endif
    FrontEndInput input{nullptr, bytes.data(), bytes.size(), name.c_str()};
    // The trace counts the listing's bytes, and without a stream the listing
    // is not even formatted: give it one that drops them.
    bool tracing = !r.trace.empty();
    File sink(tracing ? std::fopen("/dev/null", "w") : nullptr);
    if (tracing && !sink) return fail(std::string("cannot open /dev/null: ") + std::strerror(errno));
    if (tracing) return streamOutput(r, toStdout, input, sink.get());
    FrontEndOptions options{sink.get(), recordsFor(r)};
    FrontEndResult result = runFrontEnd(input, options);
    const Recording& rec = recording();
    if (r.tree == "svg") {
        why = svgRefusal(result.program);
        if (dumpRanOutOfMemory()) return fail("out of memory");
        if (!why.empty()) return fail(why);
    }
    return writeOutput(r, toStdout, result, rec, name, bytes);
}

int dump(int argc, char* argv[]) {
    Request r{};
    int status = readOptions(argc, argv, r);
    if (status != COMMAND_LINE_READ) return status;
    return run(r);
}

struct Dump {
    int argc;
    char** argv;
    int status;
};

// The whole of daxo-dump, on the stack that runWithNestingStack found.
void dumpOnStack(void* p) {
    auto* d = static_cast<Dump*>(p);
    d->status = dump(d->argc, d->argv);
}

bool isClosed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// A standard stream that was closed when we started gets /dev/null opened
// the other way round, so that the files opened later cannot take its
// number (the listing's /dev/null taken for standard output) and using it
// still fails.
void holdClosedStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        // open takes the lowest free number: fd, the ones below being open by now.
        if (isClosed(fd)) (void)open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    endWithoutExceptions(nullptr);
    standardOutputClosed = isClosed(STDOUT_FILENO);
    holdClosedStreams();
    // The parse, and the command-line parser too, need more stack than a
    // small limit leaves; on the stack found here, neither runs short.
    Dump d{argc, argv, EXIT_USAGE};
    switch (runWithNestingStack(dumpOnStack, &d)) {
    case STACK_RAN: return d.status;
    case STACK_OUT_OF_MEMORY: writeOutOfMemoryMessage(); return EXIT_USAGE;
    case STACK_LIMIT_TOO_LOW: reportStackLimit("daxo-dump: stack limit too low: daxo-dump needs "); return EXIT_USAGE;
    }
    return EXIT_USAGE;
}
