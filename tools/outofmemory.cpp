// The tools' out-of-memory message, and its use before main.
#include "tools/outofmemory.h"

#include <unistd.h>

#include <cstring>
#include <exception>

namespace {

const char MESSAGE[] = ": out of memory\n";
constexpr std::size_t MAX_NAME = 64;

std::terminate_handler usualTerminate = nullptr;
// Made before every object of default priority, the validators included.
struct BeforeMain {
    BeforeMain() { usualTerminate = std::set_terminate(endOutOfMemory); }
};
__attribute__((init_priority(101))) BeforeMain beforeMain;

}  // namespace

void writeOutOfMemoryMessage() {
    char line[MAX_NAME + sizeof MESSAGE];
    std::size_t n = strnlen(TOOL_NAME, MAX_NAME);
    std::memcpy(line, TOOL_NAME, n);
    std::memcpy(line + n, MESSAGE, sizeof MESSAGE - 1);
    ssize_t written = write(STDERR_FILENO, line, n + sizeof MESSAGE - 1);
    (void)written;  // nothing more can be said
}

void endOutOfMemory() {
    writeOutOfMemoryMessage();
    _exit(TOOL_EXIT_OUT_OF_MEMORY);
}

void leaveStartUp() { std::set_terminate(usualTerminate); }
