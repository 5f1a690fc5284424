// The tree as an SVG picture, laid out by Graphviz's library from the DOT
// that writeTreeDot writes. Only daxo-dump links it; the library of writers
// (dump.h) does not need Graphviz.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/record.h"
#include "tree/tree.h"

// Beyond this many boxes (countTreeNodes) dot's layout takes minutes and the
// picture is unreadable; the caller refuses and points to DOT or JSON.
constexpr std::size_t MAX_SVG_NODES = 2000;

enum SvgOutcome : int {
    SVG_WRITTEN = 0,
    SVG_NOT_DRAWN = 1,     // Graphviz failed, crashed or took too long (it may say why on stderr)
    SVG_WRITE_FAILED = 2,  // the picture could not be written to out
};

// Lays the tree out and writes it as SVG, drawn in a child process with a
// time limit so that Graphviz cannot take the caller with it.
SvgOutcome writeTreeSvg(FILE* out, const SyntaxNode* program, const Recording& rec);
