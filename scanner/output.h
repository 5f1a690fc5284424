// Buffered writing of the listing. Every module writes the listing through
// these functions, so the text keeps its time order in one buffer; the buffer
// goes to `listing` in large blocks when it fills and on flushListing().
#pragma once

#include <cstddef>

void writeBytes(const char* text, std::size_t length);
void writeText(const char* text);  // up to the terminating zero byte
void writeChar(char c);
void writeNumber(int n);             // as "%d"
void writeNumberPadded(int n, int width);  // as "%*d": right-aligned in `width` columns
void writeSpaces(int count);

constexpr int MAX_NUMBER_TEXT = 11;  // "-2147483648"
// Writes n as "%d" into text (at least MAX_NUMBER_TEXT bytes, not terminated); returns its length.
int formatNumber(int n, char* text);

// Hands everything buffered to `listing`; call before reading the stream or exiting.
void flushListing();
// Forgets anything buffered and not yet flushed (tests and the fuzz target).
void resetListing();
