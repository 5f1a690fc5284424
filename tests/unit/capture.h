// Test plumbing: feeds `source` from a string and gathers the listing.
#pragma once

#include <string>

// Points `source` at a temporary file holding exactly `text`, and resets the
// scanner, the tree and the trace switches so they start as in a fresh process.
void useSource(const std::string& text);
// Points `listing` at a memory stream; takeListing() returns what was written since.
void captureListing();
std::string takeListing();
// Runs fn on a thread whose stack is stackBytes long; returns when it ends.
void runWithStack(std::size_t stackBytes, void (*fn)(void*), void* arg);
