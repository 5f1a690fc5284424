// The front end as one call: a run over a source held in memory or an open
// file, with the listing going to a stream of the caller's choice (or
// nowhere) and the records of record.h kept on request. Every module is put
// back in its starting state first, so runs can follow each other in one
// process. daxo, daxo-dump and the playground all go through it.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/record.h"
#include "parser/rules.h"
#include "tree/tree.h"

struct FrontEndInput {
    FILE* file;         // the source, read to its end; or null, and then
    const char* bytes;  // the source held in memory (any bytes)
    std::size_t length;
    const char* name;  // as the banner shows it
};

struct FrontEndOptions {
    FILE* listingStream;  // where the listing goes; null for no listing at all, which is then not even formatted
    RecordSet record;     // the records of record.h to keep, the trace of the parse among them
    TraceStream trace{};  // where the trace's events go as they come; kept with the records without a sink
    std::size_t errorsWhole = ALL_ERRORS;  // see startRecording: a caller that shows the first n needs no more
};

struct FrontEndResult {
    SyntaxNode* program;  // the tree (null only when memory ran out); lives until the next run
    bool readFailed;      // the source could not be read to its end; the listing stops there
    bool listingFailed;   // the listing could not be written in full
};

FrontEndResult runFrontEnd(const FrontEndInput& input, const FrontEndOptions& options);

// What completeFileName appends to a name without a ".".
constexpr char SOURCE_ENDING[] = ".dxo";

// The name as given, with ".dxo" appended when it holds no "." anywhere;
// allocated with malloc (free it), or null when memory ran out.
char* completeFileName(const char* name);

// Opens name for reading; null when it cannot be opened or is a directory.
FILE* openSourceFile(const char* name);
