// daxo-check: compares a listing with daxo's listing of the same source and
// says where it first departs, in the listing's own terms; or, for graders,
// runs a program on every case of a suite and reports each case.
// Exit status 0 when the listings are the same (every case passed), 1 when
// they differ (a case failed), 2 for usage and file errors, a case that
// cannot be graded, and a lack of memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/class.h"
#include "check/options.h"
#include "check/run.h"
#include "check/weights.h"
#include "driver/frontend.h"
#include "driver/stack.h"
#include "tools/commandline.h"
#include "tools/outofmemory.h"

const char TOOL_NAME[] = "daxo-check";

namespace {

constexpr int EXIT_SAME = 0;
constexpr int EXIT_DIFFERENT = 1;
constexpr int EXIT_USAGE = 2;

constexpr double MAX_BUDGET = 1e10;  // seconds: as good as none, and in range as milliseconds

int fail(const std::string& message) {
    std::fprintf(stderr, "daxo-check: %s\n", message.c_str());
    return EXIT_USAGE;
}

Format formatOf(const std::string& name) {
    if (name == "json") return FORMAT_JSON;
    if (name == "tap") return FORMAT_TAP;
    if (name == "junit") return FORMAT_JUNIT;
    if (name == "gradescope") return FORMAT_GRADESCOPE;
    return FORMAT_TEXT;
}

// Reads --sections into graded; false, with the message, for an unknown word.
bool parseSections(const std::string& list, bool graded[SECTION_COUNT], std::string& why) {
    if (list.empty()) return true;
    std::fill(graded, graded + SECTION_COUNT, false);
    std::size_t i = 0;
    while (i <= list.size()) {
        std::size_t comma = list.find(',', i);
        if (comma == std::string::npos) comma = list.size();
        std::string word = list.substr(i, comma - i);
        Section s;
        if (!findSection(word, s)) {
            why = "unknown section '" + word + "' in --sections (banner, echo, trace, error, tree)";
            return false;
        }
        graded[s] = true;
        i = comma + 1;
    }
    return true;
}

// The words of a comma-separated list.
std::vector<std::string> listWords(const std::string& list) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t comma = list.find(',', i);
        if (comma == std::string::npos) comma = list.size();
        if (comma > i) words.push_back(list.substr(i, comma - i));
        i = comma + 1;
    }
    return words;
}

// Reads --weights FILE (check/weights.h says what it holds).
bool readWeights(const std::string& file, std::vector<std::pair<std::string, double>>& caseWeights,
                 double sectionWeights[SECTION_COUNT], std::string& why) {
    constexpr long long MAX_WEIGHTS_FILE = 1 << 20;
    std::string text;
    if (!readBoundedFile(file, MAX_WEIGHTS_FILE, text, why)) return false;
    return parseWeights(text, file, caseWeights, sectionWeights, why);
}

// Calls mark(i) for the case of that name; false when there is none.
template <typename Mark>
bool findCase(const std::vector<SuiteCase>& cases, const std::string& name, Mark mark) {
    bool found = false;
    for (std::size_t i = 0; i < cases.size(); i++) {
        if (cases[i].name == name) {
            mark(i);
            found = true;
        }
    }
    return found;
}

// The report, and the status it ends with.
int report(const std::vector<CaseResult>& cases, const ReportOptions& options) {
    if (!writeReport(stdout, cases, options)) return fail("error writing the report");
    for (const auto& r : cases)
        if (!r.passed) return EXIT_DIFFERENT;
    return EXIT_SAME;
}

