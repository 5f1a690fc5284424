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

// False when the layout or the writing failed (Graphviz says why on stderr).
bool writeTreeSvg(FILE* out, const SyntaxNode* program, const Recording& rec);
