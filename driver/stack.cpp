// The stack for the parse. Linux grows the main thread's stack on demand up
// to the soft limit, but the memory to grow into is looked for only when the
// parse gets there, and a growth that finds none is a SIGSEGV. So when the
// soft limit is lower than the parse needs, the parse runs on a thread whose
// stack is mapped and touched in full before it starts.
#include "driver/stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>

#include "base/limits.h"

namespace {

constexpr auto NESTING_LEVELS = static_cast<rlim_t>(MAX_NESTING);

// Sanitizers and -O0 keep every local in a frame slot of its own and pad the frames.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define DAXO_STACK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DAXO_STACK_SANITIZED 1
#endif

// Stack per nesting level, with room to spare over what MAX_NESTING levels of
// parentheses were measured to need (the deeper of parentheses and if).
#if defined(__OPTIMIZE__) && !defined(DAXO_STACK_SANITIZED)
constexpr rlim_t BYTES_PER_LEVEL = 192;
#else
constexpr rlim_t BYTES_PER_LEVEL = 512;
#endif
constexpr rlim_t KIB = 1024;
// Start-up, main, the listing writer, printf and the printer, below the first level.
constexpr rlim_t BASE_BYTES = 64 * KIB;
constexpr rlim_t NEEDED_BYTES = BASE_BYTES + NESTING_LEVELS * BYTES_PER_LEVEL;

}  // namespace

namespace {

// Whether this thread's soft limit lets its stack grow to NEEDED_BYTES.
bool mainStackSuffices() {
    struct rlimit lim;
    // Without the figures there is nothing to go by; the parse goes ahead.
    if (getrlimit(RLIMIT_STACK, &lim) != 0) return true;
    return lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= NEEDED_BYTES;
}

// Raises the soft limit to NEEDED_BYTES; false when the hard limit is lower.
bool raiseSoftLimit() {
    struct rlimit lim;
    if (getrlimit(RLIMIT_STACK, &lim) != 0) return false;
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < NEEDED_BYTES) return false;
    lim.rlim_cur = NEEDED_BYTES;
    return setrlimit(RLIMIT_STACK, &lim) == 0;
}

struct Job {
    void (*fn)(void*);
    void* arg;
};

void* runJob(void* p) {
    auto* job = static_cast<Job*>(p);
    job->fn(job->arg);
    return nullptr;
}

enum ThreadOutcome : int { THREAD_RAN, THREAD_NO_MEMORY, THREAD_NONE };

// Runs fn(arg) on a thread of its own whose stack of NEEDED_BYTES is mapped
// and its pages touched (MAP_POPULATE) before the thread starts, with an
// unmapped guard page below it.
ThreadOutcome runOnMappedStack(void (*fn)(void*), void* arg) {
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return THREAD_NONE;
    auto guard = static_cast<std::size_t>(page);
    std::size_t usable = (NEEDED_BYTES + guard - 1) / guard * guard;
    void* base = mmap(nullptr, guard + usable, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_POPULATE, -1, 0);
    if (base == MAP_FAILED) return THREAD_NO_MEMORY;
    ThreadOutcome outcome = THREAD_NONE;
    pthread_attr_t attr;
    if (mprotect(base, guard, PROT_NONE) == 0 && pthread_attr_init(&attr) == 0) {
        Job job{fn, arg};
        pthread_t thread;
        if (pthread_attr_setstack(&attr, static_cast<char*>(base) + guard, usable) == 0 &&
            pthread_create(&thread, &attr, runJob, &job) == 0) {
            outcome = pthread_join(thread, nullptr) == 0 ? THREAD_RAN : THREAD_NONE;
        }
        pthread_attr_destroy(&attr);
    }
    munmap(base, guard + usable);
    return outcome;
}

// Appends text to the line being built at *end, within limit.
void append(char*& end, const char* limit, const char* text) {
    std::size_t n = std::strlen(text);
    if (n > static_cast<std::size_t>(limit - end)) n = static_cast<std::size_t>(limit - end);
    std::memcpy(end, text, n);
    end += n;
}

void appendKiB(char*& end, const char* limit, rlim_t bytes) {
    end = std::to_chars(end, const_cast<char*>(limit), static_cast<unsigned long long>(bytes / KIB)).ptr;
}

}  // namespace

StackOutcome runWithNestingStack(void (*fn)(void*), void* arg) {
    if (mainStackSuffices()) {
        fn(arg);
        return STACK_RAN;
    }
    switch (runOnMappedStack(fn, arg)) {
    case THREAD_RAN: return STACK_RAN;
    case THREAD_NO_MEMORY: return STACK_OUT_OF_MEMORY;
    case THREAD_NONE: break;
    }
    // No thread to be had (a limit on processes, say): this thread's limit
    // raised instead, where the hard limit allows it.
    if (!raiseSoftLimit()) return STACK_LIMIT_TOO_LOW;
    fn(arg);
    return STACK_RAN;
}

void reportStackLimit(const char* lead) {
    // Built in a small buffer and written at once: fprintf to the unbuffered
    // standard error takes an 8 KiB buffer from a stack that may hold 16.
    char line[256];
    char* end = line;
    const char* limit = line + sizeof line - 1;
    struct rlimit lim {};
    getrlimit(RLIMIT_STACK, &lim);
    append(end, limit, lead);
    appendKiB(end, limit, NEEDED_BYTES + KIB - 1);
    append(end, limit, " KiB, the hard limit is ");
    appendKiB(end, limit, lim.rlim_max);
    append(end, limit, " KiB");
    *end++ = '\n';
    ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(end - line));
    (void)written;  // nothing more can be said if standard error is gone
}