int compareOne(const Request& r, const bool graded[SECTION_COUNT], const ReportOptions& options) {
    if (r.files.size() != 2) return fail("give SOURCE and LISTING (or --run COMMAND SUITE...); see --help");
    char* completed = completeFileName(r.files[0].c_str());
    if (completed == nullptr) return fail("out of memory");
    std::string name = completed;
    std::free(completed);
    errno = 0;
    FILE* source = openSourceFile(name.c_str());
    if (source == nullptr)
        return fail("cannot open " + name + ": " + (errno != 0 ? std::strerror(errno) : "not a file"));
    const std::string& listingName = r.files[1];
    int gotFd = 0;
    if (listingName != "-") {
        gotFd = open(listingName.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (gotFd >= 0 && fstat(gotFd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(gotFd);
            gotFd = -1;
            errno = EISDIR;
        }
        if (gotFd < 0) {
            std::fclose(source);
            return fail("cannot open " + listingName + ": " + std::strerror(errno));
        }
    }
    ListingRun listing;
    std::string why;
    if (!startListing(source, name, listing, why)) {
        std::fclose(source);
        return fail(why);
    }
    Input expected;
    expected.fd = listing.fd;
    expected.daxos = true;
    Input got;
    got.fd = gotFd;
    got.limit = r.maxListing;
    CaseResult result;
    result.name = listingName == "-" ? "<stdin>" : listingName;
    result.listing = result.name;
    result.cmp = compareListings(expected, got, graded, bannerExtraLines(name.c_str()));
    ListingEnd end = finishListing(listing);
    std::fclose(source);
    if (gotFd != 0) close(gotFd);
    if (result.cmp.ranOut || end == LISTING_OUT_OF_MEMORY || result.cmp.expectedRanOut) return fail("out of memory");
    if (end == LISTING_READ_FAILED) return fail("cannot read " + name + " to its end");
    if (result.cmp.gotEnd == INPUT_READ_ERROR)
        return fail("cannot read " + result.name + ": " + std::strerror(result.cmp.readErrno));
    if (result.cmp.gotEnd == INPUT_LIMIT)
        return fail(result.name + " is longer than " + std::to_string(r.maxListing) + " bytes (--max-listing)");
    result.passed = result.cmp.same;
    result.score = result.passed ? 1 : 0;
    return report({result}, options);
}

// Each case's weight and visibility (--weights, --hidden), and the
// sections' weights into so; false, with why, for a name that is no case's.
bool weighCases(const Request& r, const std::vector<SuiteCase>& cases, SuiteOptions& so, std::vector<double>& maxScores,
                std::vector<bool>& hide, std::string& why) {
    std::vector<std::pair<std::string, double>> caseWeights;
    if (!r.weights.empty() && !readWeights(r.weights, caseWeights, so.sectionWeights, why)) return false;
    for (const auto& weighed : caseWeights) {
        double weight = weighed.second;
        if (!findCase(cases, weighed.first, [&](std::size_t i) { maxScores[i] = weight; })) {
            why = "--weights: no case named " + weighed.first;
            return false;
        }
    }
    for (const auto& name : listWords(r.hidden)) {
        if (!findCase(cases, name, [&](std::size_t i) { hide[i] = true; })) {
            why = "--hidden: no case named " + name;
            return false;
        }
    }
    return true;
}

// Runs the cases in turn, each with its weight and visibility, into
// results; the cases after --budget ran out or --max-timeouts time-outs
// in a row are not run. False, with why, for a case that cannot be graded.
bool runAll(const Request& r, const std::vector<SuiteCase>& cases, const std::vector<double>& maxScores,
            const std::vector<bool>& hide, SuiteOptions& so, std::vector<CaseResult>& results, std::string& why) {
    constexpr double MS = 1000;
    long long budgetEnd = r.budget > 0 ? nowMs() + static_cast<long long>(std::min(r.budget, MAX_BUDGET) * MS) : -1;
    int timeoutsInRow = 0;
    std::string stopped;  // why the rest of the cases are not run
    for (std::size_t i = 0; i < cases.size(); i++) {
        so.maxScore = maxScores[i];
        so.timeoutSeconds = r.timeout;
        if (budgetEnd >= 0) so.timeoutSeconds = std::min(r.timeout, static_cast<double>(budgetEnd - nowMs()) / MS);
        if (stopped.empty() && budgetEnd >= 0 && so.timeoutSeconds <= 0)
            stopped = "the student's time budget of " + std::to_string(r.budget) + " s (--budget) ran out";
        if (!stopped.empty()) {
            results[i].name = cases[i].name;
            results[i].maxScore = maxScores[i];
            results[i].run = RUN_SKIPPED;
            results[i].startError = stopped;
        } else if (!runCase(cases[i], so, results[i], why)) {
            return false;
        }
        results[i].hidden = hide[i];
        timeoutsInRow = results[i].run == RUN_TIMEOUT ? timeoutsInRow + 1 : 0;
        if (stopped.empty() && r.maxTimeouts > 0 && timeoutsInRow >= r.maxTimeouts)
            stopped = "stopped after " + std::to_string(r.maxTimeouts) + " time-outs in a row (--max-timeouts)";
    }
    return true;
}

// A class worker's: the student's report in its file; standard output then gets the JSON for the class's table.
bool reportToFile(const Request& r, const std::vector<CaseResult>& results, ReportOptions& reportOptions,
                  std::string& why) {
    std::string text;
    char* bytes = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr) {
        why = "out of memory";
        return false;
    }
    bool written = writeReport(memory, results, reportOptions);
    std::fclose(memory);
    if (written) text.assign(bytes, size);
    std::free(bytes);
    if (!written) why = "out of memory";
    if (!written || !writeFileSafely(r.reportFile, text, why)) return false;
    reportOptions.format = FORMAT_JSON;
    return true;
}

int runSuites(const Request& r, const bool graded[SECTION_COUNT], const ReportOptions& options) {
    if (r.files.empty()) return fail("give at least one SUITE folder");
    std::vector<SuiteCase> cases;
    std::string why;
    if (!findCases(r.files, cases, why)) return fail(why);
    if (r.save) {
        for (const auto& c : cases)
            if (!saveCase(c, why)) return fail(why);
        std::fprintf(stdout, "%zu listings written\n", cases.size());
        return EXIT_SAME;
    }
    SuiteOptions so;
    if (!splitCommand(r.run, so.command, why)) return fail(why);
    if (!(r.timeout > 0)) return fail("--timeout must be more than 0 seconds");
    if (r.maxOutput < 0) return fail("--max-output must be 0 bytes or more");
    if (r.maxMemory <= 0 || r.maxProcesses <= 0 || r.maxFileSize <= 0 || r.maxFolder <= 0 || r.maxCpu < 0)
        return fail("--max-memory, --max-processes, --max-file-size and --max-folder must be more than 0");
    // The suite is read once, before any program runs, into daxo-check's own memory.
    if (!loadCases(cases, r.maxListing, why)) return fail(why);
    Sandbox box;
    box.kind = r.sandbox == "none" ? SANDBOX_NONE : SANDBOX_BWRAP;
    box.maxMemory = r.maxMemory;
    box.maxProcesses = r.maxProcesses;
    box.maxFileSize = r.maxFileSize;
    box.maxFolder = r.maxFolder;
    box.maxCpuSeconds = r.maxCpu;
    box.uid = geteuid() != 0 ? 0 : r.sandboxUser >= 0 ? static_cast<uid_t>(r.sandboxUser) : freeSandboxUsers(1);
    if (!prepareSandbox(box, r.submission, r.files, r.env, why)) return fail(why);
    if (box.kind == SANDBOX_BWRAP && !probeSandbox(box, why)) return fail(why);
    so.sandbox = &box;
    ReportOptions reportOptions = options;
    reportOptions.unsandboxed = box.kind == SANDBOX_NONE;
    so.timeoutSeconds = r.timeout;
    so.maxOutput = r.maxOutput;
    so.maxListing = r.maxListing;
    std::copy(graded, graded + SECTION_COUNT, so.graded);
    std::vector<double> maxScores(cases.size(), 1);
    std::vector<bool> hide(cases.size(), false);
    if (!weighCases(r, cases, so, maxScores, hide, why)) return fail(why);
    // A case that cannot be graded stops the run: a report without it would read as the grades.
    std::vector<CaseResult> results(cases.size());
    setUpSuite();
    if (!runAll(r, cases, maxScores, hide, so, results, why)) return fail(why);
    if (!r.reportFile.empty() && !reportToFile(r, results, reportOptions, why)) return fail(why);
    return report(results, reportOptions);
}

// The class: each student graded by a worker given our own arguments
// (those of --class, its table and its reports left out), with --format=json.
int runClassOf(const Request& r, int argc, char* argv[]) {
    if (r.jobs < 1) return fail("--jobs must be 1 or more");
    if (r.files.empty()) return fail("give at least one SUITE folder");
    ClassRequest q;
    q.folder = r.klass;
    q.jobs = r.jobs;
    q.csv = r.csv;
    q.reports = r.reports;
    const char* extensions[] = {"txt", "json", "tap", "xml", "json"};
    q.extension = extensions[formatOf(r.format)];
    q.sandboxed = r.sandbox != "none";
    const char* const dropped[] = {"--class", "-j", "--jobs", "--csv", "--reports", "--format", "--submission"};
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool drop = false;
        for (const char* d : dropped) {
            std::string name = d;
            if (a == name) {
                drop = true;
                i++;  // and its value
            } else if (a.compare(0, name.size() + 1, name + "=") == 0 ||
                       (name == "-j" && a.size() > 2 && a.compare(0, 2, "-j") == 0)) {
                drop = true;
            }
            if (drop) break;
        }
        if (!drop) q.workerArgs.push_back(a);
    }
    q.workerArgs.push_back("--format=" + r.format);
    return runClass(q);
}

