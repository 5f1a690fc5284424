// Private to the tree module: the printer's stack grows through the same
// counted allocation as nodes and texts, so tests can make it fail too. The
// printer calls the constructors' file, never the other way round.
#pragma once

#include <cstddef>

// realloc(p, size), counted as one allocation; null when it fails or is the one made to fail.
void* reallocateCounted(void* p, std::size_t size);
