// What daxo-check runs: daxo's listing of a source, made in memory on a
// thread of its own and read from a pipe as it is written; a student's
// program, run for one case of a suite; and the suite itself.
#pragma once

#include <string>
#include <vector>

#include "check/report.h"
#include "check/sandbox.h"

// daxo's listing of a source, being made: read it from fd to its end, then call finishListing.
struct ListingRun {
    int fd = -1;
    void* job = nullptr;
};

// Starts the listing of an open source (the caller keeps and closes the
// FILE after finishListing); false, with why, when no thread or pipe can be had.
bool startListing(FILE* source, const std::string& name, ListingRun& run, std::string& why);
// The same for a source held in memory (text lives until finishListing).
bool startListingOf(const std::string& text, const std::string& name, ListingRun& run, std::string& why);
enum ListingEnd {
    LISTING_WHOLE = 0,
    LISTING_READ_FAILED = 1,    // the source could not be read to its end
    LISTING_OUT_OF_MEMORY = 2,  // the front end ran out of memory: the listing is not daxo's
};
// Waits for the listing's end and closes fd.
ListingEnd finishListing(ListingRun& run);

// Splits a command line into words as a POSIX shell does, but with no
// expansion of any kind: blanks separate words, '...' and "..." quote,
// a backslash escapes the next character. False, with why, for an unclosed
// quote or no words at all.
bool splitCommand(const std::string& line, std::vector<std::string>& words, std::string& why);

constexpr long long DEFAULT_MAX_OUTPUT = 64LL << 20;  // bytes a case may write
constexpr long long DEFAULT_MAX_LISTING = 1LL << 30;  // bytes of a listing read from a file or standard input
constexpr double DEFAULT_TIMEOUT = 10;                // seconds a case may run

struct SuiteOptions {
    std::vector<std::string> command;  // the program and its arguments; the case's source goes last
    double timeoutSeconds = DEFAULT_TIMEOUT;
    long long maxOutput = DEFAULT_MAX_OUTPUT;
    long long maxListing = DEFAULT_MAX_LISTING;  // of a fixed NAME.out
    bool graded[SECTION_COUNT] = {true, true, true, true, true};
    double sectionWeights[SECTION_COUNT] = {1, 1, 1, 1, 1};  // each section's share of a case's score
    double maxScore = 1;                                     // the case's weight
    const Sandbox* sandbox = nullptr;                        // where the program runs; never null in a suite run
};

// Reads a whole regular file of at most limit bytes into text; false, with why, otherwise.
bool readBoundedFile(const std::string& path, long long limit, std::string& text, std::string& why);

// The cases of the suites (folders of NAME.dxo, with NAME.out where one is
// fixed), sorted by name within each suite; false, with why, when a suite
// cannot be read.
struct SuiteCase {
    std::string folder;
    std::string name;  // NAME, or FOLDER/NAME when there are several suites
    std::string base;  // NAME
    // Read by loadCases, before any program runs: what a program can do then changes no grade.
    std::string source;    // the source's bytes
    bool fixed = false;    // NAME.out is there, and then
    std::string expected;  // its bytes
};
bool findCases(const std::vector<std::string>& suites, std::vector<SuiteCase>& cases, std::string& why);
// Reads every case's source and fixed listing (at most limit bytes each); false, with why, on failure.
bool loadCases(std::vector<SuiteCase>& cases, long long limit, std::string& why);

// Before the cases run. From here on, a process that a case leaves behind
// comes to daxo-check when its parent ends, even one that has left the
// case's process group (setsid), so that it is killed with the rest of the
// case; and SIGINT, SIGTERM and SIGHUP kill the running case's program and
// group before they end daxo-check.
void setUpSuite();
// Kills the running case's program and its group, if one runs: async-signal-safe.
void killRunningProgram();

// Whether bwrap can make its namespaces here: it runs `true` in a sandbox
// like a case's. False, with why (bwrap's own words), when it cannot.
bool probeSandbox(const Sandbox& box, std::string& why);

// Runs the command on one case and compares its output with the
// expectation, into r. False, with why, when the case cannot be graded:
// its expectation cannot be read or made whole (daxo's listing ran out of
// memory), or daxo-check has no pipe, process or memory for it. The
// program, when it ran, has been killed and waited for either way.
bool runCase(const SuiteCase& c, const SuiteOptions& options, CaseResult& r, std::string& why);

// Makes a file of its own beside target, under a name no other run can have
// chosen: O_EXCL, so that nothing already there (a link planted at the name
// above all) is opened or followed. Its descriptor, or -1 with errno.
int ownTemporary(const std::string& target, std::string& temp);

// Writes FOLDER/NAME.out from daxo for a case, through a temporary file; false, with why, on failure.
bool saveCase(const SuiteCase& c, std::string& why);
