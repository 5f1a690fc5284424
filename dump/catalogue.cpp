// The catalogue's entries, embedded at build time from docs/errors/.
#include "dump/catalogue.h"

#include <cstring>
#include <iterator>

namespace {
#include "catalogue.inc"
}  // namespace

const CatalogueEntry* catalogueEntry(const char* code) {
    if (code == nullptr) return nullptr;
    for (const CatalogueEntry& e : ENTRIES) {
        if (std::strcmp(e.code, code) == 0) return &e;
    }
    return nullptr;
}

const CatalogueEntry* catalogueEntries(std::size_t& count) {
    count = std::size(ENTRIES);
    return ENTRIES;
}
