// The stack for the parse. Linux grows the main thread's stack on demand and
// compares it with the soft limit at each growth, so raising the soft limit
// before parsing is enough, up to the hard limit; below that, the parse runs
// on a thread whose stack is mapped at the size it needs.
#include "driver/stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>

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

// Whether this thread may grow its stack to NEEDED_BYTES, raising the soft
// limit toward the hard one when it is lower.
bool mainStackSuffices() {
    struct rlimit lim;
    // Without the figures there is nothing to raise; the parse goes ahead.
    if (getrlimit(RLIMIT_STACK, &lim) != 0) return true;
    if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= NEEDED_BYTES) return true;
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

// Runs fn(arg) on a thread of its own whose stack, mapped for it, holds
// NEEDED_BYTES whatever the stack limit; false when no such thread can be had.
bool runOnOwnStack(void (*fn)(void*), void* arg) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attr, NEEDED_BYTES) == 0;
    Job job{fn, arg};
    pthread_t thread;
    ok = ok && pthread_create(&thread, &attr, runJob, &job) == 0;
    pthread_attr_destroy(&attr);
    return ok && pthread_join(thread, nullptr) == 0;
}

}  // namespace

bool runWithNestingStack(void (*fn)(void*), void* arg) {
    if (mainStackSuffices()) {
        fn(arg);
        return true;
    }
    if (runOnOwnStack(fn, arg)) return true;
    struct rlimit lim {};
    getrlimit(RLIMIT_STACK, &lim);
    std::fprintf(stderr, "Stack limit too low: daxo needs %llu KiB, the hard limit is %llu KiB\n",
                 static_cast<unsigned long long>((NEEDED_BYTES + KIB - 1) / KIB),
                 static_cast<unsigned long long>(lim.rlim_max / KIB));
    return false;
}