int check(int argc, char* argv[]) {
    Request r;
    int status = readOptions(argc, argv, r);
    if (status != COMMAND_LINE_READ) return status;
    bool graded[SECTION_COUNT] = {true, true, true, true, true};
    std::string why;
    if (!parseSections(r.sections, graded, why)) return fail(why);
    ReportOptions options;
    options.format = formatOf(r.format);
    options.hideExpected = r.hideExpected;
    options.suite = !r.run.empty() || r.save;
    options.tapVersion = r.tapVersion;
    if (r.maxListing < 0) return fail("--max-listing must be 0 bytes or more");
    // A student's program that closes its output early must not end us.
    std::signal(SIGPIPE, SIG_IGN);
    if (!r.klass.empty()) return runClassOf(r, argc, argv);
    if (options.suite) return runSuites(r, graded, options);
    return compareOne(r, graded, options);
}

struct Check {
    int argc;
    char** argv;
    int status;
};

void checkOnStack(void* p) {
    auto* c = static_cast<Check*>(p);
    c->status = check(c->argc, c->argv);
}

// A standard stream that was closed when we started gets /dev/null opened
// the other way round, so that the pipes and files opened later cannot take
// its number (the listing pipe read as standard input) and using it still
// fails: reading a closed standard input, writing a closed standard output.
void holdClosedStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        // open takes the lowest free number: fd, the ones below being open by now.
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) (void)open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // A lack of memory where the C++ library allocates ends daxo-check with
    // the message, the running case's program killed first; the rest is
    // told as values.
    endWithoutExceptions(killRunningProgram);
    holdClosedStreams();
    // The command-line parser and the compare, as daxo-dump's, need more
    // stack than a small limit leaves; on the stack found here they run.
    Check c{argc, argv, EXIT_USAGE};
    switch (runWithNestingStack(checkOnStack, &c)) {
    case STACK_RAN: return c.status;
    case STACK_OUT_OF_MEMORY: writeOutOfMemoryMessage(); return EXIT_USAGE;
    case STACK_LIMIT_TOO_LOW: reportStackLimit("daxo-check: stack limit too low: daxo-check needs "); return EXIT_USAGE;
    }
    return EXIT_USAGE;
}
