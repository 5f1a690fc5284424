// Private to the tree module: the printer's stack grows through the same
// counted allocation as nodes and texts, so tests can make it fail too.
#pragma once

#include <cstddef>

// realloc(p, size), counted as one allocation; null when it fails or is the one made to fail.
void* reallocateCounted(void* p, std::size_t size);

// Frees the printer's stack, so that the next run grows it afresh (resetTree).
void releasePrinterStack();
