// The tools' out-of-memory message, and its use before main.
#include "tools/outofmemory.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>

namespace {

const char MESSAGE[] = ": out of memory\n";
const char UNEXPECTED[] = ": unexpected failure\n";
constexpr std::size_t MAX_NAME = 64;

std::terminate_handler usualTerminate = nullptr;
void (*lastWordsBeforeEnd)() = nullptr;

// Made before every object of default priority, the validators included.
struct BeforeMain {
    BeforeMain() { usualTerminate = std::set_terminate(endOutOfMemory); }
};
__attribute__((init_priority(101))) BeforeMain beforeMain;

// "NAME" and the message in one write, from a buffer on the stack.
template <std::size_t N>
void writeMessage(const char (&message)[N]) {
    char line[MAX_NAME + N];
    std::size_t n = strnlen(TOOL_NAME, MAX_NAME);
    std::memcpy(line, TOOL_NAME, n);
    std::memcpy(line + n, message, N - 1);
    ssize_t written = write(STDERR_FILENO, line, n + N - 1);
    (void)written;  // nothing more can be said
}

[[noreturn]] void endUnexpected() {
    if (lastWordsBeforeEnd != nullptr) lastWordsBeforeEnd();
    writeMessage(UNEXPECTED);
    _exit(TOOL_EXIT_UNEXPECTED);
}

}  // namespace

void writeOutOfMemoryMessage() { writeMessage(MESSAGE); }

void endOutOfMemory() {
    if (lastWordsBeforeEnd != nullptr) lastWordsBeforeEnd();
    writeOutOfMemoryMessage();
    _exit(TOOL_EXIT_OUT_OF_MEMORY);
}

void leaveStartUp() { std::set_terminate(usualTerminate); }

void endWithoutExceptions(void (*lastWords)()) {
    lastWordsBeforeEnd = lastWords;
    std::set_new_handler(endOutOfMemory);
    std::set_terminate(endUnexpected);
}
