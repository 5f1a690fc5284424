// Start-up check of the stack limit. Linux grows the main thread's stack on
// demand and compares it with the soft limit at each growth, so raising the
// soft limit before parsing is enough; the hard limit is the bound.
#include "driver/stack.h"

#include <sys/resource.h>

#include <cstdio>

namespace {

// The parser's MAX_NESTING.
constexpr rlim_t NESTING_LEVELS = 1000;

// Sanitizers and -O0 keep every local in a frame slot of its own and pad the frames.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define DAXO_STACK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DAXO_STACK_SANITIZED 1
#endif

// Least ulimit -s, KiB, for 1000 ( / if: GCC -O3 120/56, clang -O3 168/134, -O0 183/108, ASan 188/109, MSan 263/140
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

bool ensureNestingStack() {
    struct rlimit lim;
    // Without the figures there is nothing to raise; the parse goes ahead.
    if (getrlimit(RLIMIT_STACK, &lim) != 0) return true;
    if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= NEEDED_BYTES) return true;
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < NEEDED_BYTES) {
        std::fprintf(stderr, "Stack limit too low: daxo needs %llu KiB, the hard limit is %llu KiB\n",
                     static_cast<unsigned long long>((NEEDED_BYTES + KIB - 1) / KIB),
                     static_cast<unsigned long long>(lim.rlim_max / KIB));
        return false;
    }
    lim.rlim_cur = NEEDED_BYTES;
    if (setrlimit(RLIMIT_STACK, &lim) != 0) {
        std::fprintf(stderr, "Stack limit too low: daxo needs %llu KiB and could not raise the soft limit\n",
                     static_cast<unsigned long long>((NEEDED_BYTES + KIB - 1) / KIB));
        return false;
    }
    return true;
}
