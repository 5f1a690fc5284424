// What must hold between the listing, the records and the trace of any run:
// checked by the invariants test over files and a generated corpus, and by
// the fuzz target over everything it reaches.
#pragma once

#include <cstddef>
#include <string>

// Runs the front end over the source with the trace and without it, and
// returns what does not hold, or the empty text when everything does:
// - the listing is the same byte for byte with the trace and without it;
// - rule entries and exits balance and nest;
// - the token events, in order, are exactly the token records;
// - one node event per node of the tree, one error event per error record;
// - the events' listing lengths never decrease, and the last is the length
//   of the listing before the syntax tree;
// - every child's span lies within its parent's;
// - every error but a lack of memory has the code of a site of the table;
// - each token's place points at the bytes of its text, and every place's
//   line and column agree with its offset;
// - every decision is the prediction table's (parser/rules.h) on its
//   lookahead, the end of input after the halt, and its reason says which
//   cell: "first" or "follow" where the lookahead has an entry, "recovery"
//   where it has none, "halted" after the halt and only then;
// - every error expects FIRST of the rule that skips it or the kind its match
//   wanted, and its event comes where its report ends in the listing.
std::string checkInvariants(const char* bytes, std::size_t length);
// The same, adding the decisions checked to `decisions`.
std::string checkInvariants(const char* bytes, std::size_t length, long long& decisions);
