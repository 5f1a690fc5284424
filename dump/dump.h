// The writers of daxo-dump: the syntax tree, the tokens, the errors and the
// trace of one run of the front end, as JSON, S-expressions, Graphviz DOT
// and text. Each takes what runFrontEnd left (the tree and the recording),
// writes one document to a stream and returns false when writing failed.
// SVG lives in dump/svg.h, apart, because it needs Graphviz.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/record.h"
#include "tree/tree.h"

// The "version" field of every JSON document; raised when a field changes
// meaning or goes away (new fields alone do not raise it).
constexpr int DUMP_FORMAT_VERSION = 2;  // 2: places count lines by newlines, not the listing's pieces

bool writeTreeJson(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName);
bool writeTreeSexp(FILE* f, const SyntaxNode* program, const Recording& rec);
bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec);

bool writeTokensJson(FILE* f, const Recording& rec);
// One line per token, as `python -m tokenize` writes them: "2:1-2:4 INT 'int'".
bool writeTokensText(FILE* f, const Recording& rec);

bool writeErrorsJson(FILE* f, const Recording& rec);
// One report per error, as compilers write them: "FILE:LINE:COLUMN: error:
// MESSAGE", then the source line (sourceBytes are the whole source) and a
// caret under the column.
bool writeErrorsText(FILE* f, const Recording& rec, const char* fileName, const char* bytes, std::size_t length);

// The trace of the parse: the productions, then every event.
bool writeTraceJson(FILE* f, const Recording& rec);
// One line per event, indented by the rules running, each rule with its
// production and the lookahead, in the manner of a parser's trace listener.
bool writeTraceText(FILE* f, const Recording& rec);

// Nodes of the tree (program included) plus the marks for missing parts: what
// a picture of it would have to lay out.
std::size_t countTreeNodes(const SyntaxNode* program);
