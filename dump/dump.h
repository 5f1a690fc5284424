// The writers of daxo-dump: the syntax tree, the tokens, the errors and the
// trace of one run of the front end, as JSON, S-expressions, Graphviz DOT
// and text. Each takes what runFrontEnd left (the tree and the recording),
// writes one document to a stream and returns false when writing failed.
// SVG lives in dump/svg.h, apart, because it needs Graphviz.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/record.h"
#include "tree/tree.h"

// The "version" field of every JSON document; raised when a field changes
// meaning or goes away (new fields alone do not raise it).
constexpr int DUMP_FORMAT_VERSION = 2;  // 2: places count lines by newlines, not the listing's pieces

// How a JSON document is laid out: on one line, or indented as jq indents
// (the indentation stops growing after 64 levels).
enum JsonLayout : int { JSON_ONE_LINE = 0, JSON_PRETTY = 1 };

bool writeTreeJson(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName,
                   JsonLayout layout = JSON_ONE_LINE);
// The tree as an array of nodes, each naming its parent and its role there:
// no nesting at all, so any JSON tool reads it whatever the tree's depth.
bool writeTreeJsonFlat(FILE* f, const SyntaxNode* program, const Recording& rec, const char* fileName,
                       JsonLayout layout = JSON_ONE_LINE);
bool writeTreeSexp(FILE* f, const SyntaxNode* program, const Recording& rec);
// Where a box of the picture is placed: each where its node was made, or the
// program, which is made at the end of its input, where it begins (its
// span's start), as the playground shows it everywhere.
enum BoxPlace : int { PLACE_WHERE_MADE = 0, PLACE_PROGRAM_AT_START = 1 };
// labels, when given, are the boxes' texts by box number, in place of the
// kind and attribute (the playground labels them as the listing does).
bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec,
                  const std::vector<std::string>* labels = nullptr, BoxPlace place = PLACE_WHERE_MADE);

bool writeTokensJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout = JSON_ONE_LINE);
// One line per token, as `python -m tokenize` writes them: "2:1-2:4 INT 'int'".
bool writeTokensText(FILE* f, const Recording& rec);

bool writeErrorsJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout = JSON_ONE_LINE);
// One report per error, as compilers write them: "FILE:LINE:COLUMN: error:
// MESSAGE", then the source line (sourceBytes are the whole source) and a
// caret under the column.
bool writeErrorsText(FILE* f, const Recording& rec, const char* fileName, const char* bytes, std::size_t length);

// The trace of the parse: the productions, then every event.
bool writeTraceJson(FILE* f, const Recording& rec, const char* fileName, JsonLayout layout = JSON_ONE_LINE);
// The same with each event written as the parse makes it, none kept: run
// runs the front end with the stream it is given as its trace's and returns
// the recording. A run that ran out of memory for its records leaves the
// document cut short (its "complete" is written before the events).
bool streamTraceJson(FILE* f, const char* fileName, JsonLayout layout,
                     const std::function<const Recording&(TraceStream)>& run);
// One line per event, indented by the rules running, each rule with its
// production and the lookahead, in the manner of a parser's trace listener.
bool writeTraceText(FILE* f, const Recording& rec);
// The same with each line written as the parse makes its event, none kept.
// A node's line shows its span, which the parse knows only later: so spans()
// first runs the front end over the source (bytes, length) keeping the node
// records and returns them (null when that run lost anything to a lack of
// memory), and then run runs it again with the stream it is given as its
// trace's and returns the recording. false, with nothing written and
// dumpRanOutOfMemory set, when memory for the spans ran out.
bool streamTraceText(FILE* f, const char* bytes, std::size_t length, const std::function<const Recording*()>& spans,
                     const std::function<const Recording&(TraceStream)>& run);
// The parser's grammar, not a run's: each rule's production, FIRST, FOLLOW
// and nullable, the prediction table of every decision with its recovery,
// and the LL(1) conflicts (none).
bool writeGrammarJson(FILE* f, JsonLayout layout = JSON_ONE_LINE);
bool writeGrammarText(FILE* f);
// By event, the id of the node an exit returns; -1 for none and for other events.
std::vector<long long> traceNodeIds(const Recording& rec);

// The text of an error report, after "error: " in writeErrorsText: what was
// found and expected, and where the construct it belongs to began.
std::string errorMessage(const ErrorRecord& r);
// For error i that follows from the repair of the error before it, the
// sentence that says so ("this follows from the repair at 11:7, ..."), the
// note after it in writeErrorsText; the empty text for the others.
std::string errorCause(const Recording& rec, std::size_t i);
// The tokens of a set as the reports list them: "'then'", "identifier or ')'".
std::string expectedWords(TokenSet expected);

// A box of the tree's picture. The boxes come in the order the DOT numbers
// them (n0, n1, ...): the nodes in pre-order and, among them, the marks for
// parts the parser left missing (an if without else has nothing to mark).
struct TreeBox {
    long long parent;  // its box number, -1 for the root
    std::size_t depth;
    int role;                  // what it is in its parent, named by treeRoleName
    const SyntaxNode* node;    // null for a missing part
    const NodeRecord* record;  // the node's record (its id, place and span), or null
};
std::vector<TreeBox> listTreeBoxes(const SyntaxNode* program, const Recording& rec);
// The source offset box b is placed at, or -1 when it has no record.
long long boxPlace(const TreeBox& b, BoxPlace place);
// "root", "body", "names", "condition", ...; "unknown" past the last.
const char* treeRoleName(int role);
constexpr int TREE_ROLE_COUNT = 9;

// Nodes of the tree (program included) plus the marks for missing parts: what
// a picture of it would have to lay out.
std::size_t countTreeNodes(const SyntaxNode* program);
