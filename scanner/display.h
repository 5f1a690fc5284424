// The token display with something in front of it on the same line, private
// to the scanner: the token trace writes its "\t%d: " this way, so the whole
// trace line goes to the listing in one step.
#pragma once

#include <string_view>

#include "base/listing.h"

// Writes prefix, then what printToken(token, text) writes, text being shown
// whole: it ends where the token's text ends for display, at its first zero byte.
void printTokenAfter(const ShortText& prefix, int token, std::string_view text);
