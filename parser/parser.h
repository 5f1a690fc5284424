// The parser: reads the whole source through getToken and returns its tree.
#pragma once

#include "tree/tree.h"

// Parses the source into a tree rooted at a program node (null only when
// memory is exhausted). Reports syntax errors in the listing as it goes.
SyntaxNode* parse();
