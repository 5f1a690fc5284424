// daxo-check's command line: what it asks for, read by CLI11 (the only
// part of daxo-check built with exceptions, which CLI11 throws).
#pragma once

#include <string>
#include <vector>

#include "check/run.h"

constexpr int TAP_VERSION = 13;  // what Debian's prove reads
constexpr int TAP_VERSION_NEXT = 14;

// What the command line asks for.
struct Request {
    std::vector<std::string> files;
    std::string format = "text";
    std::string sections;
    bool hideExpected = false;
    std::string run;
    bool save = false;
    double timeout = DEFAULT_TIMEOUT;
    long long maxOutput = DEFAULT_MAX_OUTPUT;
    long long maxListing = DEFAULT_MAX_LISTING;
    int tapVersion = TAP_VERSION;
    std::string hidden;
    std::string weights;
    std::string sandbox = "bwrap";
    std::string submission = ".";
    std::vector<std::string> env;
    long long maxMemory = DEFAULT_MAX_MEMORY;
    long long maxProcesses = DEFAULT_MAX_PROCESSES;
    long long maxFileSize = DEFAULT_MAX_FILE_SIZE;
    long long maxFolder = DEFAULT_MAX_FOLDER;
    long long maxCpu = 0;
    std::string klass;
    int jobs = 1;
    std::string csv;
    std::string reports;
    double budget = 0;
    int maxTimeouts = 0;
    std::string reportFile;  // a class worker's: the report goes there, the JSON to standard output
    long long sandboxUser = -1;
};

// Reads the command line into r: COMMAND_LINE_READ (tools/commandline.h),
// or the status to end with once the help, the version or what is wrong
// was written.
int readOptions(int argc, char* argv[], Request& r);
