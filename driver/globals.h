// Shared state of the front end. Each variable is defined once, in
// driver/globals.cpp or in the file of its only writer (named beside it);
// every other module only reads it.
#pragma once

#include <cstdio>

extern FILE* source;   // source file; opened by driver/main.cpp, set by driver/frontend.cpp, read by the reader
extern FILE* listing;  // listing stream; set by driver/frontend.cpp before anything is written
extern int lineno;     // number of the source line being read; written by scanner/reader.cpp only

// Trace switches, 1 for the whole run; nothing in the product writes them.
extern int EchoSource;  // echo each source line as it is read
extern int TraceScan;   // trace each token as it is recognized
extern int TraceParse;  // print the syntax tree after parsing
