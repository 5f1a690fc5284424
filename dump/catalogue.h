// The catalogue of errors: the entries of docs/errors/, one Markdown text per
// error code, built into the tools so that they explain a code offline.
#pragma once

#include <cstddef>

struct CatalogueEntry {
    const char* code;  // "E0204"
    const char* text;  // the whole entry, as written in docs/errors/CODE.md
    std::size_t length;
};

// The entry for code (exactly as written), or null when there is none.
const CatalogueEntry* catalogueEntry(const char* code);
// All entries, in the order of their codes.
const CatalogueEntry* catalogueEntries(std::size_t& count);
