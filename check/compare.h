// The compare at the heart of daxo-check: two listings read as streams, in
// step, line by line, each line put in the section of the listing it belongs
// to. It finds the first difference (with the lines around it, cut to a
// window) and whether each section's lines all equal (the sections of the
// expected listing, with the got listing's lines aligned with its lines),
// in memory that does not grow with the listings.
#pragma once

#include <cstddef>
#include <string>

enum Section : int {
    SECTION_BANNER = 0,
    SECTION_ECHO = 1,
    SECTION_TRACE = 2,
    SECTION_ERROR = 3,
    SECTION_TREE = 4,
};
constexpr int SECTION_COUNT = 5;
const char* sectionName(Section s);
// The section named by a word of --sections; false when there is none.
bool findSection(const std::string& name, Section& s);

enum DiffKind : int {
    DIFF_TEXT = 0,
    DIFF_WHITESPACE = 1,   // the lines differ only in blanks, tabs and CRs
    DIFF_LINE_ENDING = 2,  // a CR before the newline, or the newline itself
    DIFF_MISSING = 3,      // the got listing ends where the expected goes on
    DIFF_EXTRA = 4,        // the got listing goes on where the expected ends
};
const char* diffKindName(DiffKind k);

constexpr std::size_t ERR_KEEP = 4096;  // bytes of a program's standard error kept for the report

// Where a stream's bytes come from, and how long and how much to wait.
struct Input {
    int fd = -1;
    const char* bytes = nullptr;  // or, when not null, these `length` bytes in memory
    std::size_t length = 0;
    // daxo's own listing, being made: a line of its body saying that memory
    // ran out means the listing is not the source's (Comparison.expectedRanOut).
    bool daxos = false;
    int errFd = -1;                  // the program's standard error, kept up to ERR_KEEP bytes; -1 when none
    long long deadlineMs = -1;       // CLOCK_MONOTONIC time past which reading stops; -1 for none
    long long limit = -1;            // bytes read past which reading stops; -1 for none
    std::string* errText = nullptr;  // where errFd's first bytes go
    // The program writing fd, or -1. Once it has ended, whatever is left in
    // its process group is killed, so that output held open by a process it
    // left behind ends there rather than at the time-out; by killLeftovers
    // (given the pid) when there is one.
    int pid = -1;
    void (*killLeftovers)(int pid) = nullptr;
};

enum InputEnd : int {
    INPUT_OPEN = 0,
    INPUT_EOF = 1,
    INPUT_TIMEOUT = 2,
    INPUT_LIMIT = 3,
    INPUT_READ_ERROR = 4,
};

// One listing's line at the first difference.
struct DiffLine {
    bool present = false;  // false past the end of that listing
    long long line = 0;    // 1-based line in that listing
    Section section = SECTION_BANNER;
    long long sourceLine = -1;   // the source line it comes from; -1 where there is none
    std::string token;           // the token's display, for a trace line
    long long tracesBefore = 0;  // trace lines before it in that listing: a trace line's token's number
    std::string text;            // the line without its newline, cut to a window around the column
    long long textColumn = 1;    // column of text's first byte
    std::size_t before = 0;      // bytes of text before the column
    bool terminated = false;     // the line ends with a newline (within the window)
    bool cut = false;            // text stops before the line does
};

struct Comparison {
    bool same = true;
    long long line = 0;    // of the difference, in the got listing
    long long column = 0;  // 1-based byte column
    DiffKind kind = DIFF_TEXT;
    DiffLine expected;
    DiffLine got;
    bool graded[SECTION_COUNT] = {true, true, true, true, true};
    bool sectionSame[SECTION_COUNT] = {true, true, true, true, true};
    bool sectionSeen[SECTION_COUNT] = {};  // lines of the section on either side
    bool expectedRanOut = false;           // daxo's listing says memory ran out: it is not the source's
    bool ranOut = false;                   // no memory for the compare's buffers: nothing was compared
    InputEnd expectedEnd = INPUT_OPEN;
    InputEnd gotEnd = INPUT_OPEN;
    long long gotBytes = 0;
    int readErrno = 0;  // of a failed read, on either side
};

// Lines of the banner after its "DAXO COMPILATION:" line: one per newline in the name.
int bannerExtraLines(const char* name);

// Compares the two streams to their ends (or to the got side's time-out or
// limit). graded says which sections count: lines of the others are passed
// over on both sides, so the first difference is among graded lines.
// Nothing throws: ranOut says when the compare found no memory to start.
Comparison compareListings(const Input& expected, const Input& got, const bool graded[SECTION_COUNT], int bannerExtra);

// Milliseconds on the monotonic clock.
long long nowMs();
