// What daxo-dump and daxo-check do when memory runs out where no caller can
// be told: "NAME: out of memory" on standard error, written at once without
// allocating, and status 2. Until main starts, that is how a failed
// allocation ends: CLI11 makes its validators before main, where a throw
// can only reach std::terminate.
#pragma once

// The program's name in its messages, defined by each tool's main.
extern const char TOOL_NAME[];
constexpr int TOOL_EXIT_OUT_OF_MEMORY = 2;
constexpr int TOOL_EXIT_UNEXPECTED = 2;

// Writes "NAME: out of memory" and a newline in one write, from any thread,
// with no memory or stack to speak of.
void writeOutOfMemoryMessage();
// Reports, then ends the process at once with TOOL_EXIT_OUT_OF_MEMORY
// (after the tool's last words, when it gave some to endWithoutExceptions).
[[noreturn]] void endOutOfMemory();
// Called first in main: from here on std::terminate is the usual one again.
void leaveStartUp();
// Called first in main instead, by a tool built without exceptions: from
// here on an operator new that finds no memory (the C++ library's strings
// and containers) ends the process by endOutOfMemory instead of throwing,
// and std::terminate (something thrown that nothing can catch) ends it
// with "NAME: unexpected failure" and TOOL_EXIT_UNEXPECTED. lastWords, when
// not null, runs first on either path: it must be async-signal-safe.
void endWithoutExceptions(void (*lastWords)());
