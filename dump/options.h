// daxo-dump's command line: what it asks for, read by CLI11 (the only
// part of daxo-dump built with exceptions, which CLI11 throws).
#pragma once

#include <string>

struct Request {
    std::string file;
    std::string output;
    std::string tree;
    std::string tokens;
    std::string errors;
    std::string trace;
    std::string grammar;
    std::string explain;  // a code, or empty for the list of codes
    bool explaining;      // --explain was given
    bool pretty;          // JSON indented for people
    bool flat;            // the tree as an array of nodes
};

// Reads the command line into r: COMMAND_LINE_READ (tools/commandline.h),
// or the status to end with once the help, the version or what is wrong
// was written.
int readOptions(int argc, char* argv[], Request& r);
