// The reports of daxo-check: one comparison or a suite of cases, as text,
// JSON, TAP (version 13, or 14 on request), JUnit XML or Gradescope's
// results.json. Every text a student or a file name brings is escaped for
// the format it goes into, so no report can be broken or forged from inside.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "check/compare.h"

enum RunStatus : int {
    RUN_NONE = 0,         // no program was run: a listing was given
    RUN_EXITED = 1,       // exited; code holds the status
    RUN_SIGNALED = 2,     // ended by a signal; code holds its number
    RUN_TIMEOUT = 3,      // killed at the time-out
    RUN_OVER_LIMIT = 4,   // killed when its output passed the limit
    RUN_NOT_STARTED = 5,  // could not be run; startError says why
    RUN_SKIPPED = 6,      // not run: the student's time budget or time-outs stopped the run; startError says which
};

struct CaseResult {
    std::string name;     // the case's name (NAME of NAME.dxo), or the listing's
    std::string listing;  // what the text report names as the listing
    RunStatus run = RUN_NONE;
    int code = 0;
    std::string startError;
    std::string stderrText;  // the first bytes the program wrote to standard error
    Comparison cmp;
    bool passed = false;
    double score = 0;
    double maxScore = 1;
    double seconds = 0;   // how long the case ran
    bool hidden = false;  // kept from the students until the teacher publishes it (Gradescope)
};

enum Format : int { FORMAT_TEXT = 0, FORMAT_JSON = 1, FORMAT_TAP = 2, FORMAT_JUNIT = 3, FORMAT_GRADESCOPE = 4 };

struct ReportOptions {
    Format format = FORMAT_TEXT;
    bool hideExpected = false;
    bool suite = false;        // a suite's report, rather than one comparison's
    int tapVersion = 13;       // what Debian's prove reads; 14 on request
    bool unsandboxed = false;  // the cases ran without the sandbox: every report says so
};

// Why a run failed, in words ("crashed: signal 11 (SIGSEGV)"), or "" when it ran to a zero status.
std::string runProblem(const CaseResult& r);

// Writes the report; false when writing failed.
bool writeReport(FILE* out, const std::vector<CaseResult>& cases, const ReportOptions& options);
