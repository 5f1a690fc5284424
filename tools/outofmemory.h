// What daxo-dump and daxo-check do when memory runs out where no caller can
// be told: "NAME: out of memory" on standard error, written at once without
// allocating, and status 2. Until main starts, that is how a failed
// allocation ends: CLI11 makes its validators before main, where a throw
// can only reach std::terminate.
#pragma once

// The program's name in its messages, defined by each tool's main.
extern const char TOOL_NAME[];
constexpr int TOOL_EXIT_OUT_OF_MEMORY = 2;

// Writes "NAME: out of memory" and a newline in one write, from any thread,
// with no memory or stack to speak of.
void writeOutOfMemoryMessage();
// Reports, then ends the process at once with TOOL_EXIT_OUT_OF_MEMORY.
[[noreturn]] void endOutOfMemory();
// Called first in main: from here on std::terminate is the usual one again.
void leaveStartUp();
